#pragma once
// The error trap every program shares: the location number of the step about to run, the
// "Error n at line m" line, and the exceptions that leave a screen or the program. Each
// program draws its own error screen from these.
#include <string>

#include "kit/row_text.h"

namespace ox5 {

// Abandon the current screen and go back to the start of the program's menu loop
// (Esc at a press-to-continue, after an error screen or a message).
struct ReturnToMenu {};

// Ends the program from anywhere below its main routine, which closes the catalog.
struct EndProgram {
  int status = 0;
};

// Ends the current run of a program with a line of its own (an input file missing or
// damaged); the program shows the message where its layout puts it.
struct RunFailed {
  std::string message;
};

// "Error n at line m", each number a signed number field: "Error  53  at line 12 ".
std::string ErrorAtLine(int number, int location);
// ErrorAtLine, but "Disk Write-Protected" for 70.
std::string ErrorLine(int number, int location);
// What an error number means, as every error screen shows it on a row of its own: ERR.MSG's
// first line for the number, centred (empty for a number ERR.MSG does not list).
RowText ErrorMeaningLine(int number);

class ErrorTrap {
 public:
  void InstallErrorTrap() { installed_ = true; }
  bool installed() const { return installed_; }
  // The location number of the step about to run; shown when it fails.
  void At(int location) { location_ = location; }
  int location() const { return location_; }

 private:
  bool installed_ = false;
  int location_ = 0;
};

}  // namespace ox5
