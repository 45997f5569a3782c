// The version-4 layouts: numbers, disk type texts, disk lines and the skip and date rules.
#include <gtest/gtest.h>

#include "catalog/records.h"
#include "conv/v4_format.h"
#include "kit/plain_input.h"

namespace ox5 {
namespace {

// A number here is the whole text once the outer blanks are dropped, so "12a" and "1 2" give
// nullopt instead of a partial value. Overflow also gives nullopt, but a fraction too small for a
// double still counts as a number and reads as 0.
TEST(V4Number, AcceptsDecimalTextWithBlanksAroundOnly) {
  const std::pair<std::string, std::optional<double>> cases[] = {
      {"  4000", 4000},
      {"17792 ", 17792},
      {"12.5", 12.5},
      {"-3", -3},
      {"+7", 7},
      {"", std::nullopt},
      {"      ", std::nullopt},
      {"12a", std::nullopt},
      {"1 2", std::nullopt},
      {".", std::nullopt},
      {"abc", std::nullopt},
      // beyond what a double holds: a count or free space of 400 digits is no number, not 0
      {std::string(400, '9'), std::nullopt},
      {"-1" + std::string(400, '0') + ".5", std::nullopt},
      {"0." + std::string(400, '0') + "1", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(V4Number(text), value) << '"' << text << '"';
}

// Unlike V4Number this always yields a value: blanks are passed over even between digits, so "1 2"
// is 12, and reading stops at the first other character, so "4k00" is 4. Negative, empty and
// overflowing texts all end as 0.
TEST(V4Amount, IsTheValueOfTheTextAndNeverNegative) {
  const std::pair<std::string, double> cases[] = {
      {"  4000", 4000},
      {"12K", 12},
      {"4k00", 4},
      {"", 0},
      {"      ", 0},
      {"abc", 0},
      {"-3", 0},
      {" 12.5", 12.5},
      {"+7", 7},
      {"1 2", 12},
      {std::string(400, '9'), 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(V4Amount(text), value) << '"' << text << '"';
}

// The sign survives here, unlike in V4Amount: "-1" stays -1.
TEST(LeadingInteger, ReadsTheLeadingNumberOrZeroOfAnOldField) {
  const std::pair<std::string, int> cases[] = {{"03", 3}, {" 5", 5}, {"9x", 9}, {"  ", 0}, {"ab", 0}, {"-1", -1}};
  for (const auto& [text, value] : cases) EXPECT_EQ(LeadingInteger(text), value) << '"' << text << '"';
}

// The comparison is case-sensitive: "double-sided 9-sect" falls to 7 although its capitalized form
// is 4.
TEST(DiskTypeFromText, MapsTheFourFloppyTextsAndAnythingElseToSeven) {
  const std::pair<std::string, int> cases[] = {
      {"Single-Sided 8-sect", 1},
      {"Single-Sided 9-sect", 2},
      {"Double-Sided 8-sect", 3},
      {"Double-Sided 9-sect", 4},
      {"Quad density 80-trk", 7},
      {"double-sided 9-sect", 7},
      {"", 7},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(DiskTypeFromText(text), code) << text;
}

TEST(ParseDiskLine, TakesNameTypeAndFreeSpaceFromTheirColumns) {
  // Counted from 0, the name takes columns 0-7, the type text 9-27 and the free space the rest
  // from 28. The optional made here always holds a value, so -> needs no check.
  const auto line = std::optional(ParseDiskLine("WORK1    Double-Sided 9-sect 120"));
  EXPECT_EQ(line->name, "WORK1   ");
  EXPECT_EQ(line->disk_type, 4);
  EXPECT_EQ(line->free_space, 120);
  EXPECT_EQ(ParseDiskLine("WORK1    Double-Sided 9-sect").free_space, 0);       // no free space
  EXPECT_EQ(ParseDiskLine("WORK1    Double-Sided 9-sect lots").free_space, 0);  // no number
  EXPECT_EQ(ParseDiskLine("WORK1").disk_type, 7);                               // no type text
  EXPECT_EQ(ParseDiskLine("WORK1").name, "WORK1   ");
}

// Blanks go in first, so a text shorter than the record leaves its remaining fields blank. The
// copy checks no length: bytes must fit in the record.
V4Record Old(std::string_view bytes) {
  V4Record r;
  r.bytes().fill(' ');
  std::copy(bytes.begin(), bytes.end(), r.bytes().begin());
  return r;
}

TEST(V4Record, SkipRulesAndDateKey) {
  for (char first : {'/', '\\', 'z'}) EXPECT_TRUE(Old(std::string(1, first) + "FILE").SkippedByName()) << first;
  EXPECT_FALSE(Old("ZFILE").SkippedByName());
  // Field offsets are 0 name, 9 extension, 12 disk, 20 category, 30 description, 66 date and 74
  // size. Hence substr(0, 20) stops just before the category, and replace(66, 8, ...) swaps only
  // the date.
  const std::string file = "PAC     .EXEDISK2   Games     " + PadRight("Eats dots", 36) + "03/01/85  4000";
  EXPECT_FALSE(Old(file).SkippedByCategory());
  EXPECT_TRUE(Old(file.substr(0, 20) + "Vol. Name ").SkippedByCategory());
  EXPECT_TRUE(Old(file.substr(0, 20) + "Subdir.   ").SkippedByCategory());
  // 1922 = 5 * 372 + 2 * 31 + 0, which fits years from 1980 of twelve 31-day months, with month
  // and day counted from zero.
  EXPECT_EQ(Old(file).DateKey(), 1922);
  EXPECT_EQ(Old(file).size(), "  4000");
  EXPECT_TRUE(Old(file).HasDescription());
  EXPECT_FALSE(Old(file.substr(0, 20)).HasDescription());
  std::string first_day = file;
  first_day.replace(66, 8, "01/01/80");
  EXPECT_EQ(Old(first_day).DateKey(), 0);
  first_day.replace(66, 8, "xx/01/80");  // a field that is no number counts as 0
  EXPECT_EQ(Old(first_day).DateKey(), DateKey(80, 0, 1));
}

}  // namespace
}  // namespace ox5
