// OX5-SORT's comparison of two catalogs (menu choice 7) on its real terminal front end (a
// pseudo-terminal of 80 x 25): 30,000 files against 10,000, the report written to a text file,
// timed as the user waits (from each key of the dialog to the last of what it draws, summed);
// against comm over the two catalogs' name lists already sorted, and against sorting both
// lists and comm together, in the same run. The work drive is a folder in /dev/shm where there
// is one. Prints the ratios and the program's peak resident memory. Goal: under 1.5x sort +
// comm.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "catalog/options.h"
#include "platform/dos.h"
#include "tests/support/bench_tree.h"
#include "tests/support/cat_session.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/pty_program.h"

namespace ox5 {
namespace {

constexpr int kFirstFiles = 30'000;
constexpr int kSecondFiles = 10'000;
constexpr int kDisks = 10;
constexpr int kRounds = 5;

void WriteLines(const std::filesystem::path& file, std::vector<std::string> lines, bool sorted) {
  if (sorted) std::sort(lines.begin(), lines.end());
  std::ofstream out(file);
  for (const std::string& line : lines) out << line << "\n";
}

// The first catalog on C: as OX5-FILE, the second as SECOND: a third of the first's disks a
// while later (one file in ten changed, one in twenty gone and as many new ones).
void MakeCatalogs(FixtureTree& tree) {
  std::mt19937 random(30000);
  CatalogBuilder first, second;
  std::vector<std::string> first_names, second_names;
  for (int d = 0; d < kDisks; ++d) {
    const std::string disk = "DISK" + std::to_string(d);
    const bool in_second = d < kDisks * kSecondFiles / kFirstFiles;
    const int root1 = first.AddPath(first.AddDisk(disk), "", 0);
    const int root2 = in_second ? second.AddPath(second.AddDisk(disk), "", 0) : 0;
    for (int f = 0; f < kFirstFiles / kDisks; ++f) {
      char name[16];
      std::snprintf(name, sizeof name, "F%07u", static_cast<unsigned>(random() % 10'000'000));
      const double size = static_cast<double>(random() % 100'000);
      const int date = DateKey(80 + static_cast<int>(random() % 88), 1 + static_cast<int>(random() % 12), 1);
      const auto fate = random() % 20;
      first.AddFile(root1, name, "DAT", size, date);
      first_names.push_back(std::string(name) + " DAT");
      if (!in_second) continue;
      if (fate == 0) std::snprintf(name, sizeof name, "G%07u", static_cast<unsigned>(random() % 10'000'000));
      second.AddFile(root2, name, "DAT", fate < 3 ? size + 1 : size, date);
      second_names.push_back(std::string(name) + " DAT");
    }
  }
  Dos dos(tree.Drives({{'C', "c"}}));
  Options options;
  SaveOptions(dos, options);
  WriteCatalog(tree.Path("c"), "OX5-FILE", first.Bytes());
  WriteCatalog(tree.Path("c"), "SECOND", second.Bytes());
  WriteLines(tree.Path("first.txt"), first_names, false);
  WriteLines(tree.Path("second.txt"), second_names, false);
  WriteLines(tree.Path("first.sorted"), first_names, true);
  WriteLines(tree.Path("second.sorted"), second_names, true);
}

double Compare(const FixtureTree& tree, const std::filesystem::path& work, long& peak_kib) {
  PtyProgram sort({BuiltProgram("ox5-sort").string()}, tree.Path("c"),
                  {"HOME=" + tree.Path("home").string(), "XDG_CONFIG_HOME=" + tree.Path("config").string()});
  sort.Settle();
  double ms = 0;
  for (const char* keys : {"7", "OX5-FILE\r", "SECOND\r", "N", "W", "3", "W", "OUT.TXT\r", "\r"})
    ms += sort.SendAndSettle(keys);
  std::error_code ec;
  if (std::filesystem::file_size(work / "OUT.TXT", ec) < 1000 || ec)
    throw std::runtime_error("the comparison wrote no report: " + sort.Seen());
  std::filesystem::remove(work / "OUT.TXT");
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
    FixtureTree tree;
    for (const char* folder : {"home", "config/orbinex", "c", "w"}) tree.Dir(folder);
    std::filesystem::path work = tree.Path("w");
    if (std::filesystem::is_directory("/dev/shm")) {
      work = "/dev/shm/ox5-terminal-compare-" + std::to_string(std::random_device{}());
      std::filesystem::create_directory(work);
    }
    std::ofstream(tree.Path("config/orbinex/drives")) << "W: " << work.string() << "\n";
    MakeCatalogs(tree);
    auto path = [&](const char* name) { return "'" + tree.Path(name).string() + "'"; };
    const std::string comm = "LC_ALL=C comm " + path("first.sorted") + " " + path("second.sorted") + " > " + path("comm.txt");
    const std::string sort_comm = "LC_ALL=C sort -o " + path("a.txt") + " " + path("first.txt") +
                                  " && LC_ALL=C sort -o " + path("b.txt") + " " + path("second.txt") +
                                  " && LC_ALL=C comm " + path("a.txt") + " " + path("b.txt") + " > " + path("comm.txt");
    double ours = 1e300, comm_ms = 1e300, sort_comm_ms = 1e300;
    long peak_kib = 0;
    for (int round = 0; round < kRounds; ++round) {  // in turn, so that all see the same load
      ours = std::min(ours, Compare(tree, work, peak_kib));
      comm_ms = std::min(comm_ms, Shell(comm));
      sort_comm_ms = std::min(sort_comm_ms, Shell(sort_comm));
    }
    std::printf("comparison of %d files against %d in a terminal: %.1f ms; against comm of the sorted "
                "lists %.1f ms: %.2fx; against sort of both + comm %.1f ms: %.2fx (goal: under 1.5); "
                "peak memory %.1f MiB\n",
                kFirstFiles, kSecondFiles, ours, comm_ms, ours / comm_ms, sort_comm_ms, ours / sort_comm_ms,
                static_cast<double>(peak_kib) / 1024.0);
    std::error_code ignored;
    if (work != tree.Path("w")) std::filesystem::remove_all(work, ignored);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_terminal_compare_catalogs: %s\n", e.what());
    return 1;
  }
  return 0;
}
