// Lists a tree of 30,000 files in 2,500 directories through DirSearch, as reading a disk
// does, and with a plain readdir + stat walk of the same tree, and prints how many times
// longer the directory search takes (goal: under 1.5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/run_length.h"
#include "platform/dos/dos.h"
#include "platform/host_drive/tree_walk.h"
#include "tests/support/bench_tree.h"

namespace ox5 {
namespace {

TreeWalkCount SearchWalk(Dos& dos, const std::string& path) {
  TreeWalkCount count;
  std::vector<std::string> subdirectories;
  FindRecord r;
  const std::string search = path + "\\*.*";
  for (int code = dos.DirSearch(kFindFirst, 0xFF, search, r); code == 0;
       code = dos.DirSearch(kFindNext, 0xFF, search, r)) {
    const std::string name = r.name();
    if ((r.attribute() & attr::kDirectory) != 0) {
      if (name != "." && name != "..") subdirectories.push_back(path + "\\" + name);
    } else if ((r.attribute() & attr::kVolumeLabel) == 0) {
      ++count.files;
      count.bytes += r.size_bytes;
    }
  }
  for (const std::string& sub : subdirectories) {
    const TreeWalkCount below = SearchWalk(dos, sub);
    count.directories += 1 + below.directories;
    count.files += below.files;
    count.bytes += below.bytes;
  }
  return count;
}

// Both walks in turn, each iteration, so that both see the same load on the machine; the
// fastest run of each counts.
struct Fastest {
  double plain_ms = 1e300;
  double search_ms = 1e300;
};

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  using namespace ox5;
  benchmark::Initialize(&argc, argv);
  FixtureTree tree;
  BuildBenchTree(tree);
  const std::string root = tree.root().string();
  const TreeWalkCount plain = PlainTreeWalk(root);
  {
    Dos dos(tree.Drives());
    const TreeWalkCount searched = SearchWalk(dos, "C:");
    if (searched.files != plain.files || searched.directories != plain.directories || searched.bytes != plain.bytes) {
      std::fprintf(stderr, "the two walks disagree: %llu/%llu files, %llu/%llu directories\n",
                   static_cast<unsigned long long>(searched.files), static_cast<unsigned long long>(plain.files),
                   static_cast<unsigned long long>(searched.directories),
                   static_cast<unsigned long long>(plain.directories));
      return 1;
    }
  }
  Fastest fastest;
  // A fresh Dos each time: no directory names known beforehand, as when a disk is first read.
  benchmark::RegisterBenchmark("DirSearchAgainstPlainWalk",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   fastest.plain_ms =
                                       std::min(fastest.plain_ms,
                                                Milliseconds([&] { benchmark::DoNotOptimize(PlainTreeWalk(root)); }));
                                   const double search_ms = Milliseconds([&] {
                                     Dos dos(tree.Drives());
                                     benchmark::DoNotOptimize(SearchWalk(dos, "C:"));
                                   });
                                   fastest.search_ms = std::min(fastest.search_ms, search_ms);
                                   state.SetIterationTime(search_ms / 1000);
                                 }
                                 state.counters["plain_ms"] = fastest.plain_ms;
                                 state.counters["search_ms"] = fastest.search_ms;
                                 state.counters["ratio"] = fastest.search_ms / fastest.plain_ms;
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(BenchSeconds(2.0));

  benchmark::RunSpecifiedBenchmarks();
  std::printf(
      "%llu files in %llu directories: DirSearch takes %.2fx the plain walk "
      "(%.1f ms against %.1f ms; goal: under 1.5x)\n",
      static_cast<unsigned long long>(plain.files), static_cast<unsigned long long>(plain.directories),
      fastest.search_ms / fastest.plain_ms, fastest.search_ms, fastest.plain_ms);
  benchmark::Shutdown();
  return 0;
}
