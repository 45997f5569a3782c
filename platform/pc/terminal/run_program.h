#pragma once
// The main routine every program and tool of the system shares: the command line, the
// drives file, the terminal, and starting a sibling program in place of this one.
#include <functional>
#include <string_view>

#include "platform/pc/pc.h"

namespace ox5 {

struct ProgramInfo {
  std::string_view name;     // "ox5-read"
  std::string_view purpose;  // one line for --help
  std::string_view details;  // more lines for --help; may be empty
};

// Runs program on the terminal and returns the exit status for main().
// --help and --version print to standard output (status 0); any other argument prints the
// usage to standard error (status 2). A bad drives file is reported before the screen is
// taken over (status 1). The terminal is given back on every way out; when the program asks
// for a sibling (ProgramStart), the sibling replaces this process.
int RunWithTerminal(int argc, char** argv, const ProgramInfo& info, const std::function<int(Pc&)>& program);

}  // namespace ox5
