// Reads a 1.44M floppy image of 200 files in 20 directories into the catalog through a
// headless OX5-READ, as the user does with main-menu item 1 (subdirectories "Y", the pause
// switched off), and lists the same image with "mdir -/ -a" in the same run, in turn with it;
// prints how many times longer the read takes than the listing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/run_length.h"
#include "tests/support/fat_images.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

// Ten directories in the root, each with one subdirectory; ten files in every directory.
void BuildImage(const fs::path& image, const fs::path& scratch) {
  MakeImage(image, 1440, "BENCH");
  fs::create_directories(scratch);
  for (int d = 0; d < 10; ++d) {
    const std::string dir = "::/DIR" + std::to_string(d);
    Mtools("mmd", image, dir + " " + dir + "/SUB");
    for (const std::string& target : {dir, dir + "/SUB"}) {
      std::string sources;
      for (int f = 0; f < 10; ++f) {
        const fs::path file = scratch / ("FILE" + std::to_string(f) + ".DAT");
        std::ofstream(file, std::ios::binary) << std::string(static_cast<std::size_t>(100 + 250 * f), 'b');
        sources += Quote(file.string()) + " ";
      }
      Mtools("mcopy -m", image, sources + Quote(target + "/"));
    }
  }
}

template <typename Step>
double Milliseconds(Step step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void ReadImage(HeadlessSession& s) {
  s.Type("1");
  ReadWholeDisk(s);
  s.Type("\x1b");
}

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  using namespace ox5;
  benchmark::Initialize(&argc, argv);
  FixtureTree tree;
  const fs::path image = tree.Path("bench.img");
  BuildImage(image, tree.Path("scratch"));
  const std::size_t files = MtoolsFiles(image).size();

  double read_ms = 1e300;
  double mdir_ms = 1e300;
  benchmark::RegisterBenchmark(
      "ReadImageAgainstMdir",
      [&](benchmark::State& state) {
        for (auto _ : state) {
          ReadSessionSetup setup;
          setup.folder_a = image;
          ReadSession rs(setup);
          rs.ToMainMenu();
          const double read = Milliseconds([&] { ReadImage(rs.session()); });
          const double mdir = Milliseconds([&] { benchmark::DoNotOptimize(Mtools("mdir -/ -a", image, "::")); });
          read_ms = std::min(read_ms, read);
          mdir_ms = std::min(mdir_ms, mdir);
          state.SetIterationTime(read / 1000);
        }
        state.counters["ratio"] = read_ms / mdir_ms;
      })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(BenchSeconds(2.0));
  benchmark::RunSpecifiedBenchmarks();
  std::printf(
      "Reading a 1.44M image of %zu files in 20 directories into the catalog: %.2fx the "
      "time of mdir -/ -a of the same image (%.1f ms against %.1f ms, fastest runs)\n",
      files, read_ms / mdir_ms, read_ms, mdir_ms);
  return 0;
}
