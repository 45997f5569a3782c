// The walk of every directory below the target path: the disk's path chain is in pre-order,
// so the subtree is the run of records after the target with a greater level, and the records
// UpdatePath adds for a directory follow it and are visited in turn.
#include "catalog/chain_walk.h"
#include "platform/codepage/dos_text.h"
#include "read/delete.h"
#include "read/disk_reader.h"

namespace ox5 {

namespace {
// A name no DOS directory can have: read as part of a path it would lead elsewhere (".." to
// the parent, "\" or "/" into another directory), so its record stands for a directory that
// is gone.
bool IsImpossibleDirectoryName(const std::string& name) {
  return name.empty() || name == "." || name == ".." || name.find_first_of("\\/:") != std::string::npos;
}
// The tree is read ahead of the walk while it lasts (a key wait forgets what was read).
class TreeReadAhead {
 public:
  explicit TreeReadAhead(Dos& dos) : dos_(dos) { dos_.ReadTreeAhead(true); }
  ~TreeReadAhead() { dos_.ReadTreeAhead(false); }
  TreeReadAhead(const TreeReadAhead&) = delete;
  TreeReadAhead& operator=(const TreeReadAhead&) = delete;

 private:
  Dos& dos_;
};
}  // namespace

void DiskReader::WalkSubdirectories(int target_path) {
  const TreeReadAhead read_ahead(ctx_.dos());
  ctx_.trap.At(read_step::kWalk);
  store_.ReadRecord(target_path);
  const int base_level = store_.record().level();
  int path = store_.record().next();
  // A damaged link out of the disk's path chain must not make another disk's path read,
  // merged or removed as one of this disk. The catalog grows while it is walked (the paths
  // UpdatePath adds are visited in turn): the walk is bounded by the most a catalog holds.
  ChainWalk walk(kMaxRecords, kind::kPath, store_.current_disk());
  while (path != 0) {
    ctx_.trap.At(read_step::kWalk);
    if (!walk.Read(store_, path)) throw FileError(err::kCatalogDamaged);
    const int level = store_.record().level();
    if (level <= base_level) break;
    if (static_cast<int>(components_.size()) <= level) components_.resize(level + 1);
    components_[level] = UpToBlank(store_.record().dir_name());
    std::string full_path;
    for (int k = 1; k <= level; ++k) full_path += "\\" + components_[k];

    screen_.Locate(20, 10);
    progress_col_ = 10;
    const DirectoryRead read =
        IsImpossibleDirectoryName(components_[level]) ? DirectoryRead::kVanished : ReadDirectory(full_path);
    if (read == DirectoryRead::kVanished) {
      path = RemoveVanishedPath(path);
      continue;
    }
    if (read == DirectoryRead::kRead) {  // one that could not be read is left as it is
      SortByEntryBytes(table_);
      ShowTable();
      UpdatePath(path);
    }
    store_.ReadRecord(path);
    path = store_.record().next();
  }
}

int DiskReader::RemoveVanishedPath(int path_record) {
  ctx_.trap.At(read_step::kRemovePath);
  store_.ReadRecord(path_record);
  const int level = store_.record().level();
  // Find where the subtree ends before anything is removed: no link of a removed record is
  // followed afterwards.
  int after = store_.record().next();
  ChainWalk walk(store_, kind::kPath, store_.record().parent());
  for (; walk.Read(store_, after); after = store_.record().next()) {
    if (store_.record().level() <= level) break;
  }
  if (walk.damaged()) throw FileError(err::kCatalogDamaged);

  DeletePathTree(
      store_, path_record, false, [this] { ProgressMark('.'); }, [this] { ProgressMark('+'); });
  return after;
}

void DiskReader::ProgressMark(char mark) {
  if (progress_col_ > 80) return;
  screen_.PrintAt(std::string(1, mark), 20, progress_col_++);
}

}  // namespace ox5
