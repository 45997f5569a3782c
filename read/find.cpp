// Main-menu item 6 and the Enter key of the Examine files screen: the locations of a file
// name everywhere in the catalog.
#include "read/find.h"

#include <algorithm>
#include <vector>

#include "kit/number_text.h"
#include "kit/screen.h"
#include "platform/codepage/cp437.h"
#include "read/menu_functions.h"

namespace ox5 {

namespace {
constexpr int kFirstListRow = 3;
constexpr int kLastListRow = 23;
// Must lie beyond kLastListRow + 1: a full page leaves the row at 24, so 25 can only mean that no
// match has been listed.
constexpr int kNoPageYet = 25;  // the cursor row before the first match starts a page
constexpr int kLongNamesRow = 24;
constexpr int kSearchLocation = 600;
}  // namespace

// Only the path record's own directory name follows the backslash, so a nested directory appears
// without the names of its parents.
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
                       const std::function<void(const Record& file, int index, const std::string& line)>& on_match) {
  // The count takes in the header at index 0, so a count of 5 reads records 1 to 4.
  const int count = store.counters().record_count;
  for (int i = 1; i < count; ++i) {
    store.ReadRecord(i);
    // A copy, because each later ReadRecord replaces store.record(). The reads climb from file to
    // path to disk; the disk comes last, so it can be passed straight from the store.
    const Record file = store.record();
    if (!FileMatches(pattern, file)) continue;
    store.ReadRecord(file.parent());
    const Record path = store.record();
    store.ReadRecord(path.parent());
    on_match(file, i, OccurrenceLine(file, path, store.record()));
  }
}

void FindAllOccurrences(ReadContext& ctx, std::string_view search_text) {
  Screen& screen = ctx.screen;
  ctx.trap.At(kSearchLocation);
  ctx.store.OpenCatalog();
  int row = kNoPageYet;
  // Row 24, below the page: "NAME.EXT = host name" for each match of the page that has one.
  std::vector<std::string> long_names;
  // Clears the list afterwards so that the next page gathers its own names; with an empty list,
  // row 24 is left alone.
  auto show_long_names = [&] {
    std::string text;
    for (const std::string& pair : long_names) text += (text.empty() ? "" : " | ") + pair;
    if (!text.empty()) screen.ShowHostName(kLongNamesRow, "Long names: ", text);
    long_names.clear();
  };
  ForEachOccurrence(ctx.store, MakeSearchPattern(search_text),
                    [&](const Record& file, int index, const std::string& line) {
                      // Rows 3 to 23 hold 21 matches. The 22nd finds the row at 24, so the long
                      // names are shown and a key awaited before the screen is cleared. The first
                      // match finds 25 and starts its page without a wait.
                      if (row > kLastListRow) {
                        if (row != kNoPageYet) {
                          show_long_names();
                          screen.PressToContinue();
                        }
                        screen.ClearScreen();
                        screen.PrintAt("Location(s) of " + std::string(search_text), 1, 18);
                        screen.SetAttribute(Attr::kHighlight);
                        screen.PrintAt("File Name     Volume         Bytes  Created   Directory", 2, 1);
                        row = kFirstListRow;
                      }
                      screen.PrintAt(line, row++, 1);
                      if (const std::optional<std::string_view> host_name = ctx.store.LongNameOf(index)) {
                        std::string pair = Cp437ToUtf8(ShortFileName(file)) + " = " + std::string(*host_name);
                        // The same file name in several directories can give an identical pair; it
                        // is listed once a page.
                        if (std::find(long_names.begin(), long_names.end(), pair) == long_names.end())
                          long_names.push_back(std::move(pair));
                      }
                    });
  // The last page has no following match to trigger its long names, so they are shown here.
  show_long_names();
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
