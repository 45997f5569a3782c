// A sorted report of a 30,000-file catalog written to a text file through a headless
// OX5-SORT, as the user makes it (the catalog does not fit the sort array, so the files go
// through runs on a work drive and the cascade merge), by file name and by file date; against
// GNU sort over the same 30,000 keys written as text lines, in the same run. The work drive is
// a RAM disk (a folder in /dev/shm) where there is one, as the program recommends to its user.
// The fastest run of each counts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/fastest_runs.h"
#include "bench/run_length.h"
#include "catalog/options.h"
#include "platform/pc/headless.h"
#include "sort/sort_program.h"
#include "tests/support/bench_catalogs.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

// The sort benchmarks' catalog of 30,000 files, its keys as text lines beside it.
struct BigCatalog {
  FixtureTree tree;
  DriveMap drives;
  std::filesystem::path ram_disk;
  BigCatalog() {
    drives = tree.Drives({{'C', "c"}, {'W', "w"}});
    if (std::filesystem::is_directory("/dev/shm")) {
      ram_disk = "/dev/shm/ox5-sort-bench-" + std::to_string(std::random_device{}());
      std::filesystem::create_directory(ram_disk);
      drives.Map('W', ram_disk.string());
    }
    const CatalogBuilder c = SortBenchCatalog(tree.root());
    Dos dos(drives);
    Options options;
    options[opt::kFieldsToPrint] = "1254";
    SaveOptions(dos, options);
    const CatalogBytes bytes = c.Bytes();
    std::ofstream(tree.Path("c/OX5-FILE.DTA"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.dta.data()), static_cast<std::streamsize>(bytes.dta.size()));
  }
  ~BigCatalog() {
    std::error_code ignored;
    if (!ram_disk.empty()) std::filesystem::remove_all(ram_disk, ignored);
  }
  std::filesystem::path WorkDir() const { return ram_disk.empty() ? tree.Path("w") : ram_disk; }
};

BigCatalog& Catalog() {
  static BigCatalog catalog;
  return catalog;
}

void Report(benchmark::State& state, char choice) {
  BigCatalog& big = Catalog();
  for (auto _ : state) {
    HeadlessSession s(big.drives, [](Pc& pc) { return SortProgram(pc).Run(); });
    s.RunToInput();
    for (const char* keys : {"", "\r", "\r", "\r", "\r", "W", "\r", "3", "1", "W", "OUT.TXT\r", "\r"}) {
      if (*keys == '\0') {
        s.Type(std::string(1, choice));
      } else {
        s.Type(keys);
      }
    }
    if (s.Text(24, 38, 4) != "DONE") state.SkipWithError("the report did not end");
  }
  std::ifstream out(big.WorkDir() / "OUT.TXT", std::ios::binary | std::ios::ate);
  state.counters["report_bytes"] = static_cast<double>(out.tellg());
}

void PlainSort(benchmark::State& state, const char* keys) {
  const std::string command = "LC_ALL=C sort -o '" + Catalog().tree.Path("sorted.txt").string() + "' '" +
                              Catalog().tree.Path(keys).string() + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("sort failed");
  }
}

void BM_GnuSortNames(benchmark::State& state) { PlainSort(state, "names.txt"); }
void BM_ReportByName(benchmark::State& state) { Report(state, '1'); }
void BM_GnuSortDates(benchmark::State& state) { PlainSort(state, "dates.txt"); }
void BM_ReportByDate(benchmark::State& state) { Report(state, '5'); }
BENCHMARK(BM_GnuSortNames)->Unit(benchmark::kMillisecond)->Iterations(BenchRounds(5))->Repetitions(BenchRounds(3));
BENCHMARK(BM_ReportByName)->Unit(benchmark::kMillisecond)->Iterations(BenchRounds(5))->Repetitions(BenchRounds(3));
BENCHMARK(BM_GnuSortDates)->Unit(benchmark::kMillisecond)->Iterations(BenchRounds(5))->Repetitions(BenchRounds(3));
BENCHMARK(BM_ReportByDate)->Unit(benchmark::kMillisecond)->Iterations(BenchRounds(5))->Repetitions(BenchRounds(3));

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  ox5::FastestRuns runs;
  if (!ox5::RunBenchmarks(argc, argv, runs)) return 1;
  runs.PrintRatio("BM_ReportByName / BM_GnuSortNames (goal: under 2)", "BM_ReportByName", "BM_GnuSortNames");
  runs.PrintRatio("BM_ReportByDate / BM_GnuSortDates (goal: under 2)", "BM_ReportByDate", "BM_GnuSortDates");
  return 0;
}
