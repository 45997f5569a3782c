#pragma once
// A plain walk of a host directory tree: each directory read once, each entry looked at with
// one stat, nothing more. The yardstick that the directory search is measured against.
#include <cstdint>
#include <string>

namespace ox5 {

struct TreeWalkCount {
  std::uint64_t directories = 0;  // below the root
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
};

TreeWalkCount PlainTreeWalk(const std::string& root);

}  // namespace ox5
