/*
 * Keeps the screen as one row-by-row array of cells, with at most one host text per row laid over
 * it. Writers change cells, overlays and cursor under the mutex and raise the version, so a
 * snapshot from another thread never sees half a change. An overlay is not removed when its cells
 * are overwritten; reading it compares the cells with its stored form and hides it on a mismatch.
 */
#include "platform/pc/video.h"

#include <algorithm>
#include <stdexcept>

namespace ox5 {

namespace {
bool OnScreen(int row, int col) { return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols; }
int CellIndex(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }

// Shared by Video and VideoSnapshot, so both judge an overlay by the same test. One differing
// character hides the whole overlay; a change of attribute alone does not.
template <typename Cells>
const HostTextOverlay* HeldHostText(const HostTextRows& texts, const Cells& cells, int row) {
  if (row < 1 || row > kScreenRows) return nullptr;
  const HostTextOverlay& overlay = texts[static_cast<std::size_t>(row - 1)];
  if (overlay.col == 0) return nullptr;
  const std::string& form = overlay.text.cp437;
  for (std::size_t k = 0; k < form.size(); ++k) {
    if (cells[static_cast<std::size_t>(CellIndex(row, overlay.col)) + k].ch != static_cast<std::uint8_t>(form[k]))
      return nullptr;
  }
  return &overlay;
}
}  // namespace

const HostTextOverlay* VideoSnapshot::HostTextAt(int row) const { return HeldHostText(host_texts, cells, row); }

Video::Video() { cells_.fill(Cell{}); }

const Cell& Video::At(int row, int col) const {
  if (!OnScreen(row, col)) throw std::out_of_range("cell outside the 80 x 25 screen");
  return cells_[CellIndex(row, col)];
}

// Does no range check: callers pass a position already clamped or kept on the screen.
Cell& Video::Mutable(int row, int col) { return cells_[CellIndex(row, col)]; }

void Video::WriteDirect(std::string_view text, int row, int col, std::uint8_t attr) {
  const std::lock_guard lock(mutex_);
  WriteCells(text, row, col, attr);
}

// The caller must hold mutex_, which is not recursive; that is why the public writers lock and
// this does not. A start off the screen is dropped without raising the version.
void Video::WriteCells(std::string_view text, int row, int col, std::uint8_t attr) {
  if (!OnScreen(row, col)) return;
  Changed();
  // One bound for the whole text: the loop then stores the cells as a block.
  const auto at = static_cast<std::size_t>(CellIndex(row, col));
  // From row 25, column 79 the index is 1998, so at most 2 of the 2000 cells can be written.
  const std::size_t count = std::min(text.size(), cells_.size() - at);
  Cell* out = cells_.data() + at;
  for (std::size_t k = 0; k < count; ++k) out[k] = Cell{static_cast<std::uint8_t>(text[k]), attr};
}

void Video::WriteClipped(std::string_view text, int row, int col, std::uint8_t attr) {
  if (!OnScreen(row, col)) return;
  // At column 78 there is room for 3 characters, in columns 78, 79 and 80.
  const auto room = static_cast<std::size_t>(kScreenCols - col + 1);
  const std::lock_guard lock(mutex_);
  WriteCells(text.substr(0, std::min(room, text.size())), row, col, attr);
}

int Video::WriteHostText(std::string_view text, int row, int col, int width, std::uint8_t attr) {
  if (!OnScreen(row, col)) return 0;
  // Laid out before locking, so a drawing thread does not wait for the conversion.
  HostTextOverlay overlay{col, LayOutHostText(text, std::min(width, kScreenCols - col + 1))};
  const std::lock_guard lock(mutex_);
  WriteCells(overlay.text.cp437, row, col, attr);
  const int written = static_cast<int>(overlay.text.cp437.size());
  // Replaces any earlier host text of the row, under the same lock as the cells, so that a
  // snapshot has both or neither.
  host_texts_[static_cast<std::size_t>(row - 1)] = std::move(overlay);
  return written;
}

const HostTextOverlay* Video::HostTextAt(int row) const { return HeldHostText(host_texts_, cells_, row); }

void Video::Teletype(std::string_view text, std::uint8_t attr) {
  const std::lock_guard lock(mutex_);
  Changed();
  auto scroll = [&] {
    host_texts_ = HostTextRows{};  // their cells have moved
    std::copy(cells_.begin() + kScreenCols, cells_.end(), cells_.begin());
    std::fill(cells_.end() - kScreenCols, cells_.end(), Cell{' ', attr});
    // The cursor had stepped to row 26; it must be back on the screen before the next character is
    // stored.
    cursor_row_ = kScreenRows;
  };
  // A line feed also returns to column 1, with or without a carriage return before it.
  auto new_line = [&] {
    cursor_col_ = 1;
    if (++cursor_row_ > kScreenRows) scroll();
  };
  for (char c : text) {
    if (c == '\r') {
      cursor_col_ = 1;
    } else if (c == '\n') {
      new_line();
    } else {
      Mutable(cursor_row_, cursor_col_) = Cell{static_cast<std::uint8_t>(c), attr};
      // The wrap comes right after column 80 is filled, not with the next character, so filling
      // row 25, column 80 scrolls at once.
      if (++cursor_col_ > kScreenCols) new_line();
    }
  }
}

void Video::Clear(std::uint8_t attr) {
  const std::lock_guard lock(mutex_);
  Changed();
  // One copy of a blank screen kept for the attribute: a screen is cleared several times for
  // each directory read.
  if (blank_.front().attr != attr) blank_.fill(Cell{' ', attr});
  cells_ = blank_;
  host_texts_ = HostTextRows{};
  cursor_row_ = 1;
  cursor_col_ = 1;
}

void Video::ClearRect(int top, int left, int bottom, int right, std::uint8_t attr) {
  const std::lock_guard lock(mutex_);
  Changed();
  // Clipping lets the rectangle reach past the screen, and one with top below bottom clears
  // nothing. The cursor stays where it is.
  for (int r = std::max(top, 1); r <= std::min(bottom, kScreenRows); ++r)
    for (int c = std::max(left, 1); c <= std::min(right, kScreenCols); ++c) Mutable(r, c) = Cell{' ', attr};
}

void Video::SetCursor(int row, int col) {
  const std::lock_guard lock(mutex_);
  Changed();
  // Clamping keeps the cursor on a real cell, which Teletype relies on when it stores without a
  // check.
  cursor_row_ = std::clamp(row, 1, kScreenRows);
  cursor_col_ = std::clamp(col, 1, kScreenCols);
}

void Video::ShowCursor(bool visible) {
  const std::lock_guard lock(mutex_);
  Changed();
  cursor_visible_ = visible;
}

void Video::SetCursorShape(CursorShape shape) {
  const std::lock_guard lock(mutex_);
  Changed();
  cursor_shape_ = shape;
}

VideoSnapshot Video::Snapshot() const {
  const std::lock_guard lock(mutex_);
  // The version is read under the lock, so it belongs to exactly these cells.
  return {cells_, cursor_row_, cursor_col_, cursor_visible_, cursor_shape_, version(), host_texts_};
}

std::string Video::Text(int row, int col, int len) const {
  std::string out;
  if (!OnScreen(row, col)) return out;
  // Two cells from row 1, column 80 are indexes 79 and 80, the second being the start of row 2. A
  // zero or negative len gives an empty string, and the end of the screen cuts a long one.
  for (int i = CellIndex(row, col); len > 0 && i < kScreenRows * kScreenCols; ++i, --len)
    out.push_back(static_cast<char>(cells_[i].ch));
  return out;
}

}  // namespace ox5
