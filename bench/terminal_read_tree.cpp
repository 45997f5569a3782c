// OX5-READ on its real terminal front end (a pseudo-terminal of 80 x 25) reading a directory
// tree with main-menu item 1, as a new disk and as an update of the unchanged disk, each in a
// program started afresh; against the plain readdir + stat walk of the same tree, run before
// each read in the same round. Timed as the user waits for the tree: from the "Y" that starts
// the walk below the root to the next drive question on the terminal. The whole dialog is
// printed too: every answer sent to the next question, summed (the root's read and listing,
// the disk name, the update and pause questions, the commit before the walk, then the walk).
// Two trees: 30,000 files in 2,500 directories and 3,000 in 300. Prints the ratios and the
// program's peak resident memory. Goals, for the walk: a new disk under 1.2x the plain walk
// at 30,000 files and 1.5x at 3,000; an update under 1.1x.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/run_length.h"
#include "bench/terminal_folder.h"
#include "platform/dos/dos.h"
#include "platform/host_drive/tree_walk.h"
#include "tests/support/bench_tree.h"
#include "tests/support/cat_session.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/pty_program.h"

namespace ox5 {
namespace {

const int kRounds = BenchRounds(5);

// The questions of a read and the answer each gets; the last one ends the read.
const std::vector<std::string_view> kQuestions = {"to quit asking.",
                                                  "to use same disk name",
                                                  "change the disk label (y/N)?",
                                                  "already in the catalog.",
                                                  "Add sub-directories in this path?",
                                                  "Enter drive:\\path"};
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

// What the user waits for in one read, in milliseconds.
struct ReadTimes {
  double walk = 1e300;    // from the "Y" to the subdirectory question to the next drive question
  double dialog = 1e300;  // every answer to the next question, summed, the walk's included
};

// One read from the main menu of a fresh OX5-READ.
ReadTimes Read(Setup& setup, bool update, long& peak_kib) {
  PtyProgram read({BuiltProgram("ox5-read").string()}, setup.folder.Path("c"), setup.folder.Environment());
  read.WaitFor("All the above correct?");
  read.Settle();
  read.Send("Y");
  read.WaitFor("Press #, first letter or Fkey.");
  read.Send("1");
  read.WaitFor("Enter drive:\\path");
  read.Settle();
  ReadTimes times{0, 0};
  bool updated = false;
  std::size_t answered = kQuestions.size();  // the drive question first
  std::string answer = "A:\r";
  for (;;) {
    const auto start = std::chrono::steady_clock::now();
    read.Send(answer);
    const std::size_t question = read.WaitForAny(kQuestions);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    times.dialog += ms;
    if (answered == 4) times.walk = ms;
    if (question == kQuestions.size() - 1) break;
    updated |= question == 3;
    answered = question;
    answer = kAnswers[question];
  }
  if (updated != update || answered != 4) throw std::runtime_error("the disk was not read as intended");
  read.Send("\x1b");
  read.WaitFor("Press #, first letter or Fkey.");
  read.Send("Q");
  read.WaitForExit();
  peak_kib = std::max(peak_kib, read.peak_rss_kib());
  return times;
}

void Measure(const char* name, const BenchTreeShape& shape) {
  Setup setup(shape);
  const std::string root = setup.tree.root().string();
  double walk_new = 1e300, walk_update = 1e300;
  ReadTimes read_new, read_update;
  long peak_kib = 0;
  auto fastest = [](ReadTimes& best, const ReadTimes& times) {
    best.walk = std::min(best.walk, times.walk);
    best.dialog = std::min(best.dialog, times.dialog);
  };
  for (int round = 0; round < kRounds; ++round) {
    walk_new = std::min(walk_new, Milliseconds([&] { PlainTreeWalk(root); }));
    setup.EmptyCatalog();
    fastest(read_new, Read(setup, false, peak_kib));
    walk_update = std::min(walk_update, Milliseconds([&] { PlainTreeWalk(root); }));
    fastest(read_update, Read(setup, true, peak_kib));
  }
  std::printf(
      "%s, in a terminal: read as a new disk %.2fx (%.1f ms against %.1f ms; the whole dialog "
      "%.1f ms, %.2fx), updated unchanged %.2fx (%.1f ms against %.1f ms; the whole dialog %.1f ms, "
      "%.2fx); peak memory %.1f MiB\n",
      name, read_new.walk / walk_new, read_new.walk, walk_new, read_new.dialog, read_new.dialog / walk_new,
      read_update.walk / walk_update, read_update.walk, walk_update, read_update.dialog,
      read_update.dialog / walk_update, static_cast<double>(peak_kib) / 1024.0);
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
