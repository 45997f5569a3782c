// Reads a tree of 30,000 files in 2,500 directories into the catalog through a headless
// OX5-READ, as the user does with main-menu item 1: first as a new disk (subdirectories "Y",
// the pause switched off with "Q" at its first prompt), then again with "U" while nothing
// changed. Each is compared in the same run with a plain readdir + stat walk of the same tree;
// the two ratios are printed (goal: each under 2).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/dos.h"
#include "platform/tree_walk.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

constexpr int kTopDirectories = 50;
constexpr int kSubdirectories = 49;  // 50 + 50 x 49 = 2,500 directories
constexpr int kFilesPerDirectory = 12;

// Half the files have DOS names, half long host names that get short names.
void FillDirectory(FixtureTree& tree, const std::string& dir, int seed) {
  for (int i = 0; i < kFilesPerDirectory; ++i) {
    const std::string number = std::to_string(seed * 100 + i);
    const std::string name = i % 2 == 0 ? "F" + number + ".DAT" : "long file name " + number + ".text";
    tree.File(dir + "/" + name, std::string(static_cast<std::size_t>(i * 37), 'x'));
  }
}

void BuildTree(FixtureTree& tree) {
  int seed = 0;
  for (int t = 0; t < kTopDirectories; ++t) {
    const std::string top = "DIR" + std::to_string(t);
    FillDirectory(tree, top, seed++);
    for (int s = 0; s < kSubdirectories; ++s) {
      FillDirectory(tree, top + "/Sub directory " + std::to_string(s), seed++);
    }
  }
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

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double Seconds(const std::string& name) const {
    auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> seconds_;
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

  benchmark::RegisterBenchmark("PlainReaddirStatWalk", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PlainTreeWalk(root));
  })->Unit(benchmark::kMillisecond);
  // A fresh program and an empty catalog each time: the tree is a new disk.
  benchmark::RegisterBenchmark("ReadAsNewDisk", [&](benchmark::State& state) {
    for (auto _ : state) {
      state.PauseTiming();
      auto rs = SessionOn(tree.root());
      state.ResumeTiming();
      ReadTheTree(rs->session());
      state.PauseTiming();
      rs.reset();
      state.ResumeTiming();
    }
  })->Unit(benchmark::kMillisecond);
  // The catalog holds the disk already; every run of the update finds it unchanged.
  std::unique_ptr<ReadSession> updating;
  benchmark::RegisterBenchmark("UpdateUnchanged", [&](benchmark::State& state) {
    if (!updating) {
      updating = SessionOn(tree.root());
      ReadTheTree(updating->session());
    }
    for (auto _ : state) ReadTheTree(updating->session());
  })->Unit(benchmark::kMillisecond);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  updating.reset();
  const double plain_time = reporter.Seconds("PlainReaddirStatWalk");
  const double new_time = reporter.Seconds("ReadAsNewDisk");
  const double update_time = reporter.Seconds("UpdateUnchanged");
  if (plain_time > 0 && new_time > 0 && update_time > 0) {
    std::printf("%llu files in %llu directories, against the plain walk (goal: each under 2x):\n"
                "  read as a new disk:   %.2fx\n  updated, unchanged:   %.2fx\n",
                static_cast<unsigned long long>(plain.files),
                static_cast<unsigned long long>(plain.directories), new_time / plain_time,
                update_time / plain_time);
  }
  benchmark::Shutdown();
  return 0;
}
