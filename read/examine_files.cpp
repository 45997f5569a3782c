// Examine: the files screen of one path, twenty files a page in name order, with category and
// description. The line editor on a file's name starts Find for the name as edited.
#include <algorithm>
#include <map>

#include "catalog/chain_walk.h"
#include "kit/number_text.h"
#include "kit/screen.h"
#include "read/examine.h"
#include "read/find.h"
#include "read/printed_lists.h"

namespace ox5 {

namespace {
// Rows 4 to 23 give 20 files a page. Row 24 must stay free for the long name and row 25 for the
// prompt.
constexpr int kFirstRow = 4;
constexpr int kLastRow = 23;
constexpr int kFilesPerPage = kLastRow - kFirstRow + 1;
constexpr int kDescriptionCol = 35;
constexpr int kLongNameRow = 24;
constexpr int kFilesLocation = 503;

// The host names of the files of a path that have one, by the 12 characters of their line.
std::map<std::string, std::string> FileLongNames(CatalogStore& store, int first_file) {
  std::map<std::string, std::string> names;
  ChainWalk walk(store, kind::kFile);
  for (int i = first_file; walk.Read(store, i); i = store.record().next()) {
    if (const std::optional<std::string_view> name = store.LongNameOf(i))
      names[FileNameField(store.record())] = std::string(*name);
  }
  if (walk.damaged()) throw FileError(err::kCatalogDamaged, "chain");
  return names;
}
}  // namespace

// Draws the page that begins at entry first and leaves the rows after the last file empty. The
// descriptions are read from the store for each page drawn, so FilesScreen has to open them
// beforehand.
void Examine::DrawFilesPage(const std::vector<Record>& files, int first, const std::string& path_text) {
  Screen& screen = ctx_.screen;
  CatalogStore& store = ctx_.store;
  screen.ClearScreen();
  const std::string title = "Contents of " + disk_name_ + path_text;
  const RowText shown = FitOnRow(title, 8);
  screen.PrintAt(shown.text, 1, shown.col);
  screen.SetAttribute(Attr::kReverse);
  screen.PrintAt(" Select a file to see all the disks it is on in catalog or press Esc.", 25, 6);
  screen.SetAttribute(Attr::kHighlight);
  screen.PrintAt("Filename Ext     Bytes   Created   Category  Description", 3, 1);

  const int end = std::min(first + kFilesPerPage, static_cast<int>(files.size()));
  for (int k = first; k < end; ++k) {
    const Record& file = files[static_cast<std::size_t>(k)];
    const int row = kFirstRow + k - first;
    screen.PrintAt(FileNameField(file) + NumberField(file.file_size(), 10) + "  " + DashedDate(file.date_key()), row,
                   1);
    // A file without a description keeps its name, size and date, and the columns from 35 on stay
    // blank.
    if (file.description_ref() == 0) continue;
    store.ReadDescription(file.description_ref());
    const DescriptionRecord& desc = store.description();
    // A reference that leads to a record of another kind is passed over, so that its bytes are not
    // shown as category and description.
    if (desc.kind() != kind::kDescription) continue;
    const std::string text = desc.category() + " " + desc.description();
    // Cut to the room left from column 35, so that a long description can't run on into the next
    // file's row.
    screen.PrintAt(CutAtRowEnd(text, kDescriptionCol), row, kDescriptionCol);
  }
}

void Examine::FilesScreen(int path_index, const std::string& path_text) {
  CatalogStore& store = ctx_.store;
  Screen& screen = ctx_.screen;
  ctx_.trap.At(kFilesLocation);
  store.ReadRecord(path_index);
  // A copy, because building the list and the name map moves the store's current record along the
  // file chain.
  const Record path = store.record();
  if (path.first_child() == 0) screen.ShowMessageAndReturn("No FILEs in directory");
  store.OpenDescriptions();
  const std::vector<Record> files = BrowseList(store, path.first_child(), kind::kFile);
  const int count = static_cast<int>(files.size());
  int first = 0;  // the first entry of the page shown
  // Row 24, below the list: the host name of the file on the selected row.
  const std::map<std::string, std::string> long_names = FileLongNames(store, path.first_child());
  auto show_long_name = [&](int row) {
    if (long_names.empty()) return;
    // The cursor may stand below the last file of a short page. With 25 files and first at 20, row
    // 10 gives k = 26, which is past the list, so an empty name is passed instead of reading
    // beyond the vector.
    const int k = first + row - kFirstRow;
    const auto at = k < count ? long_names.find(FileNameField(files[static_cast<std::size_t>(k)])) : long_names.end();
    screen.ShowHostName(kLongNameRow, "Long name: ", at == long_names.end() ? std::string() : at->second);
  };
  bool leave = false;
  // The outer loop redraws the page and puts the cursor on its top row, while the inner one moves
  // the cursor without redrawing. A key that changes first must also set next_page, or the old
  // page would stay on the screen.
  while (!leave) {
    DrawFilesPage(files, first, path_text);
    int row = kFirstRow;
    bool next_page = false;
    while (!next_page && !leave) {
      show_long_name(row);
      screen.Locate(row, 1);
      const EditResult r = screen.EditLine(212, ctx_.pc.video.Text(row, 1, 12));
      // A line ended by no special key starts the search with the text as edited. Afterwards the
      // location is set back to this screen's for the error display, and the list starts again at
      // its first page.
      if (!r.special) {
        FindAllOccurrences(ctx_, r.text);
        ctx_.trap.At(kFilesLocation);
        first = 0;
        next_page = true;
        continue;
      }
      switch (r.ending_key) {
        case key::kEsc: leave = true; break;
        case key::kUp:
          if (row > kFirstRow) --row;
          break;
        case key::kDown:
          // Down also passes over the empty rows of a short page. Only on row 23 does it turn the
          // page or, with no files left, leave the screen as Esc does.
          if (row < kLastRow) {
            ++row;
          } else if (first + kFilesPerPage < count) {
            first += kFilesPerPage;
            next_page = true;
          } else {
            leave = true;
          }
          break;
        case key::kPgDn:
          if (first + kFilesPerPage < count) {
            first += kFilesPerPage;
            next_page = true;
          }
          break;
        case key::kPgUp:
          if (first > 0) {
            // first starts at 0 and moves only by whole pages, so this can't go below 0.
            first -= kFilesPerPage;
            next_page = true;
          }
          break;
        default: break;
      }
    }
  }
  screen.ClearPromptRow();
  // Both ways out of the loop, Esc and Down past the end, come to the print question, which gets
  // the whole sorted list and not just the page shown.
  PrintPrompt(ctx_, disk_name_, files);
}

}  // namespace ox5
