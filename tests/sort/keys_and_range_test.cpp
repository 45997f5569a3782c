// Sort keys and the range test: byte order of the keys is the order of the field, and a
// range bound takes in every value it begins.
#include <gtest/gtest.h>

#include "sort/range.h"
#include "sort/sort_keys.h"

namespace ox5 {
namespace {

// The defaults let a test name only the fields its sort choice depends on; size and date key stay
// 0 when not given.
Record File(std::string_view name, std::string_view ext, double size = 0, int date_key = 0) {
  Record r;
  r.set_kind(kind::kFile);
  r.set_file_name(name);
  r.set_file_ext(ext);
  r.set_file_size(size);
  r.set_date_key(date_key);
  return r;
}

TEST(SortCapacity, EveryChoiceGetsTwoThousandSlotsAndTheDateSortFifteenHundred) {
  for (int choice = 1; choice <= 6; ++choice) {
    EXPECT_EQ(compute_capacity(choice), choice == kByDate ? 1500 : 2000) << choice;
  }
}

// The list steps over changes in digit count, such as 999 to 1000 and 9,999,999 to 10,000,000,
// where digits compared as plain text would put the larger size first. 5e9 goes past what 32 bits
// hold.
TEST(SortKeys, SizesOfEveryWidthSortInSizeOrder) {
  const double sizes[] = {0, 1, 999, 1000, 9'999'999, 10'000'000, 123'456'789, 5e9};
  for (std::size_t i = 1; i < std::size(sizes); ++i) {
    // The names work against the expected order: the smaller file has the later name, so a key
    // that let the name decide before the size would fail.
    EXPECT_LT(SortKey(kBySize, File("B", ""), "", 1), SortKey(kBySize, File("A", "", sizes[i]), "", 1)) << sizes[i];
    EXPECT_LT(SortKey(kBySize, File("Z", "", sizes[i - 1]), "", 1), SortKey(kBySize, File("A", "", sizes[i]), "", 1))
        << sizes[i - 1] << " " << sizes[i];
  }
}

TEST(SortKeys, DatesSortChronologicallyAcrossTheCentury) {
  // Years count from 1900, so 100 is 2000 and 167 is 2067. The step from 99 to 100 is where a
  // two-digit year would fall back to 00.
  const int keys[] = {DateKey(80, 1, 1),  DateKey(87, 1, 15),   DateKey(99, 12, 31),
                      DateKey(100, 1, 1), DateKey(105, 12, 31), DateKey(167, 12, 31)};
  for (std::size_t i = 1; i < std::size(keys); ++i) {
    EXPECT_LT(SortKey(kByDate, File("Z", "", 0, keys[i - 1]), "", 1),
              SortKey(kByDate, File("A", "", 0, keys[i]), "", 1));
  }
  EXPECT_EQ(ChronologicalDate(DateKey(99, 12, 31)), "19991231");
  EXPECT_EQ(ChronologicalDate(DateKey(167, 12, 31)), "20671231");
}

TEST(SortKeys, EntryEndsInTheOrdinalHighByteFirstAndTheLinkLowByteFirst) {
  // 258 is 0x0102, so its two bytes differ and a swapped order shows. High byte first keeps byte
  // order equal to number order: 255 is 00 FF and sorts before 256, 01 00.
  const std::string entry = SortEntry(SortKey(kByDisk, File("NAME", "EXT"), "", 258), 258, 0x1234);
  // Two bytes of ordinal lead the disk key, then the name padded to 8 and the extension to 3, then
  // the ordinal again and the link: 2 + 11 + 2 + 2 = 17.
  EXPECT_EQ(entry, std::string("\x01\x02"
                               "NAME    EXT"
                               "\x01\x02"
                               "\x34\x12",
                               17));
  EXPECT_EQ(EntryOrdinal(entry), 258);
  EXPECT_EQ(EntryLink(entry), 0x1234);
  EXPECT_EQ(static_cast<int>(entry.size()), ChoiceOf(kByDisk).entry_length);
}

struct RangeCase {
  int choice;
  std::string start, end;
  std::string value;  // a category, a name, or what File gets for size and date
  double size = 0;
  int date_key = 0;
  bool in;
};

// For every choice but the category, the value becomes a file name with the extension TXT, which
// is why the bound READ.TXT meets the value READ.
std::string KeyOf(const RangeCase& c) {
  if (c.choice == kByCategory) return SortKey(c.choice, File("X", ""), c.value, 1);
  return SortKey(c.choice, File(c.value, "TXT", c.size, c.date_key), "", 1);
}

TEST(InRange, ThePrefixOfEachBoundDecides) {
  // Text compares by byte, so "ram" lies after both G and Ram, while "RAM disk" lies before Ram
  // because A precedes a. An empty bound leaves its end open. READ.ME becomes READ, four blanks
  // and ME; README has an M where that has a blank, so it sorts after the bound.
  const RangeCase cases[] = {
      // START G on categories: from G on, every lower-case one included.
      {kByCategory, "G", "", "Games", 0, 0, true},
      {kByCategory, "G", "", "ram", 0, 0, true},
      {kByCategory, "G", "", "Foo", 0, 0, false},
      {kByCategory, "G", "", "", 0, 0, false},
      // END Ram keeps Ram, Ramdisk and RAM disk, drops Rb and the lower-case ones.
      {kByCategory, "", "Ram", "Ram", 0, 0, true},
      {kByCategory, "", "Ram", "Ramdisk", 0, 0, true},
      {kByCategory, "", "Ram", "RAM disk", 0, 0, true},
      {kByCategory, "", "Ram", "Rb", 0, 0, false},
      {kByCategory, "", "Ram", "ram", 0, 0, false},
      // Sizes compare as numbers.
      {kBySize, "1000", "", "A", 999, 0, false},
      {kBySize, "1000", "", "A", 1000, 0, true},
      {kBySize, "1000", "", "A", 12'345'678, 0, true},
      {kBySize, "", "9999999", "A", 10'000'000, 0, false},
      // Dates: two-digit years 80-99 are 1980-1999, 00-79 are 2000-2079.
      {kByDate, "87", "87", "A", 0, DateKey(86, 12, 31), false},
      {kByDate, "87", "87", "A", 0, DateKey(87, 12, 31), true},
      {kByDate, "8701", "", "A", 0, DateKey(87, 1, 1), true},
      {kByDate, "8702", "", "A", 0, DateKey(87, 1, 31), false},
      {kByDate, "87", "05", "A", 0, DateKey(105, 12, 31), true},
      {kByDate, "87", "05", "A", 0, DateKey(106, 1, 1), false},
      {kByDate, "0", "", "A", 0, DateKey(99, 12, 31), false},
      {kByDate, "0", "", "A", 0, DateKey(100, 1, 1), true},
      {kByDate, "0", "", "A", 0, DateKey(167, 12, 31), true},
      {kByDate, "", "9", "A", 0, DateKey(100, 1, 1), false},
      // A typed name.extension is compared in the key's form.
      {kByName, "READ.ME", "", "REA", 0, 0, false},
      {kByName, "READ.ME", "", "README", 0, 0, true},
      {kByName, "", "READ.ME", "README", 0, 0, false},
      {kByName, "READ.T", "READ.TXT", "READ", 0, 0, true},
      {kByName, "", "", "", 0, 0, true},
  };
  for (const RangeCase& c : cases) {
    EXPECT_EQ(in_range(c.choice, {c.start, c.end}, KeyOf(c)), c.in)
        << "choice " << c.choice << " [" << c.start << "," << c.end << "] " << c.value << " " << c.size << " "
        << c.date_key;
  }
}

TEST(InRange, TheDiskChoiceTestsTheDiskName) {
  // This choice is given the padded disk name instead of the sort key, since a disk key begins
  // with ordinal bytes that a typed letter could not match.
  EXPECT_TRUE(in_range(kByDisk, {"M", ""}, PadRight("MIDDLE", 11)));
  EXPECT_FALSE(in_range(kByDisk, {"M", ""}, PadRight("ALPHA", 11)));
}

}  // namespace
}  // namespace ox5
