#pragma once
// The sort choices of OX5-SORT and the sort entries built for them. An entry is a fixed-width
// byte string, key + disk ordinal (2, high byte first) + file link (2, low byte first), so that
// one byte-string comparison orders every choice.
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/records.h"

namespace ox5 {

enum SortChoiceNumber {
  kByName = 1,
  kByExtension = 2,
  kByDisk = 3,
  kByCategory = 4,
  kByDate = 5,
  kBySize = 6,
  kCompare = 7,  // two catalogs compared (comparison.h)
};

struct SortChoice {
  int number;
  std::string_view title;  // the field as report titles name it
  int range_code;          // the input code of the range prompts
  int entry_length;        // bytes of one sort entry
};

// Choices 1-6.
const SortChoice& ChoiceOf(int choice);

// Dates sort as "yyyymmdd", so that 2000-2067 come after 1980-1999.
inline constexpr int kDateKeyWidth = 8;
// Sizes sort as right-aligned decimal digits, wide enough for any size a catalog records.
inline constexpr int kSizeKeyWidth = 15;

// The slots of the sort array for a choice: a fixed working-memory budget divided by the
// entry length + 4, at most 2000 (1500 for the date sort).
int compute_capacity(int choice);

// "yyyymmdd" of a date key.
std::string ChronologicalDate(std::int16_t key);
// A size as kSizeKeyWidth right-aligned digits.
std::string SizeKey(double size);

// The key of a file record for a choice (category: the file's 10-character category).
std::string SortKey(int choice, const Record& file, std::string_view category, int ordinal);
// key + ordinal (high byte first) + link (low byte first).
std::string SortEntry(std::string key, int ordinal, int link);
int EntryOrdinal(std::string_view entry);
int EntryLink(std::string_view entry);

}  // namespace ox5
