// ox5-find PATTERN [CATALOG.DTA ...] and ox5-find --duplicates [CATALOG.DTA ...]; kFindUsage
// in arguments.cpp gives the whole command line.
#include <malloc.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

#include "platform/dos/drives.h"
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
  if (request->mode == ox5::FindRequest::Mode::kFind) {
    // Each catalog's buffers (its files, its long names, its tree) are freed before the next is
    // read: kept in the heap rather than handed back to the system, they are reused as they are,
    // without the system zeroing fresh pages for every catalog. (The duplicates keep growing
    // their entries instead, which the system's own placement suits better.)
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
  }
  std::vector<std::string> looked_in;
  try {
    // The drives file matters only when the catalogs come from the data drive.
    const std::string cwd = std::filesystem::current_path().string();
    ox5::DriveMap drives = ox5::DriveMap::Default(cwd);
    if (request->catalogs.empty()) {
      const char* home = std::getenv("HOME");
      ox5::FindDrives found = ox5::ChooseFindDrives(ox5::DriveMap::Load(), cwd, home ? home : "");
      drives = std::move(found.map);
      looked_in = std::move(found.looked_in);
    }
    ox5::Dos dos(std::move(drives));
    return ox5::RunFind(*request, dos, std::cout, std::cerr);
  } catch (const ox5::FileError& e) {  // the options file that names the data drive
    std::string message = e.what();
    if (!looked_in.empty()) {
      // Not there, or the folder itself is missing: where it was looked for, and what to do.
      const int n = e.number();
      const bool missing = n == ox5::err::kFileNotFound || n == ox5::err::kPathNotFound || n == ox5::err::kNotReady;
      message = missing ? ox5::NoOptionsFileMessage(looked_in) : message + " (drive C: is " + looked_in.back() + ")";
    }
    std::cerr << "ox5-find: " << message << "\n";
    return 2;
  } catch (const std::exception& e) {  // a bad drives file
    std::cerr << "ox5-find: " << e.what() << "\n";
    return 2;
  }
}
