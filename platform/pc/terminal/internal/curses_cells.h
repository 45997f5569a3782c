#pragma once
// The PC's cells as curses draws them: a CP437 glyph as its Unicode character (or an ASCII
// look-alike without UTF-8), an attribute byte as a colour pair (or reverse video and bold
// without colours), and a host text drawn over the cells of its row. Only the drawing of the
// terminal front end uses it, under its curses lock.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/pc/video.h"

namespace ox5 {

class CursesCells {
 public:
  // utf8: glyphs as Unicode characters, else ASCII; colour: the terminal has colours
  // (start_color has run).
  CursesCells(bool utf8, bool colour) : utf8_(utf8), colour_(colour) {}

  void Draw(int row, int col, Cell cell);
  // A row with a host text over some of its cells: those drawn as its characters, the others
  // as their CP437 glyphs.
  void DrawRowWithHostText(const VideoSnapshot& video, int row, const HostTextOverlay& host);

 private:
  short Pair(short fg, short bg);
  // The curses attributes and colour pair of a PC attribute byte.
  std::pair<attr_t, short> Look(std::uint8_t attr);
  bool DrawHostGlyph(int row, int col, const std::u32string& glyph, int cells, Cell cell);

  bool utf8_;
  bool colour_;
  std::map<int, short> pairs_;  // curses colour pair of each foreground/background
  short next_pair_ = 1;
};

}  // namespace ox5
