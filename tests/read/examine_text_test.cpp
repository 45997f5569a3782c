// The number texts of the browse screens, the listing file and the printouts.
#include <gtest/gtest.h>

#include "read/examine_text.h"

namespace ox5 {
namespace {

TEST(RightAligned, PadsOnTheLeftAndLosesOnlyBlanksWhenTooWide) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* out;
  } cases[] = {{" 42", 5, "   42"}, {" 12345", 5, "12345"}, {" 123456", 5, "123456"},
               {"", 3, "   "},      {"   7 ", 3, " 7 "}};
  for (const Case& c : cases) EXPECT_EQ(RightAligned(c.text, c.width), c.out) << c.text;
}

TEST(NumberColumns, AWideNumberTakesTheBlanksOfTheColumnOnItsLeft) {
  struct Case {
    double left, right;
    std::string out;
  } cases[] = {
      {3, 360, "     3     360"},
      {3, 82855912, "    3 82855912"},      // no longer fits its 8 columns with the sign blank
      {3, 1500000000, "  3 1500000000"},
      {32767, 1e10, "32767 10000000000"},  // no blank left to take: the text grows
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberColumns({{c.left, 6}, {c.right, 8}}), c.out) << c.right;
  }
}

TEST(NumberField, WholeNumbersReadAsTheirNumberTextAndFractionsToo) {
  for (double value : {0.0, -0.0, 7.0, -5.0, 999999999.0, 4294967296.0, 1e15, 2.5e16, 1.5, -0.25,
                       12345678.5}) {
    EXPECT_EQ(NumberField(value, 9), RightAligned(NumberText(value), 9)) << value;
  }
}

TEST(FormattedNumber, RoundedRightAlignedAndWithCommas) {
  struct Case {
    double value;
    std::size_t width;
    bool commas;
    const char* out;
  } cases[] = {{1234.4, 6, false, "  1234"},  {1234.5, 6, false, "  1235"},
               {360, 5, true, "  360"},       {1200, 5, true, "1,200"},
               {12345, 5, true, "12,345"},    {1500, 9, true, "    1,500"},
               {1234567, 9, true, "1,234,567"}, {-5, 6, false, "    -5"},
               // Beyond the range of a whole-number variable (a damaged size): every digit.
               {1e20, 6, false, "100000000000000000000"},
               {-1e20, 9, true, "-100,000,000,000,000,000,000"}};
  for (const Case& c : cases) EXPECT_EQ(FormattedNumber(c.value, c.width, c.commas), c.out) << c.value;
}

}  // namespace
}  // namespace ox5
