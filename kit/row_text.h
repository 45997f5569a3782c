#pragma once
// Texts of any length on one 80-column row: a long name, path or message moves left and, when
// it is longer than the row, is cut, so that it never runs on into the next row.
#include <string_view>

namespace ox5 {

struct RowText {
  std::string_view text;  // the part that is shown
  int col;
};

// At col when the text, and `room` columns after it for an answer field, end by column 80;
// otherwise as far left as that needs but not before column 1, the text cut to what fits.
RowText FitOnRow(std::string_view text, int col, int room = 0);

// The part of a text at col that ends by column 80, for a field whose column is fixed.
std::string_view CutAtRowEnd(std::string_view text, int col);

// Centred (column 40 - length / 2, at least 1) and cut at column 80.
RowText CentredOnRow(std::string_view text);

}  // namespace ox5
