#pragma once
// The 32 categories of the description editor: each exactly 10 characters, numbered 1-32,
// kept in lines 17-48 of the options file. Chosen by number or by first letters; sorted with
// the empty ones last.
#include <array>
#include <string>
#include <string_view>

#include "catalog/options.h"

namespace ox5 {

class CategoryList {
 public:
  static constexpr int kCount = 32;
  static constexpr int kWidth = 10;

  CategoryList();  // all blank

  // i = 1..32; entry 0 is 10 blanks (the grid's prefix rule compares with it).
  const std::string& operator[](int i) const { return entries_.at(static_cast<std::size_t>(i)); }
  void Set(int i, std::string_view text);  // blank-filled or cut to 10

  void LoadFrom(const Options& options);
  void StoreInto(Options& options) const;

  // What a category typed in the entry editor becomes: a number 1-32 typed in fewer than
  // three characters is that category; then the first category that begins with the whole
  // text replaces it; a text that matches none stays as typed.
  std::string Choose(std::string_view typed) const;

  // How many leading characters of category i the grid highlights: one more than it shares
  // with category i - 1, at most 10; 0 for a blank category.
  int HighlightLength(int i) const;

  // A gap insertion sort (gaps 16, 8, 4, 2, 1): categories not beginning with a blank in
  // ascending character-code order, then those that do.
  void Sort();

 private:
  std::array<std::string, kCount + 1> entries_;
};

}  // namespace ox5
