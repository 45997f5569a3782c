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

#include "tests/support/fat_images.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

constexpr int kDirectories = 150;
constexpr int kFilesEach = 200;

void BuildTar(const fs::path& tar) {
  RunCommand("python3 -c " + Quote(
      "import io, sys, tarfile\n"
      "t = tarfile.open(sys.argv[1], 'w')\n"
      "for d in range(" + std::to_string(kDirectories) + "):\n"
      "    for f in range(" + std::to_string(kFilesEach) + "):\n"
      "        i = tarfile.TarInfo('DIR%03d/F%05d.DAT' % (d, f)); i.size = 100 + f; i.mtime = 676987200\n"
      "        t.addfile(i, io.BytesIO(b'b' * i.size))\n"
      "t.close()\n") + " " + Quote(tar.string()));
}

template <typename Step>
double Milliseconds(Step step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void ReadArchive(HeadlessSession& s) {
  s.Type("1");
  s.Type("A:\\\r");
  for (int answers = 0; answers < 1000; ++answers) {
    if (s.Text(25, 17, 45).find("to quit asking.") != std::string::npos) {
      s.Type("Q");
    } else if (s.Text(25, 11, 40).find("to use same disk name") != std::string::npos) {
      s.Type("BENCH\r");  // an archive has no label
    } else if (s.Text(25, 18, 44) == "Do you want to change the disk label (y/N)? ") {
      s.Type("N");
    } else if (s.Text(25, 16, 40) == "Done.  Add sub-directories in this path?") {
      s.Type("Y");
    } else if (s.Text(12, 8, 17) == "Enter drive:\\path") {
      s.Type("\x1b");
      return;
    } else {
      throw std::runtime_error("unexpected screen while reading:\n" + s.Screen());
    }
  }
  throw std::runtime_error("the read did not end");
}

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  using namespace ox5;
  benchmark::Initialize(&argc, argv);
  FixtureTree tree;
  const fs::path tar = tree.Path("bench.tar");
  BuildTar(tar);

  double read_ms = 1e300;
  double tar_ms = 1e300;
  benchmark::RegisterBenchmark("ReadTarAgainstTarTv", [&](benchmark::State& state) {
    for (auto _ : state) {
      ReadSessionSetup setup;
      setup.folder_a = tar;
      ReadSession rs(setup);
      rs.ToMainMenu();
      const double read = Milliseconds([&] { ReadArchive(rs.session()); });
      const double list = Milliseconds([&] { benchmark::DoNotOptimize(RunCommand("tar -tvf " + Quote(tar.string()))); });
      read_ms = std::min(read_ms, read);
      tar_ms = std::min(tar_ms, list);
      state.SetIterationTime(read / 1000);
    }
    state.counters["ratio"] = read_ms / tar_ms;
  })->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("Reading a tar of %d files in %d directories into the catalog: %.2fx the time of "
              "tar -tvf of the same tar (%.1f ms against %.1f ms, fastest runs)\n",
              kDirectories * kFilesEach, kDirectories, read_ms / tar_ms, read_ms, tar_ms);
  return 0;
}
