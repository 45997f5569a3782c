#pragma once
// The range of a sorted report: the beginnings of the first and the last value to print, as
// typed on the range screen, and the test the catalog walk applies to every disk or file.
#include <string>
#include <string_view>

namespace ox5 {

struct SortRange {
  std::string start;  // as typed; empty: from the first record
  std::string end;    // as typed; empty: to the last record
  bool empty() const { return start.empty() && end.empty(); }
};

// What a typed value is compared with, in the form of the choice's key:
// - file name: "NAME.EXT" becomes the key's "NAME    EXT" (name blank-filled to eight);
// - date: a typed "yy..." gets its century, 80-99 meaning 1980-1999 and 00-79 2000-2079;
//   the first digit decides it, so "8" is the 1980s and "0" the 2000s;
// - every other choice: the value as typed.
std::string RangeBound(int choice, std::string_view typed);

// Whether a key (for the disk-name choice, the disk's name) lies within the range. Each side
// compares the key's first characters, as many as the bound has, by byte value, so that a
// bound takes in every value it begins; sizes compare as numbers.
bool in_range(int choice, const SortRange& range, std::string_view key);

}  // namespace ox5
