// The counts of a disk read and the staged records carried into the catalog.
#include <algorithm>
#include <map>

#include "catalog/catalog_store.h"
#include "catalog/chain_walk.h"
#include "platform/drive/errors.h"
#include "tools/add/add_tool.h"

namespace ox5 {

namespace {

// Every file record of a disk (index and record): the disk's path chain, then each path's
// file chain; paths counts the path records.
template <typename OnFile>
void WalkDisk(CatalogStore& store, int disk, int& paths, OnFile on_file) {
  paths = 0;
  store.ReadRecord(disk);
  ChainWalk path_walk(store, kind::kPath, disk);
  for (int path = store.record().first_child(); path_walk.Read(store, path);) {
    const int next_path = store.record().next();
    ++paths;
    ChainWalk file_walk(store, kind::kFile, path);
    for (int file = store.record().first_child(); file_walk.Read(store, file); file = store.record().next()) {
      on_file(file, store.record());
    }
    if (file_walk.damaged()) throw FileError(err::kCatalogDamaged, file_walk.Fault());
    path = next_path;
  }
  if (path_walk.damaged()) throw FileError(err::kCatalogDamaged, path_walk.Fault());
}

std::map<int, Record> FilesOfDisk(CatalogStore& store, int disk) {
  std::map<int, Record> files;
  int paths = 0;
  WalkDisk(store, disk, paths, [&](int index, const Record& file) { files.emplace(index, file); });
  return files;
}

bool SameFile(const Record& a, const Record& b) {
  return a.parent() == b.parent() && std::equal(a.bytes().begin() + 9, a.bytes().begin() + 20, b.bytes().begin() + 9);
}

}  // namespace

void CountDisk(CatalogStore& store, int disk, int& files, int& paths) {
  files = 0;
  WalkDisk(store, disk, paths, [&](int, const Record&) { ++files; });
}

UpdateCounts CountUpdate(CatalogStore& before, CatalogStore& after, int disk) {
  const std::map<int, Record> old_files = FilesOfDisk(before, disk);
  const std::map<int, Record> new_files = FilesOfDisk(after, disk);
  UpdateCounts counts;
  for (const auto& [index, old_file] : old_files) {
    const auto now = new_files.find(index);
    if (now == new_files.end() || !SameFile(old_file, now->second)) {
      ++counts.dltd;
    } else if (std::equal(old_file.bytes().begin() + 22, old_file.bytes().begin() + 28,
                          now->second.bytes().begin() + 22)) {
      ++counts.same;
    } else {
      ++counts.chng;
    }
  }
  // A record freed by the update may have been taken again by a new file.
  for (const auto& [index, new_file] : new_files) {
    const auto was = old_files.find(index);
    if (was == old_files.end() || !SameFile(was->second, new_file)) ++counts.added;
  }
  return counts;
}

void CarryInto(CatalogStore& staged, CatalogStore& catalog) {
  const int old_count = catalog.counters().record_count;
  const int count = staged.counters().record_count;
  // The counters first: records past the catalog's old end are then within it.
  catalog.counters() = staged.counters();
  staged.MakeHeaderCurrent();
  const Record header = staged.record();
  catalog.MakeHeaderCurrent();
  catalog.record() = header;
  catalog.WriteRecord();
  for (int i = 1; i < count; ++i) {
    staged.ReadRecord(i);
    if (i < old_count) {
      catalog.ReadRecord(i);
      if (catalog.record().bytes() == staged.record().bytes()) continue;
    }
    catalog.WriteRecord(i, staged.record());
  }
  for (int i = 1; i < count; ++i) {
    const std::optional<std::string_view> staged_name = staged.LongNameOf(i);
    const std::optional<std::string_view> name = catalog.LongNameOf(i);
    if (!staged_name && !name) continue;
    if (staged_name && name && *staged_name == *name) continue;
    catalog.SetLongName(i, staged_name ? std::string(*staged_name) : std::string());
  }
  catalog.Save();
}

}  // namespace ox5
