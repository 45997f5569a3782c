// Appending 30,000 records to a catalog through the record access, and walking every chain of
// such a catalog afterwards (disks, each disk's paths, each path's files), as the disk reading
// and the browsers do. Both run over the image of the whole catalog file in memory.
#include <benchmark/benchmark.h>

#include "catalog/catalog_store.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

constexpr const char* kDta = "C:BENCH.DTA";
constexpr const char* kDt2 = "C:BENCH.DT2";
constexpr int kRecords = 30000;
constexpr int kPaths = 2500;

// One disk, kPaths paths of about a dozen files each: kRecords records with the header.
void AppendCatalog(Dos& dos) {
  CreateCatalogFile(dos, kDta);
  CatalogStore store(dos);
  store.SetFileNames(kDta, kDt2);
  store.OpenCatalog();
  store.FindDiskByName("BENCH");
  store.AddDisk("BENCH", 5, 1000);
  const int files = kRecords - 2 - kPaths;
  int root = 0;
  for (int p = 0; p < kPaths; ++p) {
    const std::string name = p == 0 ? "" : "DIR" + std::to_string(p);
    store.FindPath(name, p == 0 ? 0 : 1, root);
    const int path = store.AddPath(name, p == 0 ? 0 : 1);
    if (p == 0) root = path;
    const int count = files / kPaths + (p < files % kPaths ? 1 : 0);
    for (int f = 0, last = 0; f < count; ++f) {
      last = store.AddFile(path, last, "FILE" + std::to_string(f), "DAT");
      store.record().set_file_size(1000.0 * f);
      store.WriteRecord();
    }
  }
  store.CloseCatalog();
}

void BM_AppendRecords(benchmark::State& state) {
  FixtureTree tree;
  Dos dos(tree.Drives());
  for (auto _ : state) AppendCatalog(dos);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_AppendRecords)->Unit(benchmark::kMillisecond);

void BM_WalkEveryChain(benchmark::State& state) {
  FixtureTree tree;
  Dos dos(tree.Drives());
  AppendCatalog(dos);
  CatalogStore store(dos);
  store.SetFileNames(kDta, kDt2);
  for (auto _ : state) {
    store.OpenCatalog();
    int reached = 0;
    for (store.FirstDisk(); store.current() != 0; store.NextSibling()) {
      const int disk = store.current();
      for (int p = store.record().first_child(); p != 0;) {
        store.ReadRecord(p);
        ++reached;
        const int next_path = store.record().next();
        for (int f = store.record().first_child(); f != 0; f = store.record().next()) {
          store.ReadRecord(f);
          ++reached;
        }
        p = next_path;
      }
      store.ReadRecord(disk);
      ++reached;
    }
    store.CloseCatalog();
    if (reached != kRecords - 1) state.SkipWithError("the walk missed records");
    benchmark::DoNotOptimize(reached);
  }
  state.SetItemsProcessed(state.iterations() * (kRecords - 1));
}
BENCHMARK(BM_WalkEveryChain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ox5

BENCHMARK_MAIN();
