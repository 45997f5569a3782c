// The selection grid: the sorted disk list, 100 disks a page in five columns, where the user
// marks disks "S" (select) or "E" (exclude) until Esc.
#include <algorithm>

#include "copy/copy_program.h"

namespace ox5 {

namespace {
constexpr int kFirstRow = 5;
constexpr int kCellWidth = 15;
constexpr int kLastCellColumn = 61;
// Twenty rows of five, screen rows 5 to 24; row 25 is left for the key help.
constexpr int kPageDisks = 100;
}  // namespace

// Disk number (1-based) of the cell at (row, col) on the page that starts at top_.
int CopyProgram::GridDisk(int row, int col) const { return 5 * row + col / kCellWidth + top_ - 25; }

// Counts the rows of the whole list, not of the page: 12 disks give 16 / 5 + 4 = 7, and from 96
// disks on it is 24, even on a part-filled last page.
int CopyProgram::LastGridRow() const { return std::min(24, (static_cast<int>(disks_.size()) + 4) / 5 + 4); }

void CopyProgram::DrawGridPage() {
  const int count = static_cast<int>(disks_.size());
  // Paging past the end steps back a page: with 130 disks, PgDn from 101 gives 201, which returns
  // to 101.
  if (top_ > count) top_ -= kPageDisks;
  if (top_ < 1) top_ = 1;
  ClearScreen();
  PrintAt("  ORBINEX 5 - Copy Catalog        ", 1, 1, highlight_);
  PrintAt(CutAtRowEnd("from '" + source_name_ + ".DTA'  to '" + new_name_ + ".DTA'", 35), 1, 35);
  PrintAt("  Diskname       Diskname       Diskname       Diskname       Diskname", 3, 1);
  std::string rule;
  for (int c = 0; c < 5; ++c) rule += std::string(14, '\xCD') + (c < 4 ? "\xD8" : "");
  PrintAt(rule, 4, 1);
  for (int d = top_; d <= count && d < top_ + kPageDisks; ++d) {
    const int row = kFirstRow + (d - top_) / 5;
    const int col = 1 + kCellWidth * ((d - top_) % 5);
    const Record& disk = disks_[static_cast<std::size_t>(d - 1)];
    if (disk.kind() != disk_mark::kUnmarked) PrintAt(std::string(1, disk.kind()), row, col, highlight_);
    PrintAt(disk.disk_name(), row, col + 2);
  }
  PrintAt("Use cursor keys to position;  S=Select  E=Exclude  ESCape when finished  ", 25, 1, reverse_);
}

// Marks are kept in the kind of the records in disks_, so a redrawn page shows them again.
void CopyProgram::RunSelectionGrid() {
  const int count = static_cast<int>(disks_.size());
  top_ = 1;
  DrawGridPage();
  int row = kFirstRow, col = 1;
  pc_.video.ShowCursor(true);
  for (;;) {
    pc_.video.SetCursor(row, col);
    const Key k = pc_.ReadKey();
    bool redraw = false;
    if (!k.extended()) {
      if (k.ascii == key::kEsc) return;
      int c = k.ascii;
      if (c >= 'a') c -= 32;
      if (c == disk_mark::kSelected || c == disk_mark::kExcluded) {
        disks_[static_cast<std::size_t>(GridDisk(row, col) - 1)].set_kind(static_cast<char>(c));
        if (c == disk_mark::kSelected) selection_ = true;
        PrintAt(std::string(1, static_cast<char>(c)), row, col, highlight_);
      }
      // Any plain key but Esc moves on one cell, so Space passes a disk and leaves its mark alone.
      col += kCellWidth;
    } else {
      switch (k.scan) {
        case key::kUp: --row; break;
        case key::kDown: ++row; break;
        case key::kLeft: col -= kCellWidth; break;
        case key::kRight: col += kCellWidth; break;
        case key::kHome:
          row = kFirstRow;
          col = 1;
          break;
        case key::kEnd:
          row = LastGridRow();
          col = 1;
          break;
        case key::kPgDn:
          top_ += kPageDisks;
          redraw = true;
          break;
        case key::kPgUp:
          top_ -= kPageDisks;
          redraw = true;
          break;
        default: PromptTone(); break;
      }
    }
    // Left from column 1 gives -14 and wraps to column 61 one row up; right from 61 gives 76 and
    // wraps to column 1 one row down.
    if (col < 1) {
      --row;
      col = kLastCellColumn;
    } else if (col > 74) {
      ++row;
      col = 1;
    }
    // Leaving the grid at the top or bottom shifts the page by one row of five disks.
    if (row < kFirstRow) {
      top_ -= 5;
      redraw = true;
    } else if (row > LastGridRow()) {
      top_ += 5;
      redraw = true;
    }
    if (redraw) {
      DrawGridPage();
      row = kFirstRow;
      col = 1;
    }
    // Must come after the redraw, which may change top_. With 12 disks from top_ 1, row 7 and
    // column 46 give 35 + 3 + 1 - 25 = 14, past the list, so the cursor returns to the first cell.
    if (GridDisk(row, col) > count) {
      row = kFirstRow;
      col = 1;
    }
  }
}

}  // namespace ox5
