/*
 * Prints timed lines one below the other and, when a run or merge line finds the area full, blanks
 * it and starts again at the top.
 */
#include "sort/progress_area.h"

#include <cstdio>

namespace ox5 {

namespace {
constexpr int kFirstRow = 12;
constexpr int kLastRow = 22;
constexpr int kColumn = 20;
}  // namespace

std::string TimeOfDay(const Pc& pc) {
  const DateTime now = pc.Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour % 100, now.minute % 100, now.second % 100);
  return text;
}

void ProgressArea::Line(std::string_view text, int col) {
  screen_.PrintAt(text, row_, col);
  // The row stops at kScreenRows, so further lines overwrite one another there.
  if (row_ < kScreenRows) ++row_;
}

void ProgressArea::Timed(std::string_view text) { Line(TimeOfDay(screen_.pc()) + std::string(text), kColumn); }

void ProgressArea::RunLine(std::string_view text) {
  // A run line due on row 22 wraps first, while a merge line may still use that row.
  if (row_ >= kLastRow) Wrap();
  Timed(text);
}

void ProgressArea::MergeLine(std::string_view text) {
  if (row_ > kLastRow) Wrap();
  Timed(text);
}

void ProgressArea::Wrap() {
  for (int row = kFirstRow; row <= kLastRow; ++row) screen_.PrintAt(std::string(45, ' '), row, kColumn);
  row_ = kFirstRow;
}

}  // namespace ox5
