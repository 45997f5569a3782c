// ox5-find PATTERN [CATALOG.DTA ...] and ox5-find --duplicates [CATALOG.DTA ...]; kFindUsage
// in arguments.cpp gives the whole command line.
#include <exception>
#include <filesystem>
#include <iostream>

#include "platform/drives.h"
#include "tools/find/find_tool.h"

int main(int argc, char** argv) {
  std::string error;
  const auto request = ox5::ParseFindArguments(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!request) {
    std::cerr << "ox5-find: " << error << "\n" << ox5::kFindUsage;
    return 2;
  }
  if (request->mode == ox5::FindRequest::Mode::kHelp) {
    std::cout << ox5::kFindUsage;
    return 0;
  }
  if (request->mode == ox5::FindRequest::Mode::kVersion) {
    std::cout << "ox5-find (ORBINEX 5) " OX5_VERSION "\n";
    return 0;
  }
  try {
    // The drives file matters only when the catalogs come from the data drive.
    ox5::Dos dos(request->catalogs.empty() ? ox5::DriveMap::Load()
                                           : ox5::DriveMap::Default(std::filesystem::current_path().string()));
    return ox5::RunFind(*request, dos, std::cout, std::cerr);
  } catch (const std::exception& e) {  // a bad drives file, no options file
    std::cerr << "ox5-find: " << e.what() << "\n";
    return 2;
  }
}
