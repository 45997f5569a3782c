// ox5-add [options] CATALOG[.DTA] SOURCE...; kAddUsage in arguments.cpp gives the whole
// command line.
#include <iostream>

#include "platform/pc/error_stream.h"
#include "tools/add/add_tool.h"

// Hands the parsed request to RunAdd and returns its result as the exit status. A wrong command
// line puts the error and usage on the error stream and returns 2; help and version go to standard
// output.
int main(int argc, char** argv) {
  std::string error;
  const auto request = ox5::ParseAddArguments(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!request) {
    std::cerr << "ox5-add: " << error << "\n" << ox5::kAddUsage;
    return 2;
  }
  if (request->mode == ox5::AddRequest::Mode::kHelp) {
    std::cout << ox5::kAddUsage;
    return 0;
  }
  if (request->mode == ox5::AddRequest::Mode::kVersion) {
    std::cout << "ox5-add (ORBINEX 5) " OX5_VERSION "\n";
    return 0;
  }
  return ox5::RunAdd(*request, std::cout, std::cerr, ox5::ErrorStreamColumns());
}
