// OX5-READ's error screen: the error line at the middle of a cleared screen, the hint to
// ERR.MSG and the number's meaning (not for a write-protected disk), and a key wait that ends in the main menu.
#include <algorithm>

#include "read/read_program.h"

namespace ox5 {

void ErrorScreen(Screen& screen, int number, int location) {
  screen.ClearScreen();
  screen.PrintAt(ErrorLine(number, location), 12, 21);
  if (number != err::kWriteProtected) {
    screen.PrintAt("(See the file ERR.MSG for error message list.)", 13, 17);
    // What the number means, centred on a row of its own so that a long text fits.
    const std::string_view meaning = ErrorText(number);
    screen.PrintAt(meaning, 15, std::max(1, Screen::CentredColumn(meaning)));
  }
  try {
    screen.PressToContinue();
  } catch (const ReturnToMenu&) {
    // Esc leads to the menu too.
  }
}

void ReadProgram::ShowErrorScreen(const FileError& e) {
  ErrorScreen(screen_, e.number(), trap_.location());
}

}  // namespace ox5
