/*
 * Decides whether a sort key lies in the typed range: RangeBound puts each bound into the key's
 * form and in_range compares beginnings, while sizes skip that step and compare as numbers.
 */
#include "sort/range.h"

#include "catalog/options.h"
#include "sort/sort_keys.h"

namespace ox5 {

std::string RangeBound(int choice, std::string_view typed) {
  if (typed.empty()) return {};
  if (choice == kByName) {
    const std::size_t dot = typed.find('.');
    if (dot == std::string_view::npos || dot > 8) return std::string(typed);
    // "AB.TXT" becomes "AB", six blanks and "TXT"; a name without a dot stays a plain beginning.
    std::string bound(typed.substr(0, dot));
    bound.resize(8, ' ');
    return bound + std::string(typed.substr(dot + 1, 3));
  }
  if (choice == kByDate && typed[0] >= '0' && typed[0] <= '9') {
    return (typed[0] >= '8' ? "19" : "20") + std::string(typed);
  }
  return std::string(typed);
}

bool in_range(int choice, const SortRange& range, std::string_view key) {
  if (range.empty()) return true;
  if (choice == kBySize) {
    const double size = NumericValue(key.substr(0, kSizeKeyWidth));
    if (!range.start.empty() && size < NumericValue(range.start)) return false;
    if (!range.end.empty() && size > NumericValue(range.end)) return false;
    return true;
  }
  const std::string start = RangeBound(choice, range.start);
  const std::string end = RangeBound(choice, range.end);
  if (!start.empty() && key.substr(0, start.size()) < start) return false;
  // The key is cut to the bound's length first, so END "Ram" still takes in "Ramsey".
  if (!end.empty() && key.substr(0, end.size()) > end) return false;
  return true;
}

}  // namespace ox5
