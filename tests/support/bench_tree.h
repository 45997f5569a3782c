#pragma once
// The tree the disk benchmarks read: 30,000 files in 2,500 directories (50 directories in the
// root, 49 subdirectories in each, 12 files in every one of them). Half the files have DOS
// names, half long host names with blanks that get short names; sizes run from 0 up.
#include <functional>

#include "tests/support/fixture_tree.h"

namespace ox5 {

inline constexpr int kBenchTopDirectories = 50;
inline constexpr int kBenchSubdirectories = 49;  // 50 + 50 x 49 = 2,500 directories
inline constexpr int kBenchFilesPerDirectory = 12;

// Fills the (empty) fixture tree with the benchmark tree.
void BuildBenchTree(FixtureTree& tree);

// The wall-clock time of one run, in milliseconds.
double Milliseconds(const std::function<void()>& run);

}  // namespace ox5
