// Examine: the paths screen of one disk, twenty lines a page, each line carrying its path's
// record index in the background colour so that choosing a line reads the index back.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "catalog/chain_walk.h"
#include "kit/number_text.h"
#include "kit/screen.h"
#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"
#include "platform/pc/video.h"
#include "read/examine.h"

namespace ox5 {

namespace {
constexpr int kFirstRow = 4;
constexpr int kLastRow = 23;
constexpr int kLinesPerPage = kLastRow - kFirstRow + 1;
constexpr int kLineWidth = 79;
constexpr int kTextCol = 8;
constexpr int kTextWidth = 63 - kTextCol + 1;  // a longer path text is cut at column 63
constexpr int kIndexCol = 3;
constexpr int kLongPathRow = 24;
constexpr int kPathsLocation = 502;

std::string PathLineText(std::string_view level, std::string_view path_text, const Record& path) {
  std::string line(kLineWidth, ' ');
  PlaceAt(line, 1, level);
  PlaceAt(line, kTextCol, path_text.substr(0, kTextWidth));
  PlaceAt(line, 64, NumberColumns({{static_cast<double>(path.path_file_count()), 5}, {path.total_size(), 11}}));
  return line;
}
// The background colour on itself: a bright colour number would show on its dark half.
std::uint8_t HiddenAttribute(const Options& options) {
  const int bg = options.background & 7;
  return static_cast<std::uint8_t>(bg << 4 | bg);
}

// Columns 3-7 of a row with every cell that is not in the hidden attribute read as a blank:
// a level above 9 shows its last digit in column 3, and that digit is no part of the index.
std::string HiddenCells(const Video& video, int row, std::uint8_t hidden) {
  std::string cells;
  for (int col = kIndexCol; col < kIndexCol + 5; ++col) {
    cells += video.AttrAt(row, col) == hidden ? static_cast<char>(video.CharAt(row, col)) : ' ';
  }
  return cells;
}
}  // namespace

int HiddenIndexValue(std::string_view cells) {
  const std::size_t blank = cells.find_last_of(' ');
  const std::string_view digits = blank == std::string_view::npos ? cells : cells.substr(blank + 1);
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::vector<PathLine> PathLines(CatalogStore& store, int first_path) {
  std::vector<PathLine> lines;
  std::map<int, std::string> components;  // the last directory name seen at each level
  struct LongComponent {
    std::string name;  // the host name, else the 8.3 name, as UTF-8
    bool is_long = false;
  };
  std::map<int, LongComponent> long_components;  // the same by host names
  ChainWalk walk(store, kind::kPath);
  for (int i = first_path; walk.Read(store, i); i = store.record().next()) {
    const Record& path = store.record();
    if (lines.empty()) {
      lines.push_back({i, PathLineText(" 0", "\\root.dir", path), {}});
      continue;
    }
    const int level = path.level();
    components[level] = UpToBlank(path.dir_name());
    const std::optional<std::string_view> host_name = store.LongNameOf(i);
    long_components[level] =
        host_name ? LongComponent{std::string(*host_name), true} : LongComponent{Cp437ToUtf8(components[level]), false};
    std::string text;
    std::string long_path;
    bool is_long = false;
    for (int v = 1; v <= level; ++v) {
      text += "\\" + components[v];
      long_path += "\\" + long_components[v].name;
      is_long = is_long || long_components[v].is_long;
    }
    lines.push_back({i, PathLineText(NumberText(level), text, path), is_long ? long_path : std::string()});
  }
  if (walk.damaged()) throw FileError(err::kCatalogDamaged, "paths");
  return lines;
}

void Examine::DrawPathsPage(const std::vector<PathLine>& lines, int page) {
  Screen& screen = ctx_.screen;
  screen.ClearScreen();
  screen.PrintAt("Subdirectories on Disk " + disk_name_, 1, 23);
  screen.SetAttribute(Attr::kHighlight);
  screen.PrintAt("Path", 2, 1);
  screen.SetAttribute(Attr::kHighlight);
  screen.PrintAt("Lvl    Path Name", 3, 1);
  screen.SetAttribute(Attr::kHighlight);
  screen.PrintAt("# Files      Bytes", 3, 62);
  screen.SetAttribute(Attr::kReverse);
  screen.PrintAt(" Select path to see files or PgDn for more paths or ESC to exit.", 25, 9);

  const std::uint8_t hidden = HiddenAttribute(ctx_.options);
  const std::size_t first = static_cast<std::size_t>(page - 1) * kLinesPerPage;
  for (std::size_t k = first; k < lines.size() && k < first + kLinesPerPage; ++k) {
    const int row = kFirstRow + static_cast<int>(k - first);
    screen.PrintAt(lines[k].text, row, 1);
    // Only the digits are written, so that a level above 9 keeps its third column.
    const std::string index = std::to_string(lines[k].index);
    screen.PrintAt(index, row, kIndexCol + 5 - static_cast<int>(index.size()), hidden);
  }
}

void Examine::PathsScreen(int first_path) {
  CatalogStore& store = ctx_.store;
  Screen& screen = ctx_.screen;
  ctx_.trap.At(kPathsLocation);
  const std::vector<PathLine> lines = PathLines(store, first_path);
  const int pages = (static_cast<int>(lines.size()) + kLinesPerPage - 1) / kLinesPerPage;
  const bool has_long_paths =
      std::any_of(lines.begin(), lines.end(), [](const PathLine& l) { return !l.long_path.empty(); });

  int page = 1;
  for (;;) {
    DrawPathsPage(lines, page);
    int row = kFirstRow;
    bool redraw = false;
    while (!redraw) {
      const std::string cells = ctx_.pc.video.Text(row, kTextCol, kLineWidth - kTextCol + 1);
      const std::string text = UpToBlank(cells);
      if (text.empty() && row > kFirstRow) {
        --row;
        continue;
      }
      // Row 24, below the page: the selected path by the host names of its directories.
      const std::size_t line =
          static_cast<std::size_t>(page - 1) * kLinesPerPage + static_cast<std::size_t>(row - kFirstRow);
      if (has_long_paths)
        screen.ShowHostName(kLongPathRow, "Long path: ", line < lines.size() ? lines[line].long_path : std::string());
      screen.SetAttribute(Attr::kReverse);
      screen.PrintAt(PadRight(text, std::max<std::size_t>(text.size(), 55)), row, kTextCol);
      const Key k = ctx_.pc.ReadKey();
      screen.PrintAt(PadRight(text, std::max<std::size_t>(text.size(), 55)), row, kTextCol);

      if (!k.extended()) {
        if (k.ascii == key::kEsc) return;
        FilesScreen(HiddenIndexValue(HiddenCells(ctx_.pc.video, row, HiddenAttribute(ctx_.options))), text);
        if (!multi_path_) return;
        page = 1;
        redraw = true;
        continue;
      }
      switch (k.scan) {
        case key::kPgUp:
          if (page > 1) {
            --page;
            redraw = true;
          }
          break;
        case key::kPgDn:
          if (page < pages) {
            ++page;
            redraw = true;
          }
          break;
        case key::kUp:
          if (row > kFirstRow) --row;
          break;
        case key::kDown:
          if (row < kLastRow) ++row;
          break;
        default: break;
      }
    }
  }
}

}  // namespace ox5
