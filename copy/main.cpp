/*
 * Gives the terminal runner the program's name and help texts, plus a callback that builds a
 * CopyProgram on the Pc it receives and returns Run's result.
 */
#include "copy/copy_program.h"
#include "platform/pc/terminal/run_program.h"

int main(int argc, char** argv) {
  const ox5::ProgramInfo info{"ox5-copy", "Copies all or some disks of a catalog into a new catalog.",
                              "The program asks for the catalog to copy, the new catalog's name and its description\n"
                              "length, then shows the disks: S selects, E excludes, Esc starts the copy."};
  return ox5::RunWithTerminal(argc, argv, info, [](ox5::Pc& pc) { return ox5::CopyProgram(pc).Run(); });
}
