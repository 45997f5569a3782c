// Reads a tree of 30,000 files in 2,500 directories into the catalog through a headless
// OX5-READ, as the user does with main-menu item 1: first as a new disk (subdirectories "Y",
// the pause switched off with "Q" at its first prompt), then again with "U" while nothing
// changed. Each is compared in the same run with a plain readdir + stat walk of the same tree,
// run in turn with it; the two ratios are printed (goal: each under 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/dos.h"
#include "platform/tree_walk.h"
#include "tests/support/bench_tree.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

// The benchmark tree with the label BENCH.
void BuildTree(FixtureTree& tree) {
  BuildBenchTree(tree);
  Dos dos(tree.Drives());
  LabelBuffer label;
  label.fill(' ');
  const std::string name = "C:BENCH";
  std::copy(name.begin(), name.end(), label.begin());
  if (dos.VolumeLabel(label) != 0) throw std::runtime_error("the tree's label was not written");
}

// A headless OX5-READ at its main menu.
std::unique_ptr<ReadSession> Session() {
  auto rs = std::make_unique<ReadSession>();
  rs->ToMainMenu();
  return rs;
}

// The tree moved into place as the host folder of a session's drive A: while it lives, and back
// afterwards: the read and the plain walk then reach the same folders by the same kind of host
// path, with no link to follow on the way.
class TreeOnDriveA {
 public:
  TreeOnDriveA(const fs::path& tree, const ReadSession& rs) : tree_(tree), drive_(rs.HostDir('A')) {
    fs::remove(drive_);
    fs::rename(tree_, drive_);
  }
  ~TreeOnDriveA() { fs::rename(drive_, tree_); }
  TreeOnDriveA(const TreeOnDriveA&) = delete;
  TreeOnDriveA& operator=(const TreeOnDriveA&) = delete;
  std::string host_path() const { return drive_.string(); }

 private:
  fs::path tree_;
  fs::path drive_;
};

// From the main menu: item 1, "A:\", and every question answered as the user of the
// benchmark does, until the drive question shows again.
void ReadTheTree(HeadlessSession& s) {
  s.Type("1");
  s.Type("A:\\\r");
  for (int answers = 0; answers < 100; ++answers) {
    if (s.Text(25, 17, 45).find("to quit asking.") != std::string::npos) {
      s.Type("Q");
    } else if (s.Text(25, 11, 40).find("to use same disk name") != std::string::npos) {
      s.Type("\r");
    } else if (s.Text(24, 20, 41) == "That disk name is already in the catalog.") {
      s.Type("U");
    } else if (s.Text(25, 16, 40) == "Done.  Add sub-directories in this path?") {
      s.Type("Y");
    } else if (s.Text(12, 8, 17) == "Enter drive:\\path") {
      s.Type("\x1b");
      return;
    } else {
      throw std::runtime_error("unexpected screen while reading:\n" + s.Screen());
    }
  }
  throw std::runtime_error("the read did not end");
}

// The plain walk and the read in turn, each iteration, so that both see the same load on the
// machine; the fastest run of each counts.
constexpr double kNotRun = 1e300;
struct Fastest {
  double plain_ms = kNotRun;
  double read_ms = kNotRun;
};

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  using namespace ox5;
  benchmark::Initialize(&argc, argv);
  FixtureTree tree;
  BuildTree(tree);
  const std::string root = tree.root().string();
  const TreeWalkCount plain = PlainTreeWalk(root);

  // A fresh program and an empty catalog each time: the tree is a new disk.
  Fastest new_disk;
  benchmark::RegisterBenchmark("ReadAsNewDiskAgainstPlainWalk", [&](benchmark::State& state) {
    for (auto _ : state) {
      new_disk.plain_ms = std::min(new_disk.plain_ms, Milliseconds([&] {
        benchmark::DoNotOptimize(PlainTreeWalk(root));
      }));
      auto rs = Session();
      const TreeOnDriveA on_a(tree.root(), *rs);
      const double read_ms = Milliseconds([&] { ReadTheTree(rs->session()); });
      new_disk.read_ms = std::min(new_disk.read_ms, read_ms);
      state.SetIterationTime(read_ms / 1000);
    }
    state.counters["ratio"] = new_disk.read_ms / new_disk.plain_ms;
  })->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

  // The catalog holds the disk already; every run of the update finds it unchanged.
  Fastest update;
  std::unique_ptr<ReadSession> updating;
  std::unique_ptr<TreeOnDriveA> updated_tree;
  benchmark::RegisterBenchmark("UpdateUnchangedAgainstPlainWalk", [&](benchmark::State& state) {
    if (!updating) {
      updating = Session();
      updated_tree = std::make_unique<TreeOnDriveA>(tree.root(), *updating);
      ReadTheTree(updating->session());
    }
    for (auto _ : state) {
      update.plain_ms = std::min(update.plain_ms, Milliseconds([&] {
        benchmark::DoNotOptimize(PlainTreeWalk(updated_tree->host_path()));
      }));
      const double read_ms = Milliseconds([&] { ReadTheTree(updating->session()); });
      update.read_ms = std::min(update.read_ms, read_ms);
      state.SetIterationTime(read_ms / 1000);
    }
    state.counters["ratio"] = update.read_ms / update.plain_ms;
  })->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

  benchmark::RunSpecifiedBenchmarks();
  updated_tree.reset();
  updating.reset();
  std::printf("%llu files in %llu directories, against the plain walk (goal: each under 2x):\n",
              static_cast<unsigned long long>(plain.files),
              static_cast<unsigned long long>(plain.directories));
  auto print = [](const char* what, const Fastest& f) {
    if (f.read_ms == kNotRun) return;  // left out by a benchmark filter
    std::printf("  %-21s %.2fx (%.1f ms against %.1f ms)\n", what, f.read_ms / f.plain_ms,
                f.read_ms, f.plain_ms);
  };
  print("read as a new disk:", new_disk);
  print("updated, unchanged:", update);
  benchmark::Shutdown();
  return 0;
}
