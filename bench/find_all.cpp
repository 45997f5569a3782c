// Find all occurrences over a full catalog of 32,767 records, for "*.*" (every file record
// matches, each costing its path and disk reads and its list line) and for a name that
// matches one file, against one sequential read of the whole .DTA file in the same run.
// The search is the pass the Find screen makes; only the printing of each line is left out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

#include "bench/fastest_runs.h"
#include "catalog/catalog_store.h"
#include "read/find.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/full_catalog.h"

namespace ox5 {
namespace {

constexpr const char* kDta = "C:FULL.DTA";
constexpr const char* kDt2 = "C:FULL.DT2";

struct FullCatalogFiles {
  FixtureTree tree;
  FullCatalogFiles() {
    const CatalogBytes bytes = FullCatalog().Bytes();
    std::ofstream(tree.Path("FULL.DTA"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.dta.data()), static_cast<std::streamsize>(bytes.dta.size()));
  }
};

FullCatalogFiles& Catalog() {
  static FullCatalogFiles catalog;
  return catalog;
}

void BM_SequentialReadOfTheDta(benchmark::State& state) {
  Dos dos(Catalog().tree.Drives());
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kMaxRecords) * kRecordSize);
  for (auto _ : state) {
    DosFile file = dos.Open(kDta, OpenMode::kInput);
    file.ReadAt(0, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_SequentialReadOfTheDta)->Unit(benchmark::kMillisecond);

void FindAll(benchmark::State& state, const char* search_text, int expected) {
  Dos dos(Catalog().tree.Drives());
  CatalogStore store(dos);
  store.SetFileNames(kDta, kDt2);
  store.OpenCatalog();
  const SearchPattern pattern = MakeSearchPattern(search_text);
  for (auto _ : state) {
    int found = 0;
    ForEachOccurrence(store, pattern, [&](const Record&, int, const std::string& line) {
      benchmark::DoNotOptimize(line.data());
      ++found;
    });
    if (found != expected) state.SkipWithError("wrong number of matches");
  }
}

void BM_FindAllStarDotStar(benchmark::State& state) { FindAll(state, "*.*", kMaxRecords - 1 - 20 - 20 * 16); }
BENCHMARK(BM_FindAllStarDotStar)->Unit(benchmark::kMillisecond);

void BM_FindAllOneFile(benchmark::State& state) { FindAll(state, "UNIQUE.ONE", 1); }
BENCHMARK(BM_FindAllOneFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  ox5::FastestRuns runs;
  if (!ox5::RunBenchmarks(argc, argv, runs)) return 1;
  for (const char* name : {"BM_FindAllStarDotStar", "BM_FindAllOneFile"}) {
    runs.PrintRatio(std::string(name) + " / sequential read of the .DTA", name, "BM_SequentialReadOfTheDta");
  }
  return 0;
}
