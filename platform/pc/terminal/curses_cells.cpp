#include "platform/pc/terminal/internal/curses_cells.h"

#include <wchar.h>

#include "platform/codepage/cp437.h"

namespace ox5 {

namespace {

// PC colour numbers (blue = 1, green = 2, red = 4) against curses' (red = 1, green = 2, blue = 4).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

short CursesCells::Pair(short fg, short bg) {
  const int key = fg * 256 + bg;
  if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
  if (next_pair_ >= COLOR_PAIRS) return 0;
  init_pair(next_pair_, fg, bg);
  pairs_[key] = next_pair_;
  return next_pair_++;
}

std::pair<attr_t, short> CursesCells::Look(std::uint8_t attr) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  attr_t attrs = (attr & 0x80) ? A_BLINK : A_NORMAL;
  short pair = 0;
  if (colour_) {
    short fg_colour = kCursesColour[fg & 7];
    if (fg & 8) {
      if (COLORS >= 16) {
        fg_colour = static_cast<short>(fg_colour + 8);
      } else {
        attrs |= A_BOLD;
      }
    }
    pair = Pair(fg_colour, kCursesColour[bg]);
  } else {
    // No colours: dark on light is reverse video, bright is bold.
    if (bg != 0 && (fg & 7) == 0) attrs |= A_REVERSE;
    if (fg & 8) attrs |= A_BOLD;
  }
  return {attrs, pair};
}

void CursesCells::Draw(int row, int col, Cell cell) {
  const auto [attrs, pair] = Look(cell.attr);
  wchar_t text[2] = {
      utf8_ ? static_cast<wchar_t>(Cp437ToUnicode(cell.ch)) : static_cast<wchar_t>(Cp437ToAscii(cell.ch)), L'\0'};
  cchar_t shown_char;
  setcchar(&shown_char, text, attrs, pair, nullptr);
  mvadd_wch(row - 1, col - 1, &shown_char);
}

// Draws the characters of one cell of a host text (cells 1 or 2 wide) over the cell's
// attribute; false when this terminal would draw them another width, or cannot draw them.
bool CursesCells::DrawHostGlyph(int row, int col, const std::u32string& glyph, int cells, Cell cell) {
  wchar_t text[CCHARW_MAX + 1] = {};
  std::size_t n = 0;
  for (const char32_t c : glyph) {
    if (n == CCHARW_MAX) break;
    const int width = wcwidth(static_cast<wchar_t>(c));
    if (n == 0 ? width != cells : width != 0) return false;
    text[n++] = static_cast<wchar_t>(c);
  }
  const auto [attrs, pair] = Look(cell.attr);
  cchar_t shown_char;
  if (setcchar(&shown_char, text, attrs, pair, nullptr) != OK) return false;
  mvadd_wch(row - 1, col - 1, &shown_char);
  return true;
}

void CursesCells::DrawRowWithHostText(const VideoSnapshot& video, int row, const HostTextOverlay& host) {
  const int first = host.col;
  const int end = first + static_cast<int>(host.text.glyphs.size());
  for (int col = 1; col <= kScreenCols; ++col) {
    const Cell& cell = video.At(row, col);
    if (col < first || col >= end) {
      Draw(row, col, cell);
      continue;
    }
    // An empty glyph is the right half of a wide character: reached only when that character
    // could not be drawn, so its cell shows its CP437 form.
    const std::u32string& glyph = host.text.glyphs[static_cast<std::size_t>(col - first)];
    const bool wide = col + 1 < end && host.text.glyphs[static_cast<std::size_t>(col + 1 - first)].empty();
    if (!glyph.empty() && DrawHostGlyph(row, col, glyph, wide ? 2 : 1, cell)) {
      if (wide) ++col;
      continue;
    }
    Draw(row, col, cell);
  }
}

}  // namespace ox5
