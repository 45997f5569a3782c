// Reads a tree of 30,000 files in 2,500 directories into the catalog through a headless
// OX5-READ, as the user does with main-menu item 1: first as a new disk (subdirectories "Y",
// the pause switched off with "Q" at its first prompt), then again with "U" while nothing
// changed. Each is compared in the same run with a plain readdir + stat walk of the same tree,
// run in turn with it; the two ratios are printed (goal: each under 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// A headless OX5-READ at its main menu whose drive A: is the tree.
std::unique_ptr<ReadSession> SessionOn(const fs::path& tree) {
  auto rs = std::make_unique<ReadSession>();
  fs::remove(rs->HostDir('A'));
  fs::create_directory_symlink(tree, rs->HostDir('A'));
  rs->ToMainMenu();
  return rs;
}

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
struct Fastest {
  double plain_ms = 1e300;
  double read_ms = 1e300;
};

double Milliseconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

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
      auto rs = SessionOn(tree.root());
      const double read_ms = Milliseconds([&] { ReadTheTree(rs->session()); });
      new_disk.read_ms = std::min(new_disk.read_ms, read_ms);
      state.SetIterationTime(read_ms / 1000);
    }
    state.counters["ratio"] = new_disk.read_ms / new_disk.plain_ms;
  })->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

  // The catalog holds the disk already; every run of the update finds it unchanged.
  Fastest update;
  std::unique_ptr<ReadSession> updating;
  benchmark::RegisterBenchmark("UpdateUnchangedAgainstPlainWalk", [&](benchmark::State& state) {
    if (!updating) {
      updating = SessionOn(tree.root());
      ReadTheTree(updating->session());
    }
    for (auto _ : state) {
      update.plain_ms = std::min(update.plain_ms, Milliseconds([&] {
        benchmark::DoNotOptimize(PlainTreeWalk(root));
      }));
      const double read_ms = Milliseconds([&] { ReadTheTree(updating->session()); });
      update.read_ms = std::min(update.read_ms, read_ms);
      state.SetIterationTime(read_ms / 1000);
    }
    state.counters["ratio"] = update.read_ms / update.plain_ms;
  })->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

  benchmark::RunSpecifiedBenchmarks();
  updating.reset();
  std::printf("%llu files in %llu directories, against the plain walk (goal: each under 2x):\n"
              "  read as a new disk:   %.2fx (%.1f ms against %.1f ms)\n"
              "  updated, unchanged:   %.2fx (%.1f ms against %.1f ms)\n",
              static_cast<unsigned long long>(plain.files),
              static_cast<unsigned long long>(plain.directories),
              new_disk.read_ms / new_disk.plain_ms, new_disk.read_ms, new_disk.plain_ms,
              update.read_ms / update.plain_ms, update.read_ms, update.plain_ms);
  benchmark::Shutdown();
  return 0;
}
