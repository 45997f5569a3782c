// Listing the directory table in two columns of 20 rows, page by page, with the pause prompt
// between pages while the pause flag is on.
#include "read/disk_reader.h"

namespace ox5 {

void DiskReader::Heading() {
  // A deep path is cut at column 80 rather than run on into the table.
  const std::string heading =
      std::string(update_mode_ ? "Updating" : "Reading") + " Disk: " + disk_name_ + "  Path: " + heading_path_;
  screen_.PrintAt(CutAtRowEnd(heading, 1), 1, 1);
}

void DiskReader::ShowTable() {
  screen_.ClearScreen();
  Heading();
  list_row_ = 2;
  list_col_ = 1;
  if (lines_.size() < table_.size()) lines_.resize(table_.size());
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const DirectoryEntry& entry = table_[i];
    ShowLine(ListingLine(lines_[i], entry.name(), entry.date_key(), entry.size()));
    screen_.PrintAt(EntryMarker(entry.attribute()), list_row_, list_col_ + 35);
  }
}

void DiskReader::ShowLine(std::string_view line) {
  if (++list_row_ > 22) {
    list_row_ = 3;
    if (list_col_ == 1) {
      list_col_ = 41;
    } else {
      PollKeyboard();
      if (pause_) PausePrompt();
      screen_.ClearScreen();
      Heading();
      list_col_ = 1;
    }
  }
  screen_.PrintAt(line, list_row_, list_col_);
}

void DiskReader::PollKeyboard() {
  if (ctx_.pc.KeyWaiting()) {
    ctx_.pc.ReadKey();
    pause_ = true;
  }
}

void DiskReader::PausePrompt() {
  screen_.ClearPromptRow();
  screen_.PrintMarked("  Press|" + std::string(kEnterSymbol) + "|to continue, |Q| to quit asking.   ", 25, 17);
  screen_.Locate(25, 61);
  const EditResult answer = screen_.AskKey();
  screen_.ClearPromptRow();
  if (answer.text == "Q") pause_ = false;
}

}  // namespace ox5
