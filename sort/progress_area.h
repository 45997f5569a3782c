#pragma once
// The progress lines of the sort on the reading screen: each starts at column 20 with the
// time of day and goes one row down; run and merge lines wrap back to row 12 once the area
// (rows 12-22) is full.
#include <string>
#include <string_view>

#include "kit/screen.h"

namespace ox5 {

// "hh:mm:ss" of the virtual PC's clock.
std::string TimeOfDay(const Pc& pc);

class ProgressArea {
 public:
  explicit ProgressArea(Screen& screen) : screen_(screen) {}

  void set_row(int row) { row_ = row; }
  int row() const { return row_; }

  // text at column col of the next row, without a time.
  void Line(std::string_view text, int col = 20);
  // The time of day, then text.
  void Timed(std::string_view text);
  void RunLine(std::string_view text);    // wraps when the cursor row is 22 or more
  void MergeLine(std::string_view text);  // wraps when it is past 22

 private:
  void Wrap();
  Screen& screen_;
  int row_ = 12;
};

}  // namespace ox5
