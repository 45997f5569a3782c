#include "kit/shell_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace ox5 {
namespace {

struct Slot {
  int key;
  int tag;  // where the slot started, to tell equal keys apart
};

bool KeyGreater(const Slot& a, const Slot& b) { return a.key > b.key; }

std::vector<Slot> Slots(std::initializer_list<int> keys) {
  std::vector<Slot> slots;
  for (int key : keys) slots.push_back({key, static_cast<int>(slots.size())});
  return slots;
}

TEST(ShellSort, OrdersAscendingForEveryCount) {
  std::mt19937 random(7);
  for (int count : {0, 1, 2, 3, 8, 17, 1000}) {
    std::vector<int> items;
    for (int i = 0; i < count; ++i) items.push_back(static_cast<int>(random() % 50));
    std::vector<int> expected = items;
    std::sort(expected.begin(), expected.end());
    shell_sort(items, [](int a, int b) { return a > b; });
    EXPECT_EQ(items, expected) << count;
  }
}

TEST(ShellSort, EqualEntriesAreNeverSwapped) {
  // Every gap chain compares equal keys without swapping them, so equal keys that share a
  // chain keep their order; a sort that swapped on "greater or equal" would reverse them.
  std::vector<Slot> slots = Slots({5, 5, 5, 5});
  shell_sort(slots, KeyGreater);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(slots[i].tag, i);

  // The order that the gap passes give equal keys, traced by hand: with gaps 2 and 1,
  // [2a 1 2b 1'] -> gap 2: (2a,2b) stay, (1,1') stay -> gap 1: 1 and 1' move ahead of 2a.
  slots = Slots({2, 1, 2, 1});
  shell_sort(slots, KeyGreater);
  std::vector<int> tags;
  for (const Slot& s : slots) tags.push_back(s.tag);
  EXPECT_EQ(tags, (std::vector<int>{1, 3, 0, 2}));
}

TEST(ShellSort, ComparesByTheGivenOrderOnly) {
  std::vector<std::string> names = {"b", "A", "a", "B"};
  shell_sort(names, [](const std::string& a, const std::string& b) { return a > b; });
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "a", "b"}));
}

}  // namespace
}  // namespace ox5
