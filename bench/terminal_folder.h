#pragma once
// The folder an end-to-end benchmark runs a program in: a home, a configuration folder with
// the drives file, drive C: (folder c, the program's current folder, with the default options
// file) and the work drive W: (a folder in /dev/shm where there is one, as the sort program
// recommends a RAM disk to its user).
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "catalog/options.h"
#include "platform/dos/dos.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {

class TerminalBenchFolder {
 public:
  explicit TerminalBenchFolder(Options options = {}) {
    for (const char* folder : {"home", "config/orbinex", "c", "w"}) tree_.Dir(folder);
    work_ = tree_.Path("w");
    if (std::filesystem::is_directory("/dev/shm")) {
      work_ = "/dev/shm/ox5-terminal-bench-" + std::to_string(std::random_device{}());
      std::filesystem::create_directory(work_);
    }
    std::ofstream(tree_.Path("config/orbinex/drives")) << "W: " << work_.string() << "\n";
    Dos dos(tree_.Drives({{'C', "c"}}));
    SaveOptions(dos, options);
  }
  ~TerminalBenchFolder() {
    std::error_code ignored;
    if (work_ != tree_.Path("w")) std::filesystem::remove_all(work_, ignored);
  }
  TerminalBenchFolder(const TerminalBenchFolder&) = delete;
  TerminalBenchFolder& operator=(const TerminalBenchFolder&) = delete;

  // Another drive in the drives file.
  void Map(char letter, const std::filesystem::path& folder) const {
    std::ofstream(tree_.Path("config/orbinex/drives"), std::ios::app) << letter << ": " << folder.string() << "\n";
  }
  std::filesystem::path Path(std::string_view relative) const { return tree_.Path(relative); }
  const std::filesystem::path& work() const { return work_; }
  // The settings a program started there is given: its home and configuration folder.
  std::vector<std::string> Environment() const {
    return {"HOME=" + tree_.Path("home").string(), "XDG_CONFIG_HOME=" + tree_.Path("config").string()};
  }

 private:
  FixtureTree tree_;
  std::filesystem::path work_;
};

}  // namespace ox5
