// OX5-READ on its real terminal front end (a pseudo-terminal of 80 x 25) reading a directory
// tree with main-menu item 1, as a new disk and as an update of the unchanged disk, each in a
// program started afresh; against the plain readdir + stat walk of the same tree, run before
// each read in the same round. Timed as the user waits: from each answer sent to the next
// question on the terminal, summed over the read. Two trees: 30,000 files in 2,500
// directories and 3,000 in 300. Prints the ratios and the program's peak resident memory.
// Goals: a new disk under 1.2x the walk at 30,000 files and 1.5x at 3,000; an update under 1.1x.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/run_length.h"
#include "bench/terminal_folder.h"
#include "platform/dos.h"
#include "platform/tree_walk.h"
#include "tests/support/bench_tree.h"
#include "tests/support/cat_session.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/pty_program.h"

namespace ox5 {
namespace {

const int kRounds = BenchRounds(5);

// The questions of a read and the answer each gets; the last one ends the read.
const std::vector<std::string_view> kQuestions = {
    "to quit asking.", "to use same disk name", "change the disk label (y/N)?",
    "already in the catalog.", "Add sub-directories in this path?", "Enter drive:\\path"};
const char* const kAnswers[] = {"Q", "\r", "N", "U", "Y"};

// The benchmark folder with an empty catalog on C:, the tree (labelled BENCH) as drive A:.
struct Setup {
  TerminalBenchFolder folder;
  FixtureTree tree;
  explicit Setup(const BenchTreeShape& shape) {
    BuildBenchTree(tree, shape);
    Dos tree_dos(tree.Drives());
    LabelBuffer label;
    label.fill(' ');
    const std::string name = "C:BENCH";
    std::copy(name.begin(), name.end(), label.begin());
    if (tree_dos.VolumeLabel(label) != 0) throw std::runtime_error("the tree's label was not written");
    folder.Map('A', tree.root());
    EmptyCatalog();
  }
  void EmptyCatalog() {
    std::filesystem::remove(folder.Path("c/OX5-FILE.DTL"));
    WriteCatalog(folder.Path("c"), "OX5-FILE", CatalogBuilder().Bytes());
  }
};

// One read from the main menu of a fresh OX5-READ: the milliseconds the user waits.
double Read(Setup& setup, bool update, long& peak_kib) {
  PtyProgram read({BuiltProgram("ox5-read").string()}, setup.folder.Path("c"), setup.folder.Environment());
  read.WaitFor("All the above correct?");
  read.Settle();
  read.Send("Y");
  read.WaitFor("Press #, first letter or Fkey.");
  read.Send("1");
  read.WaitFor("Enter drive:\\path");
  read.Settle();
  double ms = 0;
  bool updated = false;
  std::string answer = "A:\r";
  for (;;) {
    const auto start = std::chrono::steady_clock::now();
    read.Send(answer);
    const std::size_t question = read.WaitForAny(kQuestions);
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (question == kQuestions.size() - 1) break;
    updated |= question == 3;
    answer = kAnswers[question];
  }
  if (updated != update) throw std::runtime_error("the disk was not read as intended");
  read.Send("\x1b");
  read.WaitFor("Press #, first letter or Fkey.");
  read.Send("Q");
  read.WaitForExit();
  peak_kib = std::max(peak_kib, read.peak_rss_kib());
  return ms;
}

void Measure(const char* name, const BenchTreeShape& shape) {
  Setup setup(shape);
  const std::string root = setup.tree.root().string();
  double walk_new = 1e300, walk_update = 1e300, read_new = 1e300, read_update = 1e300;
  long peak_kib = 0;
  for (int round = 0; round < kRounds; ++round) {
    walk_new = std::min(walk_new, Milliseconds([&] { PlainTreeWalk(root); }));
    setup.EmptyCatalog();
    read_new = std::min(read_new, Read(setup, false, peak_kib));
    walk_update = std::min(walk_update, Milliseconds([&] { PlainTreeWalk(root); }));
    read_update = std::min(read_update, Read(setup, true, peak_kib));
  }
  std::printf("%s, in a terminal: read as a new disk %.2fx (%.1f ms against %.1f ms), updated unchanged "
              "%.2fx (%.1f ms against %.1f ms); peak memory %.1f MiB\n",
              name, read_new / walk_new, read_new, walk_new, read_update / walk_update, read_update,
              walk_update, static_cast<double>(peak_kib) / 1024.0);
}

}  // namespace
}  // namespace ox5

int main() {
  using namespace ox5;
  try {
    Measure("30,000 files in 2,500 directories", kLargeBenchTree);
    Measure("3,000 files in 300 directories", kSmallBenchTree);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_terminal_read_tree: %s\n", e.what());
    return 1;
  }
  return 0;
}
