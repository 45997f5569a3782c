// OX5-SORT on its real terminal front end (a pseudo-terminal of 80 x 25): a sorted report of a
// 30,000-file catalog written to a text file, by file name and by file date, timed as the user
// waits (from the work drive's answer to "Ready to print", and from the last key to "DONE");
// against LC_ALL=C sort over the same 30,000 keys as text lines, in the same run. The work drive is a folder in /dev/shm where there is
// one. Prints the ratios and the program's peak resident memory. Goal: under 2x sort.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "catalog/options.h"
#include "platform/dos.h"
#include "tests/support/bench_tree.h"
#include "tests/support/cat_session.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/pty_program.h"

namespace ox5 {
namespace {

constexpr int kFiles = 30'000;
constexpr int kDisks = 10;
constexpr int kRounds = 5;

// Ten disks of 3,000 files each, names and dates in a shuffled order, in folder c (drive C:);
// the keys of both sorts as text lines beside it.
void MakeCatalog(FixtureTree& tree) {
  CatalogBuilder c;
  std::mt19937 random(30000);
  std::ofstream names(tree.Path("names.txt")), dates(tree.Path("dates.txt"));
  for (int d = 0; d < kDisks; ++d) {
    const int root = c.AddPath(c.AddDisk("DISK" + std::to_string(d)), "", 0);
    for (int f = 0; f < kFiles / kDisks; ++f) {
      char name[16];
      std::snprintf(name, sizeof name, "F%07u", static_cast<unsigned>(random() % 10'000'000));
      const int year = 80 + static_cast<int>(random() % 88), month = 1 + static_cast<int>(random() % 12);
      const int day = 1 + static_cast<int>(random() % 28);
      c.AddFile(root, name, "DAT", static_cast<double>(random() % 100'000), DateKey(year, month, day));
      names << name << " DAT DISK" << d << "\n";
      char date[16];
      std::snprintf(date, sizeof date, "%04d%02d%02d", 1900 + year, month, day);
      dates << date << " " << name << " DAT DISK" << d << "\n";
    }
  }
  Dos dos(tree.Drives({{'C', "c"}}));
  Options options;
  options[opt::kFieldsToPrint] = "1254";
  SaveOptions(dos, options);
  WriteCatalog(tree.Path("c"), "OX5-FILE", c.Bytes());
}

// One report through the terminal: the milliseconds from the last key to "DONE".
double Report(const FixtureTree& tree, const std::filesystem::path& work, char choice, long& peak_kib) {
  PtyProgram sort({BuiltProgram("ox5-sort").string()}, tree.Path("c"),
                  {"HOME=" + tree.Path("home").string(), "XDG_CONFIG_HOME=" + tree.Path("config").string()});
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
  if (std::filesystem::file_size(work / "OUT.TXT", ec) < kFiles * 20u)
    throw std::runtime_error("the report is not complete: " + sort.Seen());
  sort.Send("\r");
  sort.Settle();
  sort.Send("Q");
  sort.WaitForExit();
  peak_kib = std::max(peak_kib, sort.peak_rss_kib());
  return ms;
}

double PlainSort(const FixtureTree& tree, const char* keys) {
  const std::string command = "LC_ALL=C sort -o '" + tree.Path("sorted.txt").string() + "' '" +
                              tree.Path(keys).string() + "'";
  return Milliseconds([&] {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("sort failed");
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
      work = "/dev/shm/ox5-terminal-sort-" + std::to_string(std::random_device{}());
      std::filesystem::create_directory(work);
    }
    std::ofstream(tree.Path("config/orbinex/drives")) << "W: " << work.string() << "\n";
    MakeCatalog(tree);
    long peak_kib = 0;
    for (const auto& [label, choice, keys] :
         {std::tuple{"by name", '1', "names.txt"}, std::tuple{"by date", '5', "dates.txt"}}) {
      double ours = 1e300, plain = 1e300;
      for (int round = 0; round < kRounds; ++round) {  // in turn, so that both see the same load
        ours = std::min(ours, Report(tree, work, choice, peak_kib));
        plain = std::min(plain, PlainSort(tree, keys));
      }
      std::printf("sorted report %s in a terminal: %.1f ms against LC_ALL=C sort %.1f ms: %.2fx (goal: under 2)\n",
                  label, ours, plain, ours / plain);
    }
    std::printf("OX5-SORT peak memory: %.1f MiB (goal: under 16)\n", static_cast<double>(peak_kib) / 1024.0);
    std::error_code ignored;
    if (work != tree.Path("w")) std::filesystem::remove_all(work, ignored);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_terminal_sort_report: %s\n", e.what());
    return 1;
  }
  return 0;
}
