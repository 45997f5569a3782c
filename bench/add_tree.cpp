// ox5-add reading the 30,000-file benchmark tree (2,500 directories) into a new catalog as one
// disk, beside the plain readdir + stat walk of the same tree and OX5-READ's own read of it
// (main-menu item 1 in a headless session), in the same rounds: the walk runs before each, so
// that all three see the same load on the machine, and the fastest run of each counts. The
// tool runs in-process, as the read does; its catalog is checked as ox5-check checks it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "bench/run_length.h"
#include "catalog/catalog_check.h"
#include "catalog/host_catalog.h"
#include "platform/host_drive/tree_walk.h"
#include "tests/support/bench_tree.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"
#include "tools/add/add_tool.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

struct Figures {
  double plain_before_add = 1e300, add = 1e300, plain_before_read = 1e300, read = 1e300;
  int rounds = 0;
};

// ox5-add --create into a catalog folder of its own (which goes afterwards), timed; the
// catalog it made is checked after the clock stopped.
double AddTheTree(const FixtureTree& tree) {
  FixtureTree catalogs;
  AddRequest request;
  request.create = true;
  request.catalog = (catalogs.root() / "BENCH.DTA").string();
  request.sources = {tree.root().string()};
  std::ostringstream out, err;
  int status = 0;
  const double ms = Milliseconds([&] { status = RunAdd(request, out, err, 0); });
  if (status != 0) throw std::runtime_error("ox5-add failed: " + err.str());
  std::string error;
  const auto bytes = ReadHostCatalog(catalogs.root() / "BENCH.DTA", error);
  if (!bytes || !CheckCatalog(*bytes).empty()) throw std::runtime_error("the catalog ox5-add made is not clean");
  return ms;
}

void ReadTheTree(const FixtureTree& tree, double& fastest) {
  ReadSessionSetup setup;
  setup.folder_a = tree.root();
  ReadSession rs(setup);
  rs.ToMainMenu();
  fastest = std::min(fastest, Milliseconds([&] {
                       rs->Type("1");
                       ReadWholeDisk(rs.session());
                       rs->Type("\x1b");
                     }));
}

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  using namespace ox5;
  benchmark::Initialize(&argc, argv);
  FixtureTree tree;
  BuildBenchTree(tree, kLargeBenchTree);
  LabelBenchTree(tree);
  const std::string root = tree.root().string();
  const TreeWalkCount count = PlainTreeWalk(root);
  Figures f;
  benchmark::RegisterBenchmark(
      "AddTreeAgainstPlainWalkAndRead",
      [&](benchmark::State& state) {
        for (auto _ : state) {
          f.plain_before_add =
              std::min(f.plain_before_add, Milliseconds([&] { benchmark::DoNotOptimize(PlainTreeWalk(root)); }));
          const double add = AddTheTree(tree);
          f.add = std::min(f.add, add);
          f.plain_before_read =
              std::min(f.plain_before_read, Milliseconds([&] { benchmark::DoNotOptimize(PlainTreeWalk(root)); }));
          ReadTheTree(tree, f.read);
          ++f.rounds;
          state.SetIterationTime(add / 1000);
        }
      })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(BenchSeconds(3.0));
  benchmark::RunSpecifiedBenchmarks();
  if (f.rounds > 0) {
    std::printf(
        "Fastest of %d rounds on %u processors, %llu files in %llu directories, against the\n"
        "plain walk run just before each (goal: ox5-add as OX5-READ's read):\n",
        f.rounds, std::thread::hardware_concurrency(), static_cast<unsigned long long>(count.files),
        static_cast<unsigned long long>(count.directories));
    std::printf("  ox5-add, a new disk:   %.2fx (%.1f ms against %.1f ms)\n", f.add / f.plain_before_add, f.add,
                f.plain_before_add);
    std::printf("  OX5-READ, a new disk:  %.2fx (%.1f ms against %.1f ms)\n", f.read / f.plain_before_read, f.read,
                f.plain_before_read);
  }
  benchmark::Shutdown();
  return 0;
}
