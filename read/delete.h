#pragma once
// Deleting a whole disk, or one path with every path below it, from the catalog. Removed
// records go onto the catalog's free list; the descriptions of removed files are freed.
#include <functional>

#include "read/context.h"

namespace ox5 {

// Deletes the path start and the paths after it in its disk's chain that lie below it (all
// paths after it when whole_disk is set): first the file records of every such path, then
// the path records. on_file and on_path run once per record deleted (progress marks).
void DeletePathTree(CatalogStore& store, int start, bool whole_disk, const std::function<void()>& on_file,
                    const std::function<void()>& on_path);

}  // namespace ox5
