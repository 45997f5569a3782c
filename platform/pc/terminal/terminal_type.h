#pragma once
// The terminal type the front end draws with.
#include <string>

namespace ox5 {

// TERM when its description is installed; else xterm-256color, which most terminals without
// a description of their own speak, with a one-line notice on standard error. Throws
// std::runtime_error for a terminal that cannot place the cursor (TERM=dumb) or when neither
// description is installed.
std::string ChooseTerminalType();

}  // namespace ox5
