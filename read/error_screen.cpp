// OX5-READ's error screen: the error line at the middle of a cleared screen, the hint to
// ERR.MSG and the number's meaning (not for a write-protected disk), and a key wait that ends in the main menu.
#include <algorithm>

#include "read/read_program.h"

namespace ox5 {

void ErrorScreen(Screen& screen, int number, int location, std::string_view note) {
  screen.ClearScreen();
  screen.PrintAt(ErrorLine(number, location), 12, 21);
  if (number != err::kWriteProtected) {
    screen.PrintAt("(See the file ERR.MSG for error message list.)", 13, 17);
    // What the number means, centred on a row of its own so that a long text fits.
    const std::string_view meaning = ErrorText(number);
    screen.PrintAt(meaning, 15, std::max(1, Screen::CentredColumn(meaning)));
  }
  if (!note.empty()) {
    const std::string_view shown = note.substr(0, kScreenCols);
    screen.PrintAt(shown, 17, std::max(1, Screen::CentredColumn(shown)));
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
