// The walks that come before a change which a damaged catalog would turn into worse damage:
// a deletion or update of a disk, and the first reuse of a free record. Each follows the
// chains it will change and throws kCatalogDamaged at the first fault, before anything changes.
#include <string>
#include <vector>

#include "catalog/catalog_store.h"

namespace ox5 {

namespace {
const std::string kRootName(12, ' ');
}

// Follows one sibling chain; every member is of kind, names parent and links back to the one
// before it, and no record is reached twice (a circle, or a record shared with another chain).
std::vector<int> CatalogStore::SoundChain(int owner, char member_kind, std::vector<bool>& seen) const {
  std::vector<int> members;
  int before = 0;
  for (int i = Fetch(owner).first_child(); i != 0;) {
    CheckLink(i);
    const Record r = Fetch(i);
    if (seen[static_cast<std::size_t>(i)] || r.kind() != member_kind || r.parent() != owner || r.prev() != before) {
      throw FileError(err::kCatalogDamaged, catalog_file_ + ": the chain of record " + std::to_string(owner) +
                                                " is damaged at record " + std::to_string(i));
    }
    seen[static_cast<std::size_t>(i)] = true;
    members.push_back(i);
    before = i;
    i = r.next();
  }
  return members;
}

void CatalogStore::CheckDiskSound(int disk) const {
  std::vector<bool> seen(static_cast<std::size_t>(std::max(counters_.record_count, 1)), false);
  seen[0] = true;
  const std::vector<int> disks = SoundChain(0, kind::kDisk, seen);
  if (disk == 0) return;
  bool found = false;
  for (const int d : disks) found = found || d == disk;
  if (!found) throw FileError(err::kCatalogDamaged, catalog_file_ + ": record " + std::to_string(disk) + " is no disk of the chain");
  int last_level = -1;
  for (const int p : SoundChain(disk, kind::kPath, seen)) {
    const Record path = Fetch(p);
    const int level = path.level();
    const bool root = path.dir_name() == kRootName;
    // The disk's first path is its root, the only one at level 0; a level follows the one
    // before it by at most one; only the root has a blank name.
    const bool sound = last_level < 0 ? level == 0 && root : level > 0 && level <= last_level + 1 && !root;
    if (!sound) {
      throw FileError(err::kCatalogDamaged, catalog_file_ + ": path record " + std::to_string(p) +
                                                " is out of order in its disk");
    }
    last_level = level;
    SoundChain(p, kind::kFile, seen);
  }
}

void CatalogStore::CheckFreeListSound() const {
  std::vector<bool> seen(static_cast<std::size_t>(std::max(counters_.record_count, 1)), false);
  for (int i = counters_.free_head; i != 0;) {
    CheckLink(i);
    const Record r = Fetch(i);
    if (i == 0 || seen[static_cast<std::size_t>(i)] || r.kind() != kind::kFree) {
      throw FileError(err::kCatalogDamaged, catalog_file_ + ": the free list is damaged at record " + std::to_string(i));
    }
    seen[static_cast<std::size_t>(i)] = true;
    i = r.next();
  }
}

}  // namespace ox5
