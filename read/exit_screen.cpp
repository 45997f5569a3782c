// The last screen of OX5-READ, after "Q" in the main menu.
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
  const std::string files = name + ".DTA and " + name + ".DT2";
  const RowText shown = FitOnRow(files, 34 - static_cast<int>(name.size()));
  screen_.PrintAt(shown.text, 13, shown.col);
  // The long names beside the catalog are backed up with it: a line of their own, under the
  // first file name.
  const bool long_names = LongNamesExist(ctx_.pc.dos, store_.catalog_file());
  if (long_names) {
    const std::string long_names_file = name + ".DTL (the long names)";
    const RowText dtl = FitOnRow(long_names_file, shown.col);
    screen_.PrintAt(dtl.text, 14, dtl.col);
  }
  // A read that filled the catalog in this run: where it stopped, once more.
  const RowText note = CentredOnRow(ctx_.catalog_full_note);
  screen_.PrintAt(note.text, 17, note.col);
  screen_.Locate(long_names ? 16 : 15, 1);
  screen_.ShowCursor(true);
  throw EndProgram{0};
}

}  // namespace ox5
