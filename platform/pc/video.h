#pragma once
// The text screen of the virtual PC: 80 x 25 cells, each a CP437 character byte and a PC
// attribute byte (bits 0-3 foreground, 4-6 background, 7 blink), with a hardware cursor.
// Rows and columns are 1-based, as the programs count them.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/codepage/host_text.h"

namespace ox5 {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { kThin, kTall };

// A host name written over cells of one row (Video::WriteHostText): from column col, the
// cells that hold its CP437 form.
struct HostTextOverlay {
  int col = 0;  // 0: none
  HostTextCells text;
  bool operator==(const HostTextOverlay&) const = default;
};
using HostTextRows = std::array<HostTextOverlay, kScreenRows>;

// What the screen shows at one moment, taken whole (a front end may draw from another thread).
struct VideoSnapshot {
  std::array<Cell, kScreenRows * kScreenCols> cells;
  int cursor_row = 1;
  int cursor_col = 1;
  bool cursor_visible = true;
  CursorShape cursor_shape = CursorShape::kThin;
  std::uint64_t version = 0;
  HostTextRows host_texts;

  const Cell& At(int row, int col) const { return cells[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)]; }
  // The host text of row while its cells still show it, else nullptr.
  const HostTextOverlay* HostTextAt(int row) const;
};

class Video {
 public:
  Video();

  // Direct path (the screen-write service, ScreenWrite): stores text into cells from
  // (row, col) onwards, wrapping onto the next row at the right edge and stopping at the end
  // of the screen; the cursor does not move.
  void WriteDirect(std::string_view text, int row, int col, std::uint8_t attr);

  // Ordinary path: prints text at (row, col) cut so that it ends at column 80; cursor unmoved.
  void WriteClipped(std::string_view text, int row, int col, std::uint8_t attr);

  // Teletype output at the cursor: characters advance the cursor, wrap at column 80, CR and LF
  // move it, and writing past row 25 scrolls the screen up one row (blank row in attr).
  void Teletype(std::string_view text, std::uint8_t attr);

  // A host name (UTF-8, or bytes that are not) in at most width cells of row from col, cut at
  // column 80: the cells get its CP437 form (LayOutHostText), and a front end that can draw
  // its characters draws them over those cells for as long as the cells hold that form, so
  // whatever is written over them later shows instead. One host text a row; a clear forgets
  // them. Returns the cells written.
  int WriteHostText(std::string_view text, int row, int col, int width, std::uint8_t attr);
  // The host text over row that its cells still show, else nullptr.
  const HostTextOverlay* HostTextAt(int row) const;

  // Blanks every cell in attr and homes the cursor.
  void Clear(std::uint8_t attr);

  // Blanks the cells of rows top..bottom, columns left..right in attr.
  void ClearRect(int top, int left, int bottom, int right, std::uint8_t attr);

  void SetCursor(int row, int col);
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  void ShowCursor(bool visible);
  bool cursor_visible() const { return cursor_visible_; }
  void SetCursorShape(CursorShape shape);
  CursorShape cursor_shape() const { return cursor_shape_; }

  // For a front end that draws on a thread of its own: every change is made under a lock and
  // counted, and a snapshot is taken under the same lock. The program's own thread reads the
  // cells without it, since only that thread changes them.
  VideoSnapshot Snapshot() const;
  std::uint64_t version() const { return version_.load(std::memory_order_acquire); }

  // Reading back what the screen shows.
  const Cell& At(int row, int col) const;
  std::uint8_t CharAt(int row, int col) const { return At(row, col).ch; }
  std::uint8_t AttrAt(int row, int col) const { return At(row, col).attr; }
  // The CP437 bytes of len cells from (row, col), wrapping like the direct path.
  std::string Text(int row, int col, int len) const;
  std::string Row(int row) const { return Text(row, 1, kScreenCols); }

 private:
  Cell& Mutable(int row, int col);
  void WriteCells(std::string_view text, int row, int col, std::uint8_t attr);
  // Only the program's thread changes the count, under the lock: a plain store publishes it.
  void Changed() { version_.store(version_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
  mutable std::mutex mutex_;
  std::atomic<std::uint64_t> version_{0};
  std::array<Cell, kScreenRows * kScreenCols> cells_;
  std::array<Cell, kScreenRows * kScreenCols> blank_;  // a cleared screen, in the last attribute cleared with
  HostTextRows host_texts_;
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  bool cursor_visible_ = true;
  CursorShape cursor_shape_ = CursorShape::kThin;
};

}  // namespace ox5
