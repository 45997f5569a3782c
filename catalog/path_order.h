#pragma once
// The order of a disk's path chain, its tree in pre-order: the first path is the root (level
// 0, a blank name) and the only one at level 0; each later path lies at most one level below
// the one before it; only the root has a blank name.
#include "catalog/records.h"

namespace ox5 {

struct PathOrderFaults {
  bool first_not_root = false;  // the first path is not the root
  bool second_root = false;     // a later path at level 0
  bool level_skipped = false;   // more than one level below the path before it
  bool blank_name = false;      // a blank name at a level other than 0
  bool any() const { return first_not_root || second_root || level_skipped || blank_name; }
};

// What is out of order in path, the next of its disk's chain after a path of last_level (-1
// for the first path of the chain).
PathOrderFaults PathOrderOf(int last_level, const Record& path);

}  // namespace ox5
