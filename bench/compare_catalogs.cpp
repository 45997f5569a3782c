// Two 15,000-file catalogs compared through a headless OX5-SORT, the report written to a text
// file, as the user makes it (the two catalogs do not fit the sort array together, so their
// entries go through runs on a work drive and the cascade merge); against comm over the two
// catalogs' name lists, already sorted, and against sorting both lists and comm together, in
// the same run. The work drive is a RAM disk (a folder in /dev/shm) where there is one. The
// fastest run of each counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/fastest_runs.h"
#include "bench/run_length.h"
#include "catalog/options.h"
#include "platform/pc/headless.h"
#include "sort/sort_program.h"
#include "tests/support/bench_catalogs.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

struct TwoCatalogs {
  FixtureTree tree;
  DriveMap drives;
  std::filesystem::path ram_disk;
  TwoCatalogs() {
    drives = tree.Drives({{'C', "c"}, {'W', "w"}});
    if (std::filesystem::is_directory("/dev/shm")) {
      ram_disk = "/dev/shm/ox5-compare-bench-" + std::to_string(std::random_device{}());
      std::filesystem::create_directory(ram_disk);
      drives.Map('W', ram_disk.string());
    }
    const CompareBenchCatalogs two = MakeCompareBenchCatalogs(5, 5, tree.root());
    Dos dos(drives);
    Options options;
    SaveOptions(dos, options);
    Write("c/OX5-FILE.DTA", two.first.Bytes().dta);
    Write("c/SECOND.DTA", two.second.Bytes().dta);
  }
  ~TwoCatalogs() {
    std::error_code ignored;
    if (!ram_disk.empty()) std::filesystem::remove_all(ram_disk, ignored);
  }
  void Write(const char* relative, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(tree.Path(relative), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Path(const char* relative) const { return "'" + tree.Path(relative).string() + "'"; }
};

TwoCatalogs& Catalogs() {
  static TwoCatalogs catalogs;
  return catalogs;
}

void BM_Compare(benchmark::State& state) {
  TwoCatalogs& two = Catalogs();
  for (auto _ : state) {
    HeadlessSession s(two.drives, [](Pc& pc) { return SortProgram(pc).Run(); });
    s.RunToInput();
    for (const char* keys : {"7", "OX5-FILE\r", "SECOND\r", "N", "W", "3", "W", "OUT.TXT\r", "\r"}) s.Type(keys);
    if (s.Text(25, 29, 5) != "press") state.SkipWithError("the comparison did not end");
  }
  const std::filesystem::path out = (two.ram_disk.empty() ? two.tree.Path("w") : two.ram_disk) / "OUT.TXT";
  state.counters["report_bytes"] = static_cast<double>(std::filesystem::file_size(out));
}

void Shell(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("the command failed");
  }
}

void BM_CommSorted(benchmark::State& state) {
  const TwoCatalogs& two = Catalogs();
  Shell(state,
        "LC_ALL=C comm " + two.Path("first.sorted") + " " + two.Path("second.sorted") + " > " + two.Path("comm.txt"));
}

void BM_SortAndComm(benchmark::State& state) {
  const TwoCatalogs& two = Catalogs();
  Shell(state, "LC_ALL=C sort -o " + two.Path("a.txt") + " " + two.Path("first.txt") + " && LC_ALL=C sort -o " +
                   two.Path("b.txt") + " " + two.Path("second.txt") + " && LC_ALL=C comm " + two.Path("a.txt") + " " +
                   two.Path("b.txt") + " > " + two.Path("comm.txt"));
}

BENCHMARK(BM_CommSorted)->Unit(benchmark::kMillisecond)->Iterations(BenchRounds(5))->Repetitions(BenchRounds(3));
BENCHMARK(BM_SortAndComm)->Unit(benchmark::kMillisecond)->Iterations(BenchRounds(5))->Repetitions(BenchRounds(3));
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond)->Iterations(BenchRounds(5))->Repetitions(BenchRounds(3));

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  ox5::FastestRuns runs;
  if (!ox5::RunBenchmarks(argc, argv, runs)) return 1;
  for (const char* plain : {"BM_CommSorted", "BM_SortAndComm"}) {
    runs.PrintRatio(std::string("BM_Compare / ") + plain, "BM_Compare", plain);
  }
  return 0;
}
