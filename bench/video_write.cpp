// What the screen's lock costs: one listing screen of a disk read (the screen cleared, the
// heading, 40 lines of a directory with their markers in two columns) written through Video,
// against the same cells stored into a bare array with neither lock nor change counter, and
// into the bare array with a lock taken for each text; and through Video again while a
// drawing thread takes a snapshot every millisecond, as a terminal front end does at frames.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/fastest_runs.h"
#include "platform/pc/video.h"

namespace ox5 {
namespace {

constexpr std::uint8_t kAttr = 0x07;

// The texts of one listing screen, made once: what is measured is the writing alone.
struct ListingTexts {
  std::string heading = "Reading Disk: BENCH  Path: \\T01\\S02";
  std::vector<std::string> lines;
  ListingTexts() {
    for (int i = 0; i < 40; ++i) {
      lines.push_back("LON~M42T.TXT   12-30-26      " + std::to_string(1000 + 37 * i));
    }
  }
};
const ListingTexts& Texts() {
  static const ListingTexts texts;
  return texts;
}

template <typename Write, typename Clear>
void ListingScreen(Write write, Clear clear) {
  const ListingTexts& t = Texts();
  clear();
  write(t.heading, 1, 1);
  for (int i = 0; i < 40; ++i) {
    const int row = 3 + i % 20;
    const int col = i < 20 ? 1 : 41;
    write(t.lines[static_cast<std::size_t>(i)], row, col);
    write(" ", row, col + 35);
  }
}

void WriteViaVideo(Video& video) {
  ListingScreen([&](const std::string& text, int row, int col) { video.WriteDirect(text, row, col, kAttr); },
                [&] { video.Clear(kAttr); });
}

void ListingScreenVideo(benchmark::State& state) {
  Video video;
  for (auto _ : state) {
    WriteViaVideo(video);
    benchmark::DoNotOptimize(video.CharAt(3, 1));
  }
}

void ListingScreenVideoWhileDrawing(benchmark::State& state) {
  Video video;
  std::atomic<bool> done{false};
  std::thread drawing([&] {
    while (!done.load()) {
      benchmark::DoNotOptimize(video.Snapshot());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  for (auto _ : state) {
    WriteViaVideo(video);
    benchmark::DoNotOptimize(video.CharAt(3, 1));
  }
  done = true;
  drawing.join();
}

// The bare array, with or without an uncontended lock taken for each text (the screen's lock
// alone, without the rest of Video).
void BareCells(benchmark::State& state, bool locked) {
  std::vector<Cell> cells(kScreenRows * kScreenCols);
  std::mutex mutex;
  auto store = [&](const std::string& text, int row, int col) {
    const auto at = static_cast<std::size_t>((row - 1) * kScreenCols + col - 1);
    const std::size_t count = std::min(text.size(), cells.size() - at);
    for (std::size_t k = 0; k < count; ++k) cells[at + k] = Cell{static_cast<std::uint8_t>(text[k]), kAttr};
  };
  auto clear = [&] { std::fill(cells.begin(), cells.end(), Cell{' ', kAttr}); };
  for (auto _ : state) {
    if (locked) {
      ListingScreen(
          [&](const std::string& text, int row, int col) {
            const std::lock_guard lock(mutex);
            store(text, row, col);
          },
          [&] {
            const std::lock_guard lock(mutex);
            clear();
          });
    } else {
      ListingScreen(store, clear);
    }
    benchmark::DoNotOptimize(cells.data());
    benchmark::ClobberMemory();
  }
}
void ListingScreenBareCells(benchmark::State& state) { BareCells(state, false); }
void ListingScreenBareCellsLocked(benchmark::State& state) { BareCells(state, true); }

BENCHMARK(ListingScreenVideo);
BENCHMARK(ListingScreenVideoWhileDrawing);
BENCHMARK(ListingScreenBareCells);
BENCHMARK(ListingScreenBareCellsLocked);

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  ox5::FastestRuns runs;
  if (!ox5::RunBenchmarks(argc, argv, runs)) return 1;
  runs.PrintRatio("listing screen through Video against bare cells", "ListingScreenVideo", "ListingScreenBareCells");
  runs.PrintRatio("bare cells with a lock for each text against bare cells", "ListingScreenBareCellsLocked",
                  "ListingScreenBareCells");
  runs.PrintRatio("the same while a drawing thread takes snapshots", "ListingScreenVideoWhileDrawing",
                  "ListingScreenBareCells");
  return 0;
}
