// The pure rules of the copy: the disk list's Shell sort, choosing the disks, the answers.
#include <gtest/gtest.h>

#include "copy/copy_program.h"
#include "kit/plain_input.h"

namespace ox5 {
namespace {

// Builds the unsorted input that the sort and selection tests change in place: one record per
// pair, in the order given, with the pair's character stored as the record's kind. The tests then
// compare the reordered list through Names, which flattens it to one string.
std::vector<Record> DiskList(const std::vector<std::pair<std::string, char>>& disks) {
  std::vector<Record> list;
  for (const auto& [name, mark] : disks) {
    Record r;
    r.set_kind(mark);
    r.set_disk_name(name);
    list.push_back(r);
  }
  return list;
}

// Joins the first n names with commas, cutting each to five characters, so short names show their
// padding: "B" gives "B    ". n must not exceed the list's size, as the index is unchecked.
std::string Names(const std::vector<Record>& list, std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += (i ? "," : "") + list[i].disk_name().substr(0, 5);
  return text;
}

TEST(ShellSortByName, SortsByTheWholeNameFieldWithHighBytesLast) {
  // The order expected below needs bytes compared as unsigned: as a signed char, 82h would be
  // negative and sort before "A". Padding blanks sort below letters, which puts "A" ahead of "AB".
  std::vector<Record> list =
      DiskList({{"ZEBRA", 'V'}, {"alpha", 'V'}, {"ALPHA", 'V'}, {"B", 'V'}, {"\x82TE", 'V'}, {"AB", 'V'}, {"A", 'V'}});
  ShellSortByName(list);
  EXPECT_EQ(Names(list, list.size()), "A    ,AB   ,ALPHA,B    ,ZEBRA,alpha,\x82TE  ");
}

TEST(ShellSortByName, EmptyAndSingleListsStayAsTheyAre) {
  std::vector<Record> none;
  ShellSortByName(none);
  EXPECT_TRUE(none.empty());
  std::vector<Record> one = DiskList({{"ONE", 'V'}});
  ShellSortByName(one);
  EXPECT_EQ(Names(one, 1), "ONE  ");
}

TEST(ChooseDisks, MarksDecideWhatIsCopied) {
  struct Case {
    std::vector<std::pair<std::string, char>> disks;
    bool selection;
    std::string copied;
  };
  const Case cases[] = {
      {{{"C", 'V'}, {"A", 'V'}, {"B", 'V'}}, false, "A    ,B    ,C    "},  // nothing marked: all
      {{{"C", 'S'}, {"A", 'V'}, {"B", 'S'}}, true, "B    ,C    "},         // only the selected
      {{{"C", 'V'}, {"A", 'E'}, {"B", 'V'}}, false, "B    ,C    "},        // "E" always excludes
      {{{"C", 'S'}, {"A", 'E'}, {"B", 'V'}}, true, "C    "},
      {{{"C", 'V'}, {"A", 'E'}, {"B", 'V'}}, true, ""},  // selected, then turned into "E"
      // A kept name that itself starts with character 255 stays ahead of every excluded one.
      {{{"\xFFX", 'V'}, {"AA", 'E'}, {"B", 'V'}}, false, "B    ,\xFFX   "},
  };
  for (const Case& c : cases) {
    std::vector<Record> list = DiskList(c.disks);
    // ChooseDisks reorders the list itself and returns how many records at its front are to be
    // copied. With C and B kept and A marked 'E', n is 2 and A ends at index 2.
    const int n = ChooseDisks(list, c.selection);
    EXPECT_EQ(Names(list, static_cast<std::size_t>(n)), c.copied) << "copied " << c.copied;
    for (std::size_t i = static_cast<std::size_t>(n); i < list.size(); ++i)
      EXPECT_EQ(list[i].bytes()[9], 0xFF) << "excluded disks come last, marked by character 255";
  }
}

TEST(CopyAnswers, NamesLoseTheirExtensionAndNumbersReadTheirLeadingDigits) {
  // The drive prefix stays, and a name that is only an extension becomes empty.
  EXPECT_EQ(CatalogBaseName("B:OX5-FILE.DTA"), "B:OX5-FILE");
  EXPECT_EQ(CatalogBaseName("OLD"), "OLD");
  EXPECT_EQ(CatalogBaseName(".DTA"), "");
  // A leading blank is skipped, a minus sign counts, reading stops at the first other character,
  // and text without leading digits gives 0.
  const std::pair<std::string, int> numbers[] = {{"", 0}, {"30", 30}, {" 7", 7}, {"4x", 4}, {"ab", 0}, {"-5", -5}};
  for (const auto& [text, value] : numbers) EXPECT_EQ(LeadingInteger(text), value) << text;
}

}  // namespace
}  // namespace ox5
