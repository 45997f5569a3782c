#include "platform/terminal/run_program.h"
#include "sort/sort_program.h"

int main(int argc, char** argv) {
  return ox5::RunWithTerminal(
      argc, argv,
      {"ox5-sort",
       "OX5-SORT, the sorted reports of the disk catalog system: prints a catalog's files "
       "sorted by name,\nextension, disk, category, date or size, within a range, to the "
       "printer, the screen or a text file,\nand starts OX5-READ and OX5-CAT.",
       "The program options live in OX5-PGM.DTA (looked for on the current drive, then A: to "
       "D:); the printer\nis LPT1 of the drives file. A sort that does not fit in memory "
       "writes work files (DTAMERGE.n,\nDTASORT) on a work drive it asks for; they are "
       "removed when the report ends."},
      [](ox5::Pc& pc) { return ox5::SortProgram(pc).Run(); });
}
