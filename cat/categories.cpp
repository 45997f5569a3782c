/*
 * Holds the categories as blank-padded strings, copied in from the options by LoadFrom and back by
 * StoreInto. Comparisons rely on the equal width, so new text enters through Set. Sort changes
 * which number selects a category.
 */
#include "cat/categories.h"

#include <algorithm>
#include <span>

#include "catalog/records.h"
#include "kit/plain_input.h"
#include "kit/shell_sort.h"

namespace ox5 {

CategoryList::CategoryList() { entries_.fill(std::string(kWidth, ' ')); }

void CategoryList::Set(int i, std::string_view text) {
  entries_.at(static_cast<std::size_t>(i)) = PadRight(text, kWidth);
}

void CategoryList::LoadFrom(const Options& options) {
  for (int i = 1; i <= kCount; ++i) Set(i, options[opt::kFirstCategory + i - 1]);
}

void CategoryList::StoreInto(Options& options) const {
  for (int i = 1; i <= kCount; ++i) options[opt::kFirstCategory + i - 1] = (*this)[i];
}

std::string CategoryList::Choose(std::string_view typed) const {
  std::string text(typed);
  if (text.size() < 3) {
    const int n = LeadingInteger(text);
    if (n >= 1 && n <= kCount) text = (*this)[n];
  }
  // An empty text would match category 1 as a prefix, so it returns before the search.
  if (text.empty()) return text;
  for (int i = 1; i <= kCount; ++i) {
    // With duplicates the lowest number wins; a text longer than 10 characters cannot match.
    if ((*this)[i].compare(0, text.size(), text) == 0) return (*this)[i];
  }
  return text;
}

int CategoryList::HighlightLength(int i) const {
  const std::string& category = (*this)[i];
  if (category == std::string(kWidth, ' ')) return 0;
  const std::string& before = (*this)[i - 1];
  int shared = 0;
  while (shared < kWidth && category[shared] == before[shared]) ++shared;
  // "GAMES" after "GAME" shares 4 characters, giving 5; a duplicate shares all 10, hence the cap.
  return std::min(shared + 1, kWidth);
}

void CategoryList::Sort() {
  // Character-code order: bytes compared as unsigned, so CP437 letters sort after ASCII.
  auto greater = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  };
  // A category beginning with a blank goes after every one that does not.
  std::span<std::string> list(entries_.data() + 1, kCount);
  // The span starts past entry 0, which must stay blank for HighlightLength(1). Two categories
  // with leading blanks never compare as greater, so they are not ordered alphabetically.
  shell_sort(list,
             [&](const std::string& a, const std::string& b) { return b[0] != ' ' && (a[0] == ' ' || greater(a, b)); });
}

}  // namespace ox5
