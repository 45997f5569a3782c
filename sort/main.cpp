#include "platform/pc/terminal/run_program.h"
#include "sort/sort_program.h"

int main(int argc, char** argv) {
  return ox5::RunWithTerminal(
      argc, argv,
      {"ox5-sort",
       "OX5-SORT, the sorted reports of the disk catalog system: prints a catalog's files "
       "sorted by name,\nextension, disk, category, date or size, within a range, to the "
       "printer, the screen or a text file;\ncompares two catalogs file by file (menu item 7), "
       "copying descriptions between them on request;\nand starts OX5-READ and OX5-CAT.",
       "The program options live in OX5-PGM.DTA (looked for on the current drive, then A: to "
       "D:); the printer\nis LPT1 of the drives file. A report sorts in memory while the files "
       "in its range are fewer than\n2,000 (1,500 for the date sort) less the catalog's disks; a "
       "comparison while both catalogs together\nhold fewer than 2,000 files. Past that the sort "
       "writes work files (DTAMERGE.1 ... DTAMERGE.999,\nDTAMERGE.A00 ... and DTASORT) on a work "
       "drive: it asks for that drive for every comparison and\nfor a report when the catalog "
       "holds more than 2,000 files (1,500 for dates); otherwise it uses\nthe current drive "
       "without asking. The work drive needs room for two copies of the sorted list\n(2 x 15 to "
       "30 bytes a file) and is refused up front when it has less. The work files are\nremoved "
       "when the report ends."},
      [](ox5::Pc& pc) { return ox5::SortProgram(pc).Run(); });
}
