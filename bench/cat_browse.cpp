// Paging through every entry of a catalog of 30,000 files with PgDn in a headless OX5-CAT,
// against one pass of the record access over the same records in the same order. Prints the
// entries shown per second and what showing an entry costs on top of reading it (goal: under
// 20 microseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "bench/run_length.h"
#include "catalog/catalog_store.h"
#include "tests/support/bench_tree.h"
#include "tests/support/cat_session.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

constexpr int kPaths = 1000;  // the root and 999 directories in it
constexpr int kFilesPerPath = 30;
constexpr int kEntries = 1 + (kPaths - 1) + kPaths * kFilesPerPath;  // the disk, paths, files

CatalogBuilder BenchCatalog() {
  CatalogBuilder b;
  b.Describe(0, "Header", "BENCH catalog header record.");
  const int disk = b.AddDisk("BENCH");
  for (int p = 0; p < kPaths; ++p) {
    const int path = b.AddPath(disk, p == 0 ? "" : "DIR" + std::to_string(p), p == 0 ? 0 : 1);
    for (int f = 0; f < kFilesPerPath; ++f) {
      b.AddFile(path, "FILE" + std::to_string(f), "DAT", 1000.0 * f, 3000 + f);
    }
  }
  return b;
}

// The record access alone: every record of the catalog in the browser's order.
int CatalogLayerPass(CatalogStore& store) {
  int reached = 0;
  store.ReadRecord(0);
  for (int d = store.record().first_disk(); d != 0;) {
    store.ReadRecord(d);
    ++reached;
    const int next_disk = store.record().next();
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
    d = next_disk;
  }
  return reached;
}

constexpr double kNotRun = 1e300;
double page_ms = kNotRun;
double pass_ms = kNotRun;

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  using namespace ox5;
  benchmark::Initialize(&argc, argv);
  const CatalogBuilder catalog = BenchCatalog();

  benchmark::RegisterBenchmark("PageThroughEveryEntryWithPgDn",
                               [&](benchmark::State& state) {
                                 CatSession cs(catalog);
                                 // The pass reads a copy of its own: the program holds its catalog locked.
                                 FixtureTree copy;
                                 WriteCatalog(copy.root(), "OX5-FILE", catalog.Bytes());
                                 Dos dos(copy.Drives());
                                 CatalogStore store(dos);
                                 store.SetFileNames("C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
                                 store.OpenCatalog();
                                 for (auto _ : state) {
                                   // Both in turn, so that both see the same load on the machine; the fastest run
                                   // counts.
                                   pass_ms = std::min(
                                       pass_ms, Milliseconds([&] {
                                         if (CatalogLayerPass(store) != kEntries + 1) {  // and the root, never shown
                                           throw std::runtime_error("the pass missed records");
                                         }
                                       }));
                                   auto& s = cs.session();
                                   for (int i = 0; i < kEntries; ++i) s.Extended(key::kPgDn);
                                   const double ms = Milliseconds([&] { s.RunToInput(); });
                                   if (s.Text(14, 1, 12) != "FILE29  .DAT")
                                     throw std::runtime_error("paging ended early:\n" + s.Screen());
                                   page_ms = std::min(page_ms, ms);
                                   state.SetIterationTime(ms / 1000);
                                   cs.Restart();  // back at the header record
                                 }
                                 state.SetItemsProcessed(state.iterations() * kEntries);
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(BenchSeconds(3.0));

  benchmark::RunSpecifiedBenchmarks();
  if (page_ms != kNotRun) {
    const double per_entry_us = (page_ms - pass_ms) * 1000 / kEntries;
    std::printf(
        "%d entries paged: %.0f entries per second (%.1f ms); one pass of the record "
        "access over them: %.2f ms\n",
        kEntries, kEntries / (page_ms / 1000), page_ms, pass_ms);
    std::printf(
        "showing an entry costs %.2f microseconds on top of reading it (goal: under 20); "
        "ratio paging / pass %.1fx\n",
        per_entry_us, page_ms / pass_ms);
  }
  benchmark::Shutdown();
  return 0;
}
