// Reads a tar of 30,000 files in 150 directories into the catalog through a headless OX5-READ
// (main-menu item 1, subdirectories "Y", the pause switched off) and lists the same tar with
// "tar -tvf" in the same run, in turn with it; prints how many times longer the read takes
// than the listing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/run_length.h"
#include "tests/support/fat_images.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

// 150 directories of 200 files each make the 30,000 files; BuildTar and the closing printf both
// take their counts from these two constants.
constexpr int kDirectories = 150;
constexpr int kFilesEach = 200;

void BuildTar(const fs::path& tar) {
  // The loop counts are pasted into the script as text, while the tar's path goes in as
  // sys.argv[1]. File f of each directory is 100 + f bytes long, so sizes run from 100 to 299, and
  // the fixed mtime keeps the entries the same from run to run.
  RunCommand("python3 -c " +
             Quote("import io, sys, tarfile\n"
                   "t = tarfile.open(sys.argv[1], 'w')\n"
                   "for d in range(" +
                   std::to_string(kDirectories) +
                   "):\n"
                   "    for f in range(" +
                   std::to_string(kFilesEach) +
                   "):\n"
                   "        i = tarfile.TarInfo('DIR%03d/F%05d.DAT' % (d, f)); i.size = 100 + f; i.mtime = 676987200\n"
                   "        t.addfile(i, io.BytesIO(b'b' * i.size))\n"
                   "t.close()\n") +
             " " + Quote(tar.string()));
}

// Wall-clock time on a clock that never steps back, so time spent waiting for a child process
// counts too.
template <typename Step>
double Milliseconds(Step step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Expects the session at the main menu; the closing Escape is part of the timed work.
void ReadArchive(HeadlessSession& s) {
  s.Type("1");
  ReadWholeDisk(s, "A:\\", "BENCH");  // an archive has no label
  s.Type("\x1b");
}

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  using namespace ox5;
  benchmark::Initialize(&argc, argv);
  FixtureTree tree;
  const fs::path tar = tree.Path("bench.tar");
  BuildTar(tar);

  // Start value above any real time, so the first round's std::min replaces it.
  double read_ms = 1e300;
  double tar_ms = 1e300;
  benchmark::RegisterBenchmark("ReadTarAgainstTarTv",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   // A new session each round, built and brought to the main menu
                                   // before the clock starts, so start-up is not counted.
                                   ReadSessionSetup setup;
                                   setup.folder_a = tar;
                                   ReadSession rs(setup);
                                   rs.ToMainMenu();
                                   const double read = Milliseconds([&] { ReadArchive(rs.session()); });
                                   const double list = Milliseconds([&] {
                                     benchmark::DoNotOptimize(RunCommand("tar -tvf " + Quote(tar.string())));
                                   });
                                   read_ms = std::min(read_ms, read);
                                   tar_ms = std::min(tar_ms, list);
                                   // Takes seconds, so 50 ms is passed as 0.05. The listing is
                                   // left out, so only reads count towards MinTime.
                                   state.SetIterationTime(read / 1000);
                                 }
                                 // The two minima may come from different rounds.
                                 state.counters["ratio"] = read_ms / tar_ms;
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(BenchSeconds(2.0));
  // The lambda runs only here, while the locals it captured by reference still exist.
  benchmark::RunSpecifiedBenchmarks();
  std::printf(
      "Reading a tar of %d files in %d directories into the catalog: %.2fx the time of "
      "tar -tvf of the same tar (%.1f ms against %.1f ms, fastest runs)\n",
      kDirectories * kFilesEach, kDirectories, read_ms / tar_ms, read_ms, tar_ms);
  return 0;
}
