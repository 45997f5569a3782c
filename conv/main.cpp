/*
 * Describes the converter to the terminal runner and gives it a callback that runs one ConvProgram
 * on the supplied Pc, passing its status back.
 */
#include "conv/conv_program.h"
#include "platform/pc/terminal/run_program.h"

int main(int argc, char** argv) {
  const ox5::ProgramInfo info{
      "ox5-conv", "Converts a version-4 catalog into a version-5 catalog.",
      "The program asks for the old catalog's name, the new catalog's name and the description\n"
      "length; every old disk becomes a disk with one root directory holding its files."};
  return ox5::RunWithTerminal(argc, argv, info, [](ox5::Pc& pc) { return ox5::ConvProgram(pc).Run(); });
}
