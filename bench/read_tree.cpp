// Reads a directory tree into the catalog through a headless OX5-READ, as the user does with
// main-menu item 1 (subdirectories "Y", the pause switched off with "Q" at its first prompt):
// as a new disk into an empty catalog, and as an update ("U") of a catalog that holds the
// disk already, with its long names, while nothing on it changed. Each program is started
// afresh, as a user starts it, so no read finds the tree's names known from before. In every
// round the plain readdir + stat walk of the same tree runs before each read, so that all of
// them see the same load on the machine; the fastest run of each counts. Four trees: 30,000
// files in 2,500 directories, a disk as most are, 3,000 files in 300, the same shape with
// every name long, so that each record gets a long name beside the catalog, and one folder
// of 30,000 files, whose table is sorted and merged whole. Last, the time
// from the program's start to its main menu. Every catalog of the setup is checked as
// ox5-check checks it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/run_length.h"
#include "catalog/catalog_check.h"
#include "catalog/host_catalog.h"
#include "platform/host_drive/tree_walk.h"
#include "tests/support/bench_tree.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A catalog as a read leaves it: the .DTA and the long-name file beside it (empty for none).
struct KnownCatalog {
  std::string dta;
  std::string long_names;
};

fs::path LongNamesBeside(const fs::path& catalog) { return fs::path(catalog).replace_extension(".DTL"); }

// A headless OX5-READ at its main menu with the tree as drive A:, on the catalog given (an
// empty one when none is). The read and the plain walk reach the same folders by the same
// host path, with no link to follow on the way.
std::unique_ptr<ReadSession> Session(const FixtureTree& tree, const KnownCatalog& catalog = {}) {
  ReadSessionSetup setup;
  setup.folder_a = tree.root();
  auto rs = std::make_unique<ReadSession>(setup);
  if (!catalog.dta.empty()) WriteBytes(rs->CatalogFile(), catalog.dta);
  if (!catalog.long_names.empty()) WriteBytes(LongNamesBeside(rs->CatalogFile()), catalog.long_names);
  rs->ToMainMenu();
  return rs;
}

// From the main menu: item 1, the whole disk of A: read, back at the menu. An update must be
// asked for exactly when the catalog holds the disk.
void ReadTheTree(HeadlessSession& s, bool known_disk) {
  s.Type("1");
  const bool updated = ReadWholeDisk(s);
  s.Type("\x1b");
  if (updated != known_disk) throw std::runtime_error("the disk was not read as intended");
}

// The fastest run of each, in milliseconds of wall-clock time, and the processor time of the
// whole process (user and system) of those runs.
constexpr double kNotRun = 1e300;
struct Figure {
  double ms = kNotRun;
  double cpu_ms = kNotRun;
  void Take(double wall, double cpu) {
    ms = std::min(ms, wall);
    cpu_ms = std::min(cpu_ms, cpu);
  }
};

// Runs one step and records both times.
template <typename Step>
double Timed(Figure& figure, Step step) {
  const std::clock_t cpu_start = std::clock();
  const double wall = Milliseconds(step);
  figure.Take(wall, 1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC);
  return wall;
}

struct TreeFigures {
  const char* name = "";
  BenchTreeShape shape{};
  TreeWalkCount count;
  int rounds = 0;
  Figure plain_before_new, new_disk, plain_before_update, update;
};

void Round(TreeFigures& f, const FixtureTree& tree, const KnownCatalog& known_catalog, benchmark::State& state) {
  const std::string root = tree.root().string();
  Timed(f.plain_before_new, [&] { benchmark::DoNotOptimize(PlainTreeWalk(root)); });
  double read_ms = 0;
  {
    auto rs = Session(tree);
    read_ms += Timed(f.new_disk, [&] { ReadTheTree(rs->session(), false); });
  }
  Timed(f.plain_before_update, [&] { benchmark::DoNotOptimize(PlainTreeWalk(root)); });
  {
    auto rs = Session(tree, known_catalog);
    read_ms += Timed(f.update, [&] { ReadTheTree(rs->session(), true); });
  }
  ++f.rounds;
  state.SetIterationTime(read_ms / 1000);
}

// A catalog the benchmark wrote must be sound: the checker of ox5-check finds nothing.
void CheckClean(const fs::path& catalog) {
  std::string error;
  const std::optional<CatalogBytes> bytes = ReadHostCatalog(catalog, error);
  if (!bytes) throw std::runtime_error(error);
  const std::vector<Violation> violations = CheckCatalog(*bytes);
  if (!violations.empty()) throw std::runtime_error("catalog not clean: " + ViolationText(violations.front()));
}

// The catalog of the tree read once as a new disk, checked clean, as is the same catalog
// after an update of the unchanged disk.
KnownCatalog CatalogOf(const FixtureTree& tree) {
  auto rs = Session(tree);
  ReadTheTree(rs->session(), false);
  rs->session().Type("Q");
  CheckClean(rs->CatalogFile());
  KnownCatalog catalog{FileText(rs->CatalogFile()), FileText(LongNamesBeside(rs->CatalogFile()))};
  auto updated = Session(tree, catalog);
  ReadTheTree(updated->session(), true);
  updated->session().Type("Q");
  CheckClean(updated->CatalogFile());
  return catalog;
}

void Print(const char* what, const Figure& read, const Figure& plain) {
  std::printf("  %-20s %.2fx (%.1f ms against %.1f ms; processor time %.2fx)\n", what, read.ms / plain.ms, read.ms,
              plain.ms, read.cpu_ms / plain.cpu_ms);
}

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  using namespace ox5;
  benchmark::Initialize(&argc, argv);

  std::vector<TreeFigures> figures(4);
  figures[0].name = "Large";
  figures[0].shape = kLargeBenchTree;
  figures[1].name = "Small";
  figures[1].shape = kSmallBenchTree;
  figures[2].name = "LongNames";
  figures[2].shape = kLongNamesBenchTree;
  figures[3].name = "BigFolder";
  figures[3].shape = kBigFolderBenchTree;
  std::vector<std::unique_ptr<FixtureTree>> trees;
  std::vector<KnownCatalog> catalogs;
  for (TreeFigures& f : figures) {
    trees.push_back(std::make_unique<FixtureTree>());
    BuildBenchTree(*trees.back(), f.shape);
    LabelBenchTree(*trees.back());
    f.count = PlainTreeWalk(trees.back()->root().string());
    catalogs.push_back(CatalogOf(*trees.back()));
  }
  for (std::size_t i = 0; i < figures.size(); ++i) {
    benchmark::RegisterBenchmark(
        (std::string("ReadTree") + figures[i].name + "NewAndUpdateAgainstPlainWalk").c_str(),
        [&, i](benchmark::State& state) {
          for (auto _ : state) Round(figures[i], *trees[i], catalogs[i], state);
          state.counters["new_disk_ratio"] = figures[i].new_disk.ms / figures[i].plain_before_new.ms;
          state.counters["update_ratio"] = figures[i].update.ms / figures[i].plain_before_update.ms;
        })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(BenchSeconds(3.0));
  }

  Figure start;
  benchmark::RegisterBenchmark("StartToMainMenu",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   ReadSession rs;
                                   state.SetIterationTime(Timed(start, [&] { rs.ToMainMenu(); }) / 1000);
                                 }
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(BenchSeconds(0.5));

  benchmark::RunSpecifiedBenchmarks();
  std::printf(
      "Fastest runs on %u processors, against the plain walk run just before each read "
      "(goal: a new disk under 1.3x, an unchanged update under 1.2x):\n",
      std::thread::hardware_concurrency());
  for (const TreeFigures& f : figures) {
    if (f.rounds == 0) continue;  // left out by a benchmark filter
    std::printf("%s: %llu files in %llu directories, %d rounds:\n", f.name,
                static_cast<unsigned long long>(f.count.files), static_cast<unsigned long long>(f.count.directories),
                f.rounds);
    Print("read as a new disk:", f.new_disk, f.plain_before_new);
    Print("updated, unchanged:", f.update, f.plain_before_update);
  }
  if (start.ms != kNotRun) {
    std::printf("Program start to the main menu: %.2f ms\n", start.ms);
  }
  benchmark::Shutdown();
  return 0;
}
