// OX5-CAT on its real terminal front end (a pseudo-terminal of 80 x 25): 31,000 PgDn typed
// ahead at once, from the first byte sent to "LAST RECORD" on the terminal. What the user
// waits for when holding PgDn down through a whole catalog; goal: 32,500 keys under 0.25 s.
// Also prints the program's peak resident memory (goal: under 16 MiB).
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "bench/run_length.h"
#include "bench/terminal_folder.h"
#include "tests/support/cat_session.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/pty_program.h"

namespace ox5 {
namespace {

constexpr int kPaths = 1000;  // the root and 999 directories in it
constexpr int kFilesPerPath = 30;
constexpr int kEntries = 1 + (kPaths - 1) + kPaths * kFilesPerPath;  // the disk, paths, files
const int kRounds = BenchRounds(5);
constexpr std::string_view kPgDn = "\x1b[6~";

CatalogBuilder PagingCatalog() {
  CatalogBuilder b;
  b.Describe(0, "Header", "BENCH catalog header record.");
  const int disk = b.AddDisk("BENCH");
  for (int p = 0; p < kPaths; ++p) {
    const int path = b.AddPath(disk, p == 0 ? "" : "DIR" + std::to_string(p), p == 0 ? 0 : 1);
    for (int f = 0; f < kFilesPerPath; ++f) b.AddFile(path, "FILE" + std::to_string(f), "DAT", 1000.0 * f, 3000 + f);
  }
  return b;
}

// One round: OX5-CAT started on the catalog, every entry paged through; the milliseconds
// from the first PgDn sent to the last record shown, and the peak memory.
double PageThrough(const TerminalBenchFolder& folder, long& peak_kib) {
  PtyProgram cat({BuiltProgram("ox5-cat").string()}, folder.Path("c"), folder.Environment());
  cat.WaitFor("BENCH");
  std::string keys;
  for (int i = 0; i <= kEntries; ++i) keys += kPgDn;  // one more than the entries: the end
  const double ms = cat.SendAndWaitFor(keys, "LAST RECORD");
  cat.Send("\x1b");
  cat.WaitFor("Change Cat.");
  cat.Send("3");
  cat.WaitForExit();
  peak_kib = std::max(peak_kib, cat.peak_rss_kib());
  return ms;
}

}  // namespace
}  // namespace ox5

int main() {
  using namespace ox5;
  try {
    TerminalBenchFolder folder;
    WriteCatalog(folder.Path("c"), "OX5-FILE", PagingCatalog().Bytes());
    double fastest = 1e300;
    long peak_kib = 0;
    for (int round = 0; round < kRounds; ++round) fastest = std::min(fastest, PageThrough(folder, peak_kib));
    std::printf(
        "OX5-CAT in a terminal, %d PgDn typed ahead: %.0f ms (%.1f microseconds a key; "
        "goal: 32,500 keys under 250 ms, %.0f ms at this rate); peak memory %.1f MiB\n",
        kEntries + 1, fastest, fastest * 1000 / (kEntries + 1), fastest * 32500 / (kEntries + 1),
        static_cast<double>(peak_kib) / 1024.0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_terminal_cat_paging: %s\n", e.what());
    return 1;
  }
  return 0;
}
