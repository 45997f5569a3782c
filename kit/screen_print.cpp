// Printing: the current attribute, the two output paths and the "|" highlight toggles.
#include <string>

#include "kit/screen.h"

namespace ox5 {

Screen::Screen(Pc& pc, const Options& options, EditorRules rules)
    : pc_(pc), options_(options), rules_(RulesOf(rules)) {}

void Screen::SetAttribute(Attr attr) { attr_ = attr; }

std::uint8_t Screen::TakeAttribute() {
  const Attr attr = attr_;
  attr_ = Attr::kNormal;
  switch (attr) {
    case Attr::kHighlight: return options_.highlight_attr();
    case Attr::kReverse: return options_.reverse_attr();
    case Attr::kNormal: break;
  }
  return options_.normal_attr();
}

void Screen::PrintAt(std::string_view text, int row, int col, std::uint8_t attr) {
  if (text.empty()) return;
  if (options_.fast_output()) {
    // Straight into the cells, on past the right edge; the cursor stays where it is.
    pc_.video.WriteDirect(text, row, col, attr);
    return;
  }
  // Through the cursor: cut at column 80, and the cursor is left at the text's start.
  pc_.video.SetCursor(row, col);
  pc_.video.WriteClipped(text, row, col, attr);
  pc_.video.SetCursor(row, col);
}

void Screen::PrintAt(std::string_view text, int row, int col) {
  if (text.empty()) return;
  PrintAt(text, row, col, TakeAttribute());
}

void Screen::PrintHere(std::string_view text) { PrintAt(text, pc_.video.cursor_row(), pc_.video.cursor_col()); }

void Screen::PrintMarked(std::string_view text, int row, int col) {
  attr_ = Attr::kNormal;
  bool highlight = false;
  for (;;) {
    const std::size_t bar = text.find('|');
    const std::string_view piece = text.substr(0, bar);
    PrintAt(piece, row, col, highlight ? options_.highlight_attr() : options_.normal_attr());
    // The next piece starts where this one ended: on the next row past the edge with fast
    // output, off the screen (cut) with ordinary output.
    col += static_cast<int>(piece.size());
    if (options_.fast_output()) {
      row += (col - 1) / kScreenCols;
      col = (col - 1) % kScreenCols + 1;
    }
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
    highlight = !highlight;
  }
}

void Screen::ClearPromptRow() {
  PrintAt(std::string(kScreenCols, ' '), kScreenRows, 1);
  pc_.video.SetCursor(kScreenRows, 1);
}

void Screen::ShowHostName(int row, std::string_view label, std::string_view host_name) {
  constexpr int kLastCol = kScreenCols - 1;
  const std::uint8_t normal = options_.normal_attr();
  pc_.video.WriteDirect(std::string(kLastCol, ' '), row, 1, normal);
  if (host_name.empty()) return;
  const std::string_view shown_label = label.substr(0, kLastCol);
  pc_.video.WriteDirect(shown_label, row, 1, options_.highlight_attr());
  const int col = static_cast<int>(shown_label.size()) + 1;
  if (col <= kLastCol) pc_.video.WriteHostText(host_name, row, col, kLastCol - col + 1, normal);
}

void Screen::ClearScreen() {
  attr_ = Attr::kNormal;
  pc_.video.Clear(options_.normal_attr());
}

void Screen::Locate(int row, int col) { pc_.video.SetCursor(row, col); }

void Screen::ShowCursor(bool visible) { pc_.video.ShowCursor(visible); }

int Screen::CentredColumn(std::string_view text) { return 40 - static_cast<int>(text.size()) / 2; }

}  // namespace ox5
