/*
 * Runs a function in a forked child that can be stopped at a chosen write point, and reads a
 * folder's files whole to compare what was left.
 */
#include "tests/support/write_points.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "catalog/catalog_writer.h"

namespace ox5::testing {

namespace {
// Must differ from 0 and 1, the child's statuses for a return and a throw.
constexpr int kEndedStatus = 77;
}

PointRun RunEndedAtWritePoint(const std::function<void()>& run, int point) {
  // Output still buffered at the fork would be copied into the child and could appear twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // Set after the fork, so the parent's hook stays as it was.
    CatalogWriter::write_point_hook = [point](int reached) {
      if (reached == point) _exit(kEndedStatus);
    };
    try {
      run();
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  // A child killed by a signal has no exit status and counts as failed.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return PointRun::kFailed;
  if (WEXITSTATUS(status) == kEndedStatus) return PointRun::kEnded;
  return WEXITSTATUS(status) == 0 ? PointRun::kFinished : PointRun::kFailed;
}

FolderFiles ReadFolder(const std::filesystem::path& folder) {
  FolderFiles files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return files;
}

}  // namespace ox5::testing
