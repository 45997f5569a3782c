// OX5-SORT on its real terminal front end (a pseudo-terminal of 80 x 25): a sorted report of a
// 30,000-file catalog written to a text file, by file name and by file date, timed as the user
// waits (from the work drive's answer to "Ready to print", and from the last key to "DONE");
// against LC_ALL=C sort over the same 30,000 keys as text lines, in the same run. Prints the
// ratios and the program's peak resident memory. Goal: under 2x sort.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>

#include "bench/run_length.h"
#include "bench/terminal_folder.h"
#include "tests/support/bench_catalogs.h"
#include "tests/support/bench_tree.h"
#include "tests/support/cat_session.h"
#include "tests/support/pty_program.h"

namespace ox5 {
namespace {

constexpr int kFiles = 30'000;
const int kRounds = BenchRounds(5);

Options ReportOptions() {
  Options options;
  options[opt::kFieldsToPrint] = "1254";
  return options;
}

// One report through the terminal: the milliseconds the user waits for the sort and the report.
double Report(const TerminalBenchFolder& folder, char choice, long& peak_kib) {
  PtyProgram sort({BuiltProgram("ox5-sort").string()}, folder.Path("c"), folder.Environment());
  sort.Settle();
  auto type = [&](std::string_view keys) {
    for (char key : keys) {  // a field opens only after the one before: a key at a time
      sort.Send(std::string(1, key));
      sort.Settle();
    }
  };
  type(std::string(1, choice) + "\r\r\r\r");
  // The sort: from the work drive's answer to the question after it.
  double ms = sort.SendAndWaitFor("W", "Ready to print");
  sort.Settle();
  type("\r31W");
  type("OUT.TXT\r");
  // The report written: from the last key to "DONE".
  ms += sort.SendAndWaitFor("\r", "DONE");
  std::error_code ec;
  if (std::filesystem::file_size(folder.work() / "OUT.TXT", ec) < kFiles * 20u || ec)
    throw std::runtime_error("the report is not complete: " + sort.Seen());
  std::filesystem::remove(folder.work() / "OUT.TXT");
  sort.Send("\r");
  sort.Settle();
  sort.Send("Q");
  sort.WaitForExit();
  peak_kib = std::max(peak_kib, sort.peak_rss_kib());
  return ms;
}

double PlainSort(const TerminalBenchFolder& folder, const char* keys) {
  const std::string command =
      "LC_ALL=C sort -o '" + folder.Path("sorted.txt").string() + "' '" + folder.Path(keys).string() + "'";
  return Milliseconds([&] {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("sort failed");
  });
}

}  // namespace
}  // namespace ox5

int main() {
  using namespace ox5;
  try {
    TerminalBenchFolder folder(ReportOptions());
    WriteCatalog(folder.Path("c"), "OX5-FILE", SortBenchCatalog(folder.Path("")).Bytes());
    long peak_kib = 0;
    for (const auto& [label, choice, keys] :
         {std::tuple{"by name", '1', "names.txt"}, std::tuple{"by date", '5', "dates.txt"}}) {
      double ours = 1e300, plain = 1e300;
      for (int round = 0; round < kRounds; ++round) {  // in turn, so that both see the same load
        ours = std::min(ours, Report(folder, choice, peak_kib));
        plain = std::min(plain, PlainSort(folder, keys));
      }
      std::printf("sorted report %s in a terminal: %.1f ms against LC_ALL=C sort %.1f ms: %.2fx (goal: under 2)\n",
                  label, ours, plain, ours / plain);
    }
    std::printf("OX5-SORT peak memory: %.1f MiB (goal: under 16)\n", static_cast<double>(peak_kib) / 1024.0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_terminal_sort_report: %s\n", e.what());
    return 1;
  }
  return 0;
}
