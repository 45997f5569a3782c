/*
 * Starts the catalog program under the terminal layer, handing over the command line, the program
 * name and its help text, and returns that layer's result as the exit status.
 */
#include "platform/pc/terminal/run_program.h"
#include "read/read_program.h"

// ReadProgram is built inside the callback because it needs the Pc supplied there.
int main(int argc, char** argv) {
  return ox5::RunWithTerminal(argc, argv,
                              {"ox5-read",
                               "OX5-READ, the main program of the disk catalog system: reads disks and directory trees "
                               "into a catalog,\nbrowses, finds, deletes and prints its entries, and starts OX5-CAT "
                               "and OX5-SORT.",
                               "The program options live in OX5-PGM.DTA on the program drive; the catalogs (NAME.DTA "
                               "and NAME.DT2)\nlie on the data drive. Both drives are C: until the configuration "
                               "screen or the options say\notherwise."},
                              [](ox5::Pc& pc) { return ox5::ReadProgram(pc).Run(); });
}
