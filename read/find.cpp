// Main-menu item 6 and the Enter key of the Examine files screen: the locations of a file
// name everywhere in the catalog.
#include "read/find.h"

#include "kit/number_text.h"
#include "kit/screen.h"
#include "read/menu_functions.h"

namespace ox5 {

namespace {
constexpr int kFirstListRow = 3;
constexpr int kLastListRow = 23;
constexpr int kNoPageYet = 25;  // the cursor row before the first match starts a page
constexpr int kSearchLocation = 600;
}  // namespace

std::string OccurrenceLine(const Record& file, const Record& path, const Record& disk) {
  std::string line = FileNameField(file);
  line.reserve(64);
  line += "  ";
  line += disk.disk_name();
  line += NumberField(file.file_size(), 9);
  line += "  ";
  line += DateKeyText(file.date_key());
  line += "  \\";
  line += path.dir_name();
  return line;
}

void ForEachOccurrence(CatalogStore& store, const SearchPattern& pattern,
                       const std::function<void(const std::string&)>& on_match) {
  const int count = store.counters().record_count;
  for (int i = 1; i < count; ++i) {
    store.ReadRecord(i);
    const Record file = store.record();
    if (!FileMatches(pattern, file)) continue;
    store.ReadRecord(file.parent());
    const Record path = store.record();
    store.ReadRecord(path.parent());
    on_match(OccurrenceLine(file, path, store.record()));
  }
}

void FindAllOccurrences(ReadContext& ctx, std::string_view search_text) {
  Screen& screen = ctx.screen;
  ctx.trap.At(kSearchLocation);
  ctx.store.OpenCatalog();
  int row = kNoPageYet;
  ForEachOccurrence(ctx.store, MakeSearchPattern(search_text), [&](const std::string& line) {
    if (row > kLastListRow) {
      if (row != kNoPageYet) screen.PressToContinue();
      screen.ClearScreen();
      screen.PrintAt("Location(s) of " + std::string(search_text), 1, 18);
      screen.SetAttribute(Attr::kHighlight);
      screen.PrintAt("File Name     Volume         Bytes  Created   Directory", 2, 1);
      row = kFirstListRow;
    }
    screen.PrintAt(line, row++, 1);
  });
  if (row == kNoPageYet) screen.PrintAt("No matching files", 14, 31);
  screen.PressToContinue();
}

void FindAllOccurrences(ReadContext& ctx) {
  Screen& screen = ctx.screen;
  screen.ExpandBox(7, 19, 12, 40);
  screen.PrintAt("Name of file to locate: ", 12, 21);
  screen.Locate(12, 45);
  const EditResult answer = screen.EditLine(212);
  if (answer.ending_key == key::kEsc) return;
  screen.ExpandBox(7, 19, 12, 40);
  screen.PrintAt("Searching...", 14, 34);
  FindAllOccurrences(ctx, answer.text);
}

}  // namespace ox5
