// The sorted list: in memory when it fits, else runs on the work drive merged as a cascade,
// always in the order of a sort in memory, leaving DTASORT alone behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>

#include "platform/drive/dos_names.h"
#include "sort/sorted_list.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

constexpr int kLength = 8;

std::vector<std::string> Entries(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> entries;
  for (int i = 0; i < n; ++i) {
    std::string e(kLength, ' ');
    for (char& c : e) c = static_cast<char>(random() % 256);  // every byte value
    e[kLength - 2] = static_cast<char>(i & 0xFF);             // no two alike, as file links make them
    e[kLength - 1] = static_cast<char>(i >> 8);
    entries.push_back(e);
  }
  return entries;
}

std::vector<std::string> ReadAll(SortedList& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.size(); ++i) out.emplace_back(list.entry(i));
  return out;
}

struct ListCase {
  int entries, slots, runs;
};

TEST(SortedList, GivesTheOrderOfASortInMemoryWithOrWithoutRuns) {
  const ListCase cases[] = {{0, 10, 0}, {7, 10, 0}, {10, 10, 1}, {11, 10, 2}, {95, 10, 10}, {3000, 999, 4}};
  for (const ListCase& c : cases) {
    FixtureTree tree;
    tree.Dir("w");
    Dos dos(tree.Drives({{'C', ""}, {'W', "w"}}));
    std::vector<std::string> entries = Entries(c.entries, static_cast<unsigned>(c.entries));
    SortedList list(dos, "W:", kLength, c.slots, nullptr);
    for (const std::string& e : entries) list.Add(e);
    list.SortRest();
    EXPECT_EQ(list.runs(), c.runs) << c.entries;
    if (!list.in_memory()) list.MergeRuns();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(ReadAll(list), entries) << c.entries << " entries, " << c.slots << " slots";
    list.CloseFiles();
    // Only the sorted list itself stays on the work drive, and only when runs were written.
    EXPECT_EQ(tree.Exists("w/DTASORT"), c.runs > 0) << c.entries;
    EXPECT_FALSE(tree.Exists("w/DTAMERGE.0") || tree.Exists("w/DTAMERGE.1") || tree.Exists("w/DTAMERGE.2"));
    if (c.runs > 0) {
      EXPECT_EQ(tree.Read("w/DTASORT").size(), static_cast<std::size_t>(c.entries * kLength));
    }
  }
}

// The merge and the reading of DTASORT go a block of records at a time; blocks of a few
// records make every block end meet a run's end, a merge step's turn from one input to the
// other, and the second input wholly before or wholly after the first.
TEST(SortedList, BlocksOfAFewRecordsGiveTheSameList) {
  enum Order { kShuffled, kRising, kFalling };
  for (const Order order : {kShuffled, kRising, kFalling}) {
    for (const int block : {1, 2, 3, 7}) {
      FixtureTree tree;
      tree.Dir("w");
      Dos dos(tree.Drives({{'C', ""}, {'W', "w"}}));
      std::vector<std::string> entries = Entries(53, 11);
      if (order != kShuffled) std::sort(entries.begin(), entries.end());
      if (order == kFalling) std::reverse(entries.begin(), entries.end());
      SortedList list(dos, "W:", kLength, 10, nullptr, block);
      for (const std::string& e : entries) list.Add(e);
      list.SortRest();
      list.MergeRuns();
      std::sort(entries.begin(), entries.end());
      EXPECT_EQ(ReadAll(list), entries) << "order " << order << ", blocks of " << block;
      list.CloseFiles();
      std::string bytes;
      for (const std::string& e : entries) bytes += e;
      EXPECT_EQ(tree.Read("w/DTASORT"), bytes) << "order " << order << ", blocks of " << block;
    }
  }
}

TEST(SortedList, OldInputsOfAMergeInTheWayAreReplaced) {
  FixtureTree tree;
  tree.File("w/DTAMERGE.0", "stale");
  tree.File("w/DTAMERGE.1", "stale");
  Dos dos(tree.Drives({{'C', ""}, {'W', "w"}}));
  std::vector<std::string> entries = Entries(25, 7);
  SortedList list(dos, "W:", kLength, 10, nullptr);
  for (const std::string& e : entries) list.Add(e);
  list.SortRest();
  list.MergeRuns();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(ReadAll(list), entries);
}

TEST(RunFileName, EveryRunASortCanMakeHasItsOwnShortNameOnTheWorkDrive) {
  const std::pair<int, std::string_view> names[] = {
      {1, "DTAMERGE.1"},      {2, "DTAMERGE.2"},      {999, "DTAMERGE.999"},  {1000, "DTAMERGE.A00"},
      {1035, "DTAMERGE.A0Z"}, {1036, "DTAMERGE.A10"}, {2296, "DTAMERGE.B00"}, {kMostRuns, "DTAMERGE.ZZZ"}};
  for (const auto& [k, name] : names) EXPECT_EQ(RunFileName(k), name) << k;
  // As a drive stores them: cut to 8 + 3, upper case. The merge's inputs and output are
  // names of their own.
  std::set<std::string> stored = {"DTAMERGE.0", "DTASORT"};
  for (int k = 1; k <= kMostRuns; ++k) {
    const std::optional<std::string> name = NormalizeDosName(RunFileName(k), false);
    ASSERT_TRUE(name && *name == RunFileName(k)) << k;
    ASSERT_TRUE(FcbMatches(ToFcbName("DTAMERGE.*"), ToFcbName(*name))) << k;
    ASSERT_TRUE(stored.insert(*name).second) << k << " " << *name;
  }
}

TEST(RemoveWorkFiles, DeletesTheSortedListAndEveryRunButNothingElse) {
  FixtureTree tree;
  for (const char* name :
       {"w/DTASORT", "w/DTAMERGE.1", "w/DTAMERGE.12", "w/DTAMERGE.A0Z", "w/DTAMERGE", "w/KEEP.TXT"}) {
    tree.File(name, "x");
  }
  Dos dos(tree.Drives({{'C', ""}, {'W', "w"}}));
  remove_work_files(dos, "W:");
  EXPECT_TRUE(tree.Exists("w/KEEP.TXT"));
  for (const char* name : {"w/DTASORT", "w/DTAMERGE.1", "w/DTAMERGE.12", "w/DTAMERGE.A0Z", "w/DTAMERGE"}) {
    EXPECT_FALSE(tree.Exists(name)) << name;
  }
  remove_work_files(dos, "W:");  // nothing left: no failure
}

}  // namespace
}  // namespace ox5
