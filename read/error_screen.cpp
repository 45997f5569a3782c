// OX5-READ's error screen: the error line at the middle of a cleared screen, the hint to
// ERR.MSG and the number's meaning (not for a write-protected disk), and a key wait that ends in the main menu.
#include "read/read_program.h"

namespace ox5 {

void ErrorScreen(Screen& screen, int number, int location, std::string_view note) {
  screen.ClearScreen();
  screen.PrintAt(ErrorLine(number, location), 12, 21);
  if (number != err::kWriteProtected) {
    screen.PrintAt("(See the file ERR.MSG for error message list.)", 13, 17);
    const RowText meaning = ErrorMeaningLine(number);
    screen.PrintAt(meaning.text, 15, meaning.col);
  }
  if (!note.empty()) {
    const RowText shown = CentredOnRow(note);
    screen.PrintAt(shown.text, 17, shown.col);
  }
  try {
    screen.PressToContinue();
  } catch (const ReturnToMenu&) {
    // Esc leads to the menu too.
  }
}

void ReadProgram::ShowErrorScreen(const FileError& e) {
  // A read that filled the catalog says where it stopped.
  ErrorScreen(screen_, e.number(), trap_.location(),
              e.number() == err::kCatalogFull ? std::string_view(ctx_.catalog_full_note) : "");
}

}  // namespace ox5
