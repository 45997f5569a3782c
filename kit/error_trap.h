#pragma once
// The error trap of a program: the failing step's location number, and the error screen
// ("Error n at line m", "Disk Write-Protected") that ends in the program's menu.
#include <string>

#include "kit/screen.h"

namespace ox5 {

// The first line of the error screen: "Disk Write-Protected" for 70, else "Error n at line m"
// with each number in its sign position and followed by a blank ("Error  53  at line 12 ").
std::string ErrorLine(int number, int location);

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
