// The main screen of the entry editor: its fixed rows, the entry rows 14 to 17, and the status
// row 25.
#include <algorithm>
#include <string>

#include "cat/cat_program.h"
#include "cat/entry_text.h"

namespace ox5 {

namespace {
// Also the bound for the title on row 25, which starts no further left than column 29.
constexpr int kFreeSpaceWidth = 28;  // "nnnnnnnk free on disk." and its blanks
constexpr int kLongNameRow = 15;     // under the entry line

// One text for each row from 20 to 23; row 24 stays free for the function-key labels.
constexpr std::string_view kCommandRows[] = {
    "Hold  [|Alt|]  and press key indicated for one of the following functions:",
    "  find |B|lank.   |C|ategories, edit.    re|N|ame file/disk.   |S|kip disk.    |Q|uit.",
    "  find |D|isk.    |K|ill entry.        get |P|rior record.     |V|iew file.",
    "  find |F|ile.    |M|anual entry.          |R|epeat last.      |Fkey| memory.",
};

// Draws the line under the headings in five pieces with gaps between them. The columns count from
// 1, so {42, 39} fills columns 42 to 80.
std::string Ruler() {
  std::string line(80, ' ');
  const struct { int col, len; } runs[] = {{1, 12}, {16, 4}, {22, 8}, {32, 8}, {42, 39}};
  for (const auto& run : runs) {
    line.replace(static_cast<std::size_t>(run.col - 1), static_cast<std::size_t>(run.len),
                 static_cast<std::size_t>(run.len), '\xC4');
  }
  return line.substr(0, 80);
}
}  // namespace

void CatProgram::PrintMessage(std::string_view text, int row, int col) {
  // Nothing is printed for an empty text, and the highlight must not stay for the next print.
  if (text.empty()) return;
  screen_.SetAttribute(Attr::kHighlight);
  screen_.PrintAt(text, row, col);
}

// Clearing must come first, since the steps after it print only their own cells. The entry itself
// is not drawn here but by ShowEntry.
void CatProgram::DrawMainScreen() {
  screen_.ClearScreen();
  DrawCategoryGrid();
  screen_.PrintMarked("(Enter # or |first letters| above for category or input a new category.)", 10, 4);
  if (blank_only_) PrintMessage("Displaying blank entries only", 11, 25);
  PrintMessage("    Name       Type    Size      Date               Diskname:\\Path", 12, 1);
  screen_.PrintAt(Ruler(), 13, 1);
  // The label and 70 blanks make 79 highlighted columns, which prepares the field from column 11
  // on; row 17 is done the same way.
  PrintMessage("Category:" + std::string(70, ' '), 16, 1);
  PrintMessage("Descrip.:" + std::string(70, ' '), 17, 1);
  screen_.PrintMarked("Use |PgUp| and |PgDn| to scroll entries.", 18, 22);
  int row = 20;
  for (std::string_view text : kCommandRows) screen_.PrintMarked(text, row++, 1);
  // Six letters cover exactly the "  find" at the start of row 21, so that the row offers to
  // cancel the blank-entry search while it is on.
  if (blank_only_) screen_.PrintAt("cancel", 21, 1);
  DrawFunctionKeyLabels();
  DrawStatusRow();
}

// Padded to the full width so that a shorter text wipes out the one before it.
void CatProgram::DrawFreeSpace() {
  const std::string text = free_measured_ ? FreeSpaceText(free_estimate_) : UnmeasuredFreeSpaceText();
  screen_.PrintAt(PadRight(text, static_cast<std::size_t>(kFreeSpaceWidth)), 25, 1);
}

void CatProgram::DrawStatusRow() {
  DrawFreeSpace();
  // A title of 16 characters starts at column 38 - 8 = 30; one of 20 would start at 28 and is
  // moved to 29, clear of the free-space text.
  const std::string title = "Catalog - " + options_[opt::kDataDrive] + options_[opt::kCatalogName];
  // Centred, but right of the free-space text for a long catalog name.
  PrintMessage(title, 25, std::max(kFreeSpaceWidth + 1, 38 - static_cast<int>(title.size()) / 2));
  screen_.ResetLockIndicator();
}

// Draws what is already loaded and reads no entry itself: the caller must have read record
// current_ into the store and built disk_text_ and path_text_.
void CatProgram::ShowEntry() {
  screen_.SetAttribute(Attr::kReverse);
  screen_.PrintAt(std::string(79, ' '), 14, 1);
  if (current_ == 0) {
    screen_.PrintAt(PadRight("This is the header record for the catalog.", 80), 14, 1);
  } else {
    screen_.PrintAt(EntryLine(store_.record()), 14, 1);
    // Starts right after the 41 columns of EntryLine and fills columns 42 to 79.
    screen_.PrintAt(PadRight(disk_text_ + path_text_, 38), 14, 42);
  }
  // The header record is not looked up. It passes an empty text on, like an entry without a long
  // name.
  const std::optional<std::string_view> long_name = current_ == 0 ? std::nullopt : store_.LongNameOf(current_);
  screen_.ShowHostName(kLongNameRow, "Long name: ", long_name ? std::string(*long_name) : std::string());
  // The padding overwrites what a longer category of the entry before has left; the description
  // below is padded for the same reason.
  screen_.PrintAt(PadRight(stored_category_, CategoryList::kWidth), 16, 11);
  screen_.PrintAt(PadRight(stored_description_, static_cast<std::size_t>(width_)), 17, 11);
}

}  // namespace ox5
