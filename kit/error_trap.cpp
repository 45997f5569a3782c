#include "kit/error_trap.h"

#include <algorithm>
#include <string>

#include "platform/errors.h"

namespace ox5 {

namespace {
// A number as the error screen prints it: the sign position, the digits, a blank.
std::string Field(int number) { return NumberText(number) + " "; }
}  // namespace

std::string ErrorLine(int number, int location) {
  if (number == err::kWriteProtected) return "Disk Write-Protected";
  return "Error " + Field(number) + " at line" + Field(location);
}

void ErrorTrap::ErrorScreen(Screen& screen, int number, int location) {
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

}  // namespace ox5
