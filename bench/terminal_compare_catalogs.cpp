// OX5-SORT's comparison of two catalogs (menu choice 7) on its real terminal front end (a
// pseudo-terminal of 80 x 25): 30,000 files against 9,000 (three of the first's ten disks a
// while later), the report written to a text file, timed as the user waits (from each key of
// the dialog to the last of what it draws, summed); against comm over the two catalogs' name
// lists already sorted, and against sorting both lists and comm together, in the same run.
// Prints the ratios and the program's peak resident memory. Goal: under 1.5x sort + comm.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "bench/run_length.h"
#include "bench/terminal_folder.h"
#include "tests/support/bench_catalogs.h"
#include "tests/support/bench_tree.h"
#include "tests/support/cat_session.h"
#include "tests/support/pty_program.h"

namespace ox5 {
namespace {

const int kRounds = BenchRounds(5);

double Compare(const TerminalBenchFolder& folder, long& peak_kib) {
  PtyProgram sort({BuiltProgram("ox5-sort").string()}, folder.Path("c"), folder.Environment());
  sort.Settle();
  double ms = 0;
  for (const char* keys : {"7", "OX5-FILE\r", "SECOND\r", "N", "W", "3", "W", "OUT.TXT\r", "\r"})
    ms += sort.SendAndSettle(keys);
  std::error_code ec;
  if (std::filesystem::file_size(folder.work() / "OUT.TXT", ec) < 1000 || ec)
    throw std::runtime_error("the comparison wrote no report: " + sort.Seen());
  std::filesystem::remove(folder.work() / "OUT.TXT");
  sort.Send("\r");
  sort.Settle();
  sort.Send("Q");
  sort.WaitForExit();
  peak_kib = std::max(peak_kib, sort.peak_rss_kib());
  return ms;
}

double Shell(const std::string& command) {
  return Milliseconds([&] {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
  });
}

}  // namespace
}  // namespace ox5

int main() {
  using namespace ox5;
  try {
    TerminalBenchFolder folder;
    const CompareBenchCatalogs two = MakeCompareBenchCatalogs(10, 3, folder.Path(""));
    WriteCatalog(folder.Path("c"), "OX5-FILE", two.first.Bytes());
    WriteCatalog(folder.Path("c"), "SECOND", two.second.Bytes());
    auto path = [&](const char* name) { return "'" + folder.Path(name).string() + "'"; };
    const std::string comm =
        "LC_ALL=C comm " + path("first.sorted") + " " + path("second.sorted") + " > " + path("comm.txt");
    const std::string sort_comm = "LC_ALL=C sort -o " + path("a.txt") + " " + path("first.txt") +
                                  " && LC_ALL=C sort -o " + path("b.txt") + " " + path("second.txt") +
                                  " && LC_ALL=C comm " + path("a.txt") + " " + path("b.txt") + " > " + path("comm.txt");
    double ours = 1e300, comm_ms = 1e300, sort_comm_ms = 1e300;
    long peak_kib = 0;
    for (int round = 0; round < kRounds; ++round) {  // in turn, so that all see the same load
      ours = std::min(ours, Compare(folder, peak_kib));
      comm_ms = std::min(comm_ms, Shell(comm));
      sort_comm_ms = std::min(sort_comm_ms, Shell(sort_comm));
    }
    std::printf(
        "comparison of 30,000 files against 9,000 in a terminal: %.1f ms; against comm of the "
        "sorted lists %.1f ms: %.2fx; against sort of both + comm %.1f ms: %.2fx (goal: under "
        "1.5); peak memory %.1f MiB\n",
        ours, comm_ms, ours / comm_ms, sort_comm_ms, ours / sort_comm_ms, static_cast<double>(peak_kib) / 1024.0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_terminal_compare_catalogs: %s\n", e.what());
    return 1;
  }
  return 0;
}
