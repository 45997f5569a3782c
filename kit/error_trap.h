#pragma once
// The error trap of a program: the failing step's location number, and the error screen
// ("Error n at line m", "Disk Write-Protected") that ends in the program's menu.
#include "kit/screen.h"

namespace ox5 {

// Ends the program from anywhere below its main routine, which closes the catalog.
struct EndProgram {
  int status = 0;
};

class ErrorTrap {
 public:
  void InstallErrorTrap() { installed_ = true; }
  bool installed() const { return installed_; }
  // The location number of the step about to run; shown when it fails.
  void At(int location) { location_ = location; }
  int location() const { return location_; }

  // Shows the error screen for number at location and waits (Esc or any key); the caller then
  // continues at the start of its menu loop.
  void ErrorScreen(Screen& screen, int number, int location);

 private:
  bool installed_ = false;
  int location_ = 0;
};

}  // namespace ox5
