#pragma once
// The trees the disk benchmarks read. The large one: 30,000 files in 2,500 directories (50
// directories in the root, 49 subdirectories in each, 12 files in every one of them); the
// small one, a disk as most are: 3,000 files in 300 directories (20, 14 and 10). Half the
// files have DOS names, half long host names with blanks that get short names; sizes run
// from 0 up. The long-name one has the small one's shape, and every name in it is long. The
// big folder: 30,000 files in one directory, as a camera card or a download folder holds.
#include <functional>

#include "tests/support/fixture_tree.h"

namespace ox5 {

struct BenchTreeShape {
  int top_directories;
  int subdirectories;  // in each top directory
  int files_per_directory;
  bool every_name_long = false;  // directories and files alike
};
inline constexpr BenchTreeShape kLargeBenchTree{50, 49, 12};  // 50 + 50 x 49 = 2,500 directories
inline constexpr BenchTreeShape kSmallBenchTree{20, 14, 10};  // 20 + 20 x 14 = 300 directories
inline constexpr BenchTreeShape kLongNamesBenchTree{20, 14, 10, true};
inline constexpr BenchTreeShape kBigFolderBenchTree{1, 0, 30000};

// Fills the (empty) fixture tree with the benchmark tree.
void BuildBenchTree(FixtureTree& tree, const BenchTreeShape& shape = kLargeBenchTree);
// Gives the tree (drive C:) the volume label BENCH, the disk name a read of it takes.
void LabelBenchTree(FixtureTree& tree);

// The wall-clock time of one run, in milliseconds.
double Milliseconds(const std::function<void()>& run);

}  // namespace ox5
