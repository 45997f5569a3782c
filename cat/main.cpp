/*
 * Starts the description editor: main hands its name, two descriptive texts and a callback to
 * RunWithTerminal, and the callback builds a CatProgram on the Pc it receives, runs it and returns
 * its result.
 */
#include "cat/cat_program.h"
#include "platform/pc/terminal/run_program.h"

int main(int argc, char** argv) {
  return ox5::RunWithTerminal(argc, argv,
                              {"ox5-cat",
                               "OX5-CAT, the description editor of the disk catalog system: gives every disk, "
                               "directory and file\nof a catalog a category and a description, and starts OX5-READ "
                               "and OX5-SORT.",
                               "It opens the catalog named in OX5-PGM.DTA on the program drive (NAME.DTA and "
                               "NAME.DT2 on the\ndata drive); OX5-READ starts it with menu item 2."},
                              [](ox5::Pc& pc) { return ox5::CatProgram(pc).Run(); });
}
