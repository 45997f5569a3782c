/*
 * Fills a fixture tree with directories and files of predictable names and sizes, labels it
 * through the DOS layer, and times a run. The tree is built two levels deep, each directory filled
 * by the same helper with its own seed.
 */
#include "tests/support/bench_tree.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/dos/dos.h"

namespace ox5 {

namespace {

// File numbers start at seed * 100. With seed 3, file 4 is F304.DAT and file 5 is "long file name
// 305.text"; every_name_long gives file 4 the long form too.
void FillDirectory(FixtureTree& tree, const std::string& dir, int seed, int files, bool every_name_long) {
  for (int i = 0; i < files; ++i) {
    const std::string number = std::to_string(seed * 100 + i);
    const std::string name =
        i % 2 == 0 && !every_name_long ? "F" + number + ".DAT" : "long file name " + number + ".text";
    // Sizes repeat every 100 files: a folder of 30,000 would otherwise write 16 GB.
    tree.File(dir + "/" + name, std::string(static_cast<std::size_t>(i % 100 * 37), 'x'));
  }
}

}  // namespace

void BuildBenchTree(FixtureTree& tree, const BenchTreeShape& shape) {
  // Counts directories of both levels, so that each gets a different seed.
  int seed = 0;
  for (int t = 0; t < shape.top_directories; ++t) {
    const std::string top = (shape.every_name_long ? "Top directory " : "DIR") + std::to_string(t);
    FillDirectory(tree, top, seed++, shape.files_per_directory, shape.every_name_long);
    for (int s = 0; s < shape.subdirectories; ++s) {
      FillDirectory(tree, top + "/Sub directory " + std::to_string(s), seed++, shape.files_per_directory,
                    shape.every_name_long);
    }
  }
}

void LabelBenchTree(FixtureTree& tree) {
  Dos dos(tree.Drives());
  LabelBuffer label;
  // The name is shorter than the buffer, so the rest must be blanks already.
  label.fill(' ');
  const std::string name = "C:BENCH";
  std::copy(name.begin(), name.end(), label.begin());
  if (dos.VolumeLabel(label) != 0) throw std::runtime_error("the tree's label was not written");
}

double Milliseconds(const std::function<void()>& run) {
  // The steady clock isn't moved by changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace ox5
