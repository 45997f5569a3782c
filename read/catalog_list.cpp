// The list of catalogs on the data drive, below the configuration screen's fields.
#include <string>

#include "read/read_program.h"

namespace ox5 {

namespace {
constexpr int kZoneWidth = 14;  // print zones start at columns 1, 15, 29, ...
constexpr int kFirstRow = 19;
constexpr int kFirstCol = 30;
}  // namespace

// Runs again when the data drive changes, so the old names are blanked first; row 19 only from
// column 30, which keeps the heading on its left.
void ReadProgram::ListCatalogs() {
  screen_.PrintAt(std::string(50, ' '), kFirstRow, kFirstCol);
  for (int row = kFirstRow + 1; row <= kScreenRows; ++row) {
    screen_.PrintAt(std::string(kScreenCols, ' '), row, 1);
  }
  int row = kFirstRow;
  int col = kFirstCol;
  FindRecord found;
  int result = pc_.dos.DirSearch(kFindFirst, 0xFF, ctx_.data_drive() + "*.dta", found);
  for (; result == doserr::kOk && row <= kScreenRows; result = pc_.dos.DirSearch(kFindNext, 0xFF, "", found)) {
    const std::string full = found.name();
    if (IsOptionsFileName(full)) continue;
    const std::string name = full.substr(0, full.find('.'));
    // A name that would end past column 80 goes whole to the next row.
    if (col + static_cast<int>(name.size()) - 1 > kScreenCols) {
      ++row;
      col = 1;
      if (row > kScreenRows) break;
    }
    screen_.PrintAt(name, row, col);
    // Moves to the next zone after the name's last column: 8 characters at column 30 end at 37,
    // and (37 / 14 + 1) * 14 + 1 is 43.
    col = ((col + static_cast<int>(name.size()) - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  }
}

}  // namespace ox5
