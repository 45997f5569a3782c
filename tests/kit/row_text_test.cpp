// Texts of any length kept on their row: moved left as far as needed, cut when longer than
// the row, centred meanings.
#include "kit/row_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ox5 {
namespace {

TEST(FitOnRow, StaysWhereItFitsMovesLeftOrIsCut) {
  const std::string long_path = "Filespec=C:\\" + std::string(90, 'D') + "\\*.*";
  struct Case {
    std::string text;
    int col, room;
    int shown_len, out_col;
  } cases[] = {
      {"Filespec=A:\\*.*", 30, 0, 15, 30},    // fits: at its designed column
      {std::string(51, 'x'), 30, 0, 51, 30},  // ends at column 80 exactly
      {std::string(52, 'x'), 30, 0, 52, 29},  // one too long: one column left
      {long_path, 30, 0, 80, 1},              // longer than the row: cut at column 80
      {std::string(60, 'q'), 12, 21, 59, 1},  // the question leaves room for its answer
      {std::string(40, 'q'), 12, 21, 40, 12},
      {"", 30, 0, 0, 30},
  };
  for (const Case& c : cases) {
    const RowText r = FitOnRow(c.text, c.col, c.room);
    EXPECT_EQ(r.text, std::string_view(c.text).substr(0, static_cast<std::size_t>(c.shown_len))) << c.text;
    EXPECT_EQ(r.col, c.out_col) << c.text;
    EXPECT_LE(r.col - 1 + static_cast<int>(r.text.size()) + c.room, 80) << c.text;
  }
}

TEST(CentredOnRow, AtFortyLessHalfTheLengthAndNeverPastTheEdge) {
  struct Case {
    std::size_t len;
    int col;
    std::size_t shown;
  } cases[] = {{10, 35, 10}, {11, 35, 11}, {79, 1, 79}, {80, 1, 80}, {120, 1, 80}, {0, 40, 0}};
  for (const Case& c : cases) {
    const std::string text(c.len, 'm');
    const RowText r = CentredOnRow(text);
    EXPECT_EQ(r.col, c.col) << c.len;
    EXPECT_EQ(r.text.size(), c.shown) << c.len;
  }
}

}  // namespace
}  // namespace ox5
