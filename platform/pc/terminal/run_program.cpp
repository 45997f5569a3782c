/*
 * Answers a lone --help or --version directly, and otherwise loads the drive map and runs the
 * given program on a Pc tied to a terminal console. How the program leaves decides the rest: a
 * normal return gives its own status, while exceptions carry a program start, an ending signal or
 * a failure. A requested start is only noted inside the try block and carried out after the
 * console and the Pc are destroyed.
 */
#include "platform/pc/terminal/run_program.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/pc/terminal/terminal_console.h"

namespace ox5 {

namespace {

constexpr std::string_view kSystemName = "ORBINEX 5";

// The folder of the running program, where its sibling programs are installed.
std::string ProgramFolder(const char* argv0) {
  std::error_code ec;
  // The link gives the real binary even when the shell found it through PATH; the fallback
  // resolves a bare argv0 against the current folder.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path().string();
}

// ERR.MSG: beside the program in a build, in share/orbinex5 of the prefix once installed.
std::string ErrMsgPath(const char* argv0) {
  const std::filesystem::path folder = ProgramFolder(argv0);
  std::error_code ec;
  if (std::filesystem::exists(folder / "ERR.MSG", ec)) return (folder / "ERR.MSG").string();
  // For /usr/bin/ox5-cat this gives /usr/share/orbinex5/ERR.MSG, returned without checking that it
  // exists.
  return (folder.parent_path() / "share" / "orbinex5" / "ERR.MSG").string();
}

void PrintUsage(std::ostream& out, const ProgramInfo& info, const char* argv0) {
  out << "Usage: " << info.name << " [--help | --version]\n" << info.purpose << "\n";
  if (!info.details.empty()) out << "\n" << info.details << "\n";
  out << "\nDrive letters and the printer are set in " << DriveMap::FilePath()
      << "\n(C: is the current folder unless that file maps it).\n"
      << "Error numbers are explained in " << ErrMsgPath(argv0) << ".\n";
}

}  // namespace

int RunWithTerminal(int argc, char** argv, const ProgramInfo& info, const std::function<int(Pc&)>& program) {
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      PrintUsage(std::cout, info, argv[0]);
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      std::cout << info.name << " (" << kSystemName << ") " << OX5_VERSION << "\n";
      return 0;
    }
    if (argc > 2) {
      std::cerr << info.name << ": too many arguments\n";
    } else {
      std::cerr << info.name << ": unknown argument \"" << arg << "\"\n";
    }
    PrintUsage(std::cerr, info, argv[0]);
    return 2;
  }

  TreatFileSizeLimitAsDiskFull();
  DriveMap drives;
  try {
    drives = DriveMap::Load();
  } catch (const std::exception& e) {  // a bad line in the drives file, or no working folder
    std::cerr << info.name << ": " << e.what() << "\n";
    return 1;
  }

  std::optional<ProgramStart> next;
  int status = 0;
  try {
    // Declared before pc, which keeps a reference to it, so it is destroyed after pc. Without a
    // terminal its constructor throws, and the outer handler returns 1.
    TerminalConsole console;
    Pc pc(console, drives, ProgramFolder(argv[0]));
    // The terminal is given back while the program's screen still exists: the front end's
    // drawing thread reads it until then.
    try {
      status = program(pc);
      // Must come before the messages below, which would otherwise land on the curses screen.
      console.Restore(&pc.video);
      if (!pc.exit_message().empty()) std::cerr << info.name << ": " << pc.exit_message() << "\n";
      if (!pc.dos.drives_note().empty()) {
        std::cerr << info.name
                  << ": the drives file was changed but not taken, the drives were as before: " << pc.dos.drives_note()
                  << "\n";
      }
    } catch (const ProgramStart& start) {
      next = start;
      console.Restore(nullptr);
    } catch (const Terminated&) {
      console.Restore(nullptr);
      // The shell's convention for a death by signal: SIGTERM, 15, gives 143.
      status = 128 + console.signal_number();
    } catch (...) {
      // The console's destructor calls Restore again, which then returns at once.
      console.Restore(nullptr);
      throw;
    }
  } catch (const std::exception& e) {
    std::cerr << info.name << ": " << e.what() << "\n";
    return 1;
  } catch (...) {
    std::cerr << info.name << ": ended by an unexpected failure\n";
    return 1;
  }
  if (!next) return status;

  // execv discards whatever is still buffered in this process.
  std::cout.flush();
  const std::string& path = next->host_path;
  // The path is the sole argument, so a sibling started this way skips the option handling above.
  char* const args[] = {const_cast<char*>(path.c_str()), nullptr};
  execv(path.c_str(), args);
  std::cerr << info.name << ": cannot start " << path << ": " << std::strerror(errno) << "\n";
  return 1;
}

}  // namespace ox5
