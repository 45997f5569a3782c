/*
 * Adds the disks and their paths first, keeping the path indexes, then deals files to those paths
 * in turn until the builder's record count reaches kMaxRecords.
 */
#include "tests/support/full_catalog.h"

#include <string>
#include <vector>

namespace ox5 {

CatalogBuilder FullCatalog() {
  CatalogBuilder c;
  std::vector<int> paths;
  for (int d = 0; d < 20; ++d) {
    const int disk = c.AddDisk("DISK" + std::to_string(d), 5, 1000);
    paths.push_back(c.AddPath(disk, "", 0));
    for (int p = 1; p < 16; ++p) paths.push_back(c.AddPath(disk, "DIR" + std::to_string(p), 1));
  }
  for (int f = 0; c.record_count() < kMaxRecords; ++f) {
    // With 320 paths, this file lands at paths[185], which is DIR9 of DISK11.
    const bool unique = f == 12345;
    c.AddFile(paths[static_cast<std::size_t>(f) % paths.size()], unique ? "UNIQUE" : "F" + std::to_string(f),
              unique ? "ONE" : "DAT", 1000.0 + f, f % 9000);
  }
  return c;
}

}  // namespace ox5
