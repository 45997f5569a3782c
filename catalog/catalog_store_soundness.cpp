// The walks that come before a change which a damaged catalog would turn into worse damage:
// a deletion or update of a disk, and the first reuse of a free record. Each follows the
// chains it will change and throws kCatalogDamaged at the first fault, before anything changes.
#include <string>
#include <vector>

#include "catalog/catalog_store.h"
#include "catalog/chain_walk.h"
#include "catalog/path_order.h"

namespace ox5 {

// Follows one sibling chain; every member is of kind, names parent and links back to the one
// before it, and no record is reached twice (a circle, or a record shared with another chain).
std::vector<int> CatalogStore::SoundChain(int owner, char member_kind, std::vector<bool>& seen) const {
  std::vector<int> members;
  int before = 0;
  ChainWalk walk(*this, member_kind, owner);
  int i = Fetch(owner).first_child();
  for (; walk.Enter(i); i = Fetch(i).next()) {
    CheckLink(i);
    const Record r = Fetch(i);
    if (seen[static_cast<std::size_t>(i)] || !walk.Holds(r) || r.prev() != before) break;
    seen[static_cast<std::size_t>(i)] = true;
    members.push_back(i);
    before = i;
  }
  if (i != 0) {
    throw FileError(err::kCatalogDamaged, catalog_file_ + ": the chain of record " + std::to_string(owner) +
                                              " is damaged at record " + std::to_string(i));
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
  if (!found)
    throw FileError(err::kCatalogDamaged,
                    catalog_file_ + ": record " + std::to_string(disk) + " is no disk of the chain");
  int last_level = -1;
  for (const int p : SoundChain(disk, kind::kPath, seen)) {
    const Record path = Fetch(p);
    if (PathOrderOf(last_level, path).any()) {
      throw FileError(err::kCatalogDamaged,
                      catalog_file_ + ": path record " + std::to_string(p) + " is out of order in its disk");
    }
    last_level = path.level();
    SoundChain(p, kind::kFile, seen);
  }
}

void CatalogStore::CheckFreeListSound() const {
  std::vector<bool> seen(static_cast<std::size_t>(std::max(counters_.record_count, 1)), false);
  ChainWalk walk(*this, kind::kFree);
  int i = counters_.free_head;
  for (; walk.Enter(i); i = Fetch(i).next()) {
    CheckLink(i);
    if (seen[static_cast<std::size_t>(i)] || !walk.Holds(Fetch(i))) break;
    seen[static_cast<std::size_t>(i)] = true;
  }
  if (i != 0)
    throw FileError(err::kCatalogDamaged, catalog_file_ + ": the free list is damaged at record " + std::to_string(i));
}

}  // namespace ox5
