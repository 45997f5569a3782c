// The last screen of OX5-READ, after "Q" in the main menu.
#include <algorithm>
#include <string>

#include "read/read_program.h"

namespace ox5 {

namespace {
constexpr int kCloseLocation = 190;
}

void ReadProgram::ExitScreen() {
  trap_.At(kCloseLocation);
  try {
    store_.CloseCatalog();
  } catch (const FileError& e) {
    // The catalog stays as of its last commit (the next open applies what its journal holds):
    // the failure is shown once and the program still ends.
    ShowErrorScreen(e);
    screen_.ClearScreen();
    throw EndProgram{1};
  }
  screen_.ClearScreen();
  const std::string name = ctx_.catalog_name();
  screen_.PrintAt("Remember to back up your files:", 12, 25);
  // A name longer than the options file should hold starts at the left edge, not off screen.
  screen_.PrintAt(name + ".DTA and " + name + ".DT2", 13,
                  std::max(1, 34 - static_cast<int>(name.size())));
  // A read that filled the catalog in this run: where it stopped, once more.
  const std::string& note = ctx_.catalog_full_note;
  if (!note.empty()) screen_.PrintAt(note.substr(0, kScreenCols), 17, std::max(1, Screen::CentredColumn(note)));
  screen_.Locate(15, 1);
  screen_.ShowCursor(true);
  throw EndProgram{0};
}

}  // namespace ox5
