// Frames, the expanding box and the wipe to a band.
#include <algorithm>
#include <string>

#include "kit/screen.h"

namespace ox5 {

std::string Screen::FrameBar(int width) const {
  return std::string(static_cast<std::size_t>(std::max(width, 0)), static_cast<char>(options_.frame_char));
}

std::string Screen::SideLine(int width) const {
  if (width < 4) return FrameBar(width);
  return FrameBar(2) + std::string(static_cast<std::size_t>(width - 4), ' ') + FrameBar(2);
}

void Screen::DrawFrame() {
  if (!options_.frames_on()) {
    ClearScreen();
    return;
  }
  attr_ = Attr::kNormal;
  const std::uint8_t normal = options_.normal_attr();
  PrintAt(FrameBar(kScreenCols), 1, 1, normal);
  for (int row = 2; row <= 23; ++row) PrintAt(SideLine(kScreenCols), row, 1, normal);
  PrintAt(FrameBar(kScreenCols), 24, 1, normal);
  ClearPromptRow();
}

void Screen::ClearInside(int top, int bottom) {
  if (!options_.frames_on()) {
    ClearScreen();
    return;
  }
  const std::string blanks(76, ' ');
  for (int row = top + 1; row <= bottom - 1; ++row) PrintAt(blanks, row, 3, options_.normal_attr());
}

void Screen::ExpandBox(int top, int bottom, int left, int centre) {
  if (!options_.frames_on()) {
    ClearScreen();
    return;
  }
  const std::uint8_t normal = options_.normal_attr();
  const int full_width = 2 * (centre - left);
  const int odd = (bottom - top) % 2 == 0 ? 1 : 0;
  const int mid = top + (bottom - top) / 2;
  // At least one column a step, so that a box narrower than its height still grows to its
  // full width and the animation ends.
  const int step = std::max(1, full_width / std::max(1, mid - top + odd));
  int width = 0;
  // Steps go on until the top edge has been drawn on row top at full width, which puts the
  // bottom edge on row bottom.
  for (int r = mid - 1; r >= top || width < full_width; --r) {
    width = std::min((mid - r + 1) * step + 2, full_width);
    const int c = std::max(1, centre - width / 2);
    const int t = std::max(r, top);
    const int b = 2 * mid - odd - r;
    PrintAt(FrameBar(width), t, c, normal);
    // Once the top edge stops at top, the sides stop above the bottom edge.
    for (int row = t + 1; row <= std::min(b, bottom - 1); ++row) PrintAt(SideLine(width), row, c, normal);
    PrintAt(FrameBar(width), std::min(b + 1, bottom), c, normal);
    pc_.AnimationFrame();
  }
}

void Screen::WipeToBand() {
  if (!options_.frames_on()) {
    ClearScreen();
    return;
  }
  const std::uint8_t normal = options_.normal_attr();
  const std::string blanks(kScreenCols, ' ');
  // Phase 1: blank rows close in from the top and the bottom, a bar running ahead of each.
  int t = 1;
  int b = 24;
  do {
    if (t < 10) PrintAt(blanks, t, 1, normal);
    if (b > 16) PrintAt(blanks, b, 1, normal);
    if (t < 10) PrintAt(FrameBar(kScreenCols), t + 1, 1, normal);
    if (b > 16) PrintAt(FrameBar(kScreenCols), b - 1, 1, normal);
    pc_.AnimationFrame();
    ++t;
    --b;
  } while (!(t >= 10 && b <= 16));
  // Phase 2: the band's sides, alternately from the top and the bottom.
  for (int row : {11, 15, 12, 14, 13}) {
    PrintAt(SideLine(kScreenCols), row, 1, normal);
    pc_.AnimationFrame();
  }
}

}  // namespace ox5
