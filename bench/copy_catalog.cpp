// A full catalog (32,767 records, a description for every fourth file) copied whole through a
// headless OX5-COPY as the user copies it (every disk, the same description length), against
// cp of its two files, in the same run; and against cp followed by sync -d of the copies, the
// durability the program gives its new files (fdatasync of each and of the folder). The new
// files are removed before each run, outside the time. The fastest run of each counts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/fastest_runs.h"
#include "bench/run_length.h"
#include "catalog/options.h"
#include "copy/copy_program.h"
#include "platform/pc/headless.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/full_catalog.h"

namespace ox5 {
namespace {

struct FullSource {
  FixtureTree tree;
  DriveMap drives = tree.Drives();
  FullSource() {
    CatalogBuilder c = FullCatalog();
    c.Describe(0, "Header", "The full catalog");
    for (int i = 1; i < c.record_count(); ++i) {
      if (c.record(i).kind() == kind::kFile && i % 4 == 0) c.Describe(i, "Data", "File number " + std::to_string(i));
    }
    const CatalogBytes bytes = c.Bytes();
    Write("SRC.DTA", bytes.dta);
    Write("SRC.DT2", *bytes.dt2);
    std::filesystem::create_directory(tree.Path("cp"));
    Dos dos(drives);
    Options options;
    SaveOptions(dos, options);
  }
  void Write(const char* name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(tree.Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Remove(const char* a, const char* b) {
    std::filesystem::remove(tree.Path(a));
    std::filesystem::remove(tree.Path(b));
  }
};

FullSource& Source() {
  static FullSource source;
  return source;
}

void BM_CopyCatalog(benchmark::State& state) {
  FullSource& source = Source();
  for (auto _ : state) {
    state.PauseTiming();
    source.Remove("NEW.DTA", "NEW.DT2");
    state.ResumeTiming();
    HeadlessSession s(source.drives, [](Pc& pc) { return CopyProgram(pc).Run(); });
    s.RunToInput();
    for (const char* keys : {"SRC\r", "NEW\r", "\r", "\x1b"}) s.Type(keys);
    if (s.Text(25, 29, 27) != "Press any key to continue: ") state.SkipWithError("the copy did not end");
    s.Type("x");
  }
  state.counters["dta_bytes"] = static_cast<double>(std::filesystem::file_size(source.tree.Path("NEW.DTA")));
  state.counters["dt2_bytes"] = static_cast<double>(std::filesystem::file_size(source.tree.Path("NEW.DT2")));
}

void Cp(benchmark::State& state, bool synced) {
  FullSource& source = Source();
  std::string command = "cp '" + source.tree.Path("SRC.DTA").string() + "' '" + source.tree.Path("SRC.DT2").string() +
                        "' '" + source.tree.Path("cp").string() + "'";
  if (synced) {
    command += " && sync -d '" + source.tree.Path("cp/SRC.DTA").string() + "' '" +
               source.tree.Path("cp/SRC.DT2").string() + "' '" + source.tree.Path("cp").string() + "'";
  }
  for (auto _ : state) {
    state.PauseTiming();
    source.Remove("cp/SRC.DTA", "cp/SRC.DT2");
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
  }
}

void BM_Cp(benchmark::State& state) { Cp(state, false); }
void BM_CpSynced(benchmark::State& state) { Cp(state, true); }

BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->Iterations(BenchRounds(10))->Repetitions(BenchRounds(3));
BENCHMARK(BM_CpSynced)->Unit(benchmark::kMillisecond)->Iterations(BenchRounds(10))->Repetitions(BenchRounds(3));
BENCHMARK(BM_CopyCatalog)->Unit(benchmark::kMillisecond)->Iterations(BenchRounds(10))->Repetitions(BenchRounds(3));

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  ox5::FastestRuns runs;
  if (!ox5::RunBenchmarks(argc, argv, runs)) return 1;
  runs.PrintRatio("BM_CopyCatalog / BM_Cp", "BM_CopyCatalog", "BM_Cp");
  runs.PrintRatio("BM_CopyCatalog / BM_CpSynced", "BM_CopyCatalog", "BM_CpSynced");
  return 0;
}
