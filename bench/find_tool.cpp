// ox5-find over a full catalog of 32,767 records, against grep -c over the catalog's CSV
// export (ox5-check --csv) in the same run. Both run as programs, so each pays for starting a
// process; ox5-find reads and checks the whole catalog, grep reads the whole CSV.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/fastest_runs.h"
#include "catalog/catalog_check.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/full_catalog.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

struct Files {
  FixtureTree tree;
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  std::uintmax_t dta_size = 0, csv_size = 0;
  Files() {
    const CatalogBytes bytes = FullCatalog().Bytes();
    std::ofstream(tree.Path("FULL.DTA"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.dta.data()), static_cast<std::streamsize>(bytes.dta.size()));
    std::ofstream(tree.Path("full.csv"), std::ios::binary) << RenderCsv(bytes);
    dta_size = fs::file_size(tree.Path("FULL.DTA"));
    csv_size = fs::file_size(tree.Path("full.csv"));
  }
  std::string Quoted(const std::string& name) const { return "'" + tree.Path(name).string() + "'"; }
};

Files& Catalog() {
  static Files files;
  return files;
}

// Runs a command with its output into a file, as often as the benchmark asks; the output of
// the last run is returned for the check.
std::string RunToFile(benchmark::State& state, const std::string& command) {
  const std::string out = Catalog().tree.Path("out").string();
  const std::string full = command + " > '" + out + "'";
  for (auto _ : state) {
    if (std::system(full.c_str()) == -1) state.SkipWithError("cannot run the command");
  }
  std::ifstream in(out);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_OxFindOneFile(benchmark::State& state) {
  const Files& f = Catalog();
  const std::string out = RunToFile(state, "'" + (f.bin / "ox5-find").string() + "' UNIQUE.ONE " + f.Quoted("FULL.DTA"));
  if (out.find("\tUNIQUE.ONE\t") == std::string::npos || out.find('\n') != out.size() - 1) {
    state.SkipWithError(("not the one match: " + out).c_str());
  }
}
BENCHMARK(BM_OxFindOneFile)->Unit(benchmark::kMillisecond);

void BM_GrepCountOverTheCsv(benchmark::State& state) {
  if (RunToFile(state, "grep -c ',UNIQUE,ONE,' " + Catalog().Quoted("full.csv")) != "1\n") {
    state.SkipWithError("grep did not count the one match");
  }
}
BENCHMARK(BM_GrepCountOverTheCsv)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  ox5::FastestRuns runs;
  if (!ox5::RunBenchmarks(argc, argv, runs)) return 1;
  std::printf(".DTA %ju bytes, its CSV %ju bytes\n", ox5::Catalog().dta_size, ox5::Catalog().csv_size);
  runs.PrintRatio("ox5-find / grep -c over the CSV", "BM_OxFindOneFile", "BM_GrepCountOverTheCsv");
  return 0;
}
