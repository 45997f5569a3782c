// The texts of the entry line: sizes in single-precision form within their 10 columns, the
// automatic descriptions and the catalog's own description.
#include <gtest/gtest.h>

#include "cat/entry_text.h"

namespace ox5 {
namespace {

TEST(SingleText, SevenSignificantDigitsThenTheExponentForm) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, " 0"},    {1234, " 1234"}, {9999999, " 9999999"}, {1e7, " 1E+07"}, {16777216, " 1.677722E+07"},
               {0.5, " .5"}, {-3, "-3"},      {1234.5, " 1234.5"}};
  for (const Case& c : cases) EXPECT_EQ(SingleText(c.value), c.text) << c.value;
}

TEST(EntryLine, ASizeKeepsItsTenColumnsAndItsLeadingDigits) {
  Record file;
  file.set_kind(kind::kFile);
  file.set_file_name("BIG");
  file.set_file_ext("ISO");
  file.set_attributes(0x20);
  file.set_file_size(16777216);
  EXPECT_EQ(EntryLine(file), "BIG     .ISO   File1.6777E+07  01-01-80  ");
  file.set_file_size(5);
  file.set_date_key(DateKey(85, 3, 1));
  EXPECT_EQ(EntryLine(file), "BIG     .ISO   File         5  03-01-85  ");
}

// The free space of row 25 keeps its columns: the figure in 7, the unit at column 8. A
// figure of thousands that does not fit is given in millions, then in thousands of millions.
TEST(FreeSpaceText, TheFigureKeepsItsSevenColumnsInALargerUnit) {
  struct Case {
    double bytes;
    const char* text;
  } cases[] = {
      {0, "      0k free on disk."},
      {1499, "      1k free on disk."},
      {1234567, "  1,235k free on disk."},
      {999999499, "999,999k free on disk."},
      {999999500, "  1,000M free on disk."},
      {80e9, " 80,000M free on disk."},
      {999999.4e6, "999,999M free on disk."},
      {2.5e12, "  2,500G free on disk."},
      {281474976710656, "281,475G free on disk."},
      {-5, "      0k free on disk."},
  };
  for (const Case& c : cases) EXPECT_EQ(FreeSpaceText(c.bytes), c.text) << c.bytes;
}

TEST(AutomaticDescription, ByTheExtensionOfTheNameBytes) {
  struct Case {
    const char* name;
    const char* ext;
    const char* text;
  } cases[] = {{"REPORT", "DOC", "Documentation file for REPORT"},
               {"SHEET", "WKS", "123 worksheet to"},
               {"MAIN", "ASM", "Assm. source code for MAIN"},
               {"X", "DAT", "Data file for X"},
               {"NOTES", "TXT", ""},
               {"NOEXT", "", ""}};
  for (const Case& c : cases) {
    Record r;
    r.set_kind(kind::kFile);
    r.set_file_name(c.name);
    r.set_file_ext(c.ext);
    EXPECT_EQ(AutomaticDescriptionFor(r), c.text) << c.name;
  }
}

TEST(HeaderDescription, DropsADriveOnlyWhenThePathBeginsWithOne) {
  EXPECT_EQ(HeaderDescription("OX5-FILE.dta"), "OX5-FILE.dta catalog header record.");
  EXPECT_EQ(HeaderDescription("B:MYCAT.dta"), "MYCAT.dta catalog header record.");
}

}  // namespace
}  // namespace ox5
