// The number, date and name texts of the screens, listings and reports.
#include "kit/number_text.h"

#include <gtest/gtest.h>

#include "catalog/options.h"

namespace ox5 {
namespace {

// Padding and trimming act on the left only: " 42" gains two blanks to fill 5, " 123456" drops its
// one blank but keeps six digits, and "   7 " in 3 loses two leading blanks and keeps the one at
// its end.
TEST(RightAligned, PadsOnTheLeftAndLosesOnlyBlanksWhenTooWide) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* out;
  } cases[] = {
      {" 42", 5, "   42"}, {" 12345", 5, "12345"}, {" 123456", 5, "123456"}, {"", 3, "   "}, {"   7 ", 3, " 7 "}};
  for (const Case& c : cases) EXPECT_EQ(RightAligned(c.text, c.width), c.out) << c.text;
}

// The columns are 6 and 8 wide, so the row stays 14 long while the left one has blanks to give:
// 82855912 with its sign blank needs 9, and the 3 moves one place left. With 32767 and 1e10 the
// row grows to 17.
TEST(NumberColumns, AWideNumberTakesTheBlanksOfTheColumnOnItsLeft) {
  struct Case {
    double left, right;
    std::string out;
  } cases[] = {
      {3, 360, "     3     360"},
      {3, 82855912, "    3 82855912"},  // no longer fits its 8 columns with the sign blank
      {3, 1500000000, "  3 1500000000"},
      {32767, 1e10, "32767 10000000000"},  // no blank left to take: the text grows
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberColumns({{c.left, 6}, {c.right, 8}}), c.out) << c.right;
  }
}

// RightAligned over NumberText is the reference that NumberField must match, also for negative
// zero, fractions and whole numbers past 32 bits such as 4294967296.
TEST(NumberField, WholeNumbersReadAsTheirNumberTextAndFractionsToo) {
  for (double value : {0.0, -0.0, 7.0, -5.0, 999999999.0, 4294967296.0, 1e15, 2.5e16, 1.5, -0.25, 12345678.5}) {
    EXPECT_EQ(NumberField(value, 9), RightAligned(NumberText(value), 9)) << value;
  }
}

TEST(AfterColumn, ABlankBeforeANumberThatFillsItsField) {
  const std::pair<std::string, std::string> cases[] = {
      {"     5", "     5"}, {" 12345", " 12345"}, {"123456", " 123456"}, {"84249664", " 84249664"}, {"", ""}};
  for (const auto& [field, out] : cases) EXPECT_EQ(AfterColumn(field), out) << field;
}

// 1234.5 giving 1235 rules out rounding halves to even, which would give 1234. The width is a
// minimum: 12,345 takes 6 places in a width of 5.
TEST(FormattedNumber, RoundedRightAlignedAndWithCommas) {
  struct Case {
    double value;
    std::size_t width;
    bool commas;
    const char* out;
  } cases[] = {{1234.4, 6, false, "  1234"},
               {1234.5, 6, false, "  1235"},
               {360, 5, true, "  360"},
               {1200, 5, true, "1,200"},
               {12345, 5, true, "12,345"},
               {1500, 9, true, "    1,500"},
               {1234567, 9, true, "1,234,567"},
               {-5, 6, false, "    -5"},
               // Beyond the range of a whole-number variable (a damaged size): every digit.
               {1e20, 6, false, "100000000000000000000"},
               {-1e20, 9, true, "-100,000,000,000,000,000,000"}};
  for (const Case& c : cases) EXPECT_EQ(FormattedNumber(c.value, c.width, c.commas), c.out) << c.value;
}

TEST(SignedNumberField, ABlankForThePlusSignAndOneAfter) {
  struct Case {
    double value;
    const char* out;
  } cases[] = {{53, " 53 "}, {0, " 0 "}, {-1, "-1 "}, {32767, " 32767 "}, {1.5, " 1.5 "}};
  for (const Case& c : cases) EXPECT_EQ(SignedNumberField(c.value), c.out) << c.value;
}

// DateKey takes year, month, day, while the text puts the month first.
TEST(DashedDate, MonthDayYearJoinedByDashes) {
  EXPECT_EQ(DashedDate(DateKey(90, 6, 15)), "06-15-90");
  EXPECT_EQ(DashedDate(DateKey(80, 1, 1)), "01-01-80");
  EXPECT_EQ(DashedDate(DateKey(99, 12, 31)), "12-31-99");
}

// The fixed field is 8 for the name, a dot and 3 for the extension, 12 in all, and keeps its dot
// for MAKEFILE; the short name drops the dot when the extension is empty.
TEST(FileNameFields, TheFixedFieldAndTheShortName) {
  struct Case {
    const char* name;
    const char* ext;
    const char* field;
    const char* short_name;
  } cases[] = {{"READ", "ME", "READ    .ME ", "READ.ME"},
               {"MAKEFILE", "", "MAKEFILE.   ", "MAKEFILE"},
               {"A", "C", "A       .C  ", "A.C"}};
  for (const Case& c : cases) {
    Record file;
    file.set_file_name(c.name);
    file.set_file_ext(c.ext);
    EXPECT_EQ(FileNameField(file), c.field) << c.name;
    EXPECT_EQ(ShortFileName(file), c.short_name) << c.name;
  }
}

// Columns count from 1 and the line keeps its length of 10: XYZ at 9 lands as XY, and column 11 is
// past the end, so nothing changes.
TEST(PlaceAt, OverwritesFromAColumnAndCutsAtTheLineEnd) {
  struct Case {
    int col;
    const char* text;
    const char* out;
  } cases[] = {{1, "AB", "AB--------"},
               {9, "XYZ", "--------XY"},
               {10, "Q", "---------Q"},
               {11, "Q", "----------"},
               {4, "", "----------"}};
  for (const Case& c : cases) {
    std::string line(10, '-');
    PlaceAt(line, c.col, c.text);
    EXPECT_EQ(line, c.out) << c.col << " " << c.text;
  }
}

}  // namespace
}  // namespace ox5
