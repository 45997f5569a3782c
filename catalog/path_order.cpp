/*
 * Judges one path at a time from its own fields and the level before it, keeping no chain state
 * between calls.
 */
#include "catalog/path_order.h"

#include <string>

namespace ox5 {

PathOrderFaults PathOrderOf(int last_level, const Record& path) {
  // dir_name() keeps its padding, so a blank name is exactly 12 blanks; zero bytes do not count.
  static const std::string kRootName(12, ' ');
  const int level = path.level();
  const bool blank = path.dir_name() == kRootName;
  PathOrderFaults faults;
  if (last_level < 0) {
    faults.first_not_root = !(level == 0 && blank);
  } else {
    faults.second_root = level == 0;
    // After level 2, level 3 passes and 4 is a fault; climbing back to 1 passes.
    faults.level_skipped = level > last_level + 1;
  }
  faults.blank_name = blank && level != 0;
  return faults;
}

}  // namespace ox5
