// The lookups and additions of the disk reading: disks by name, paths by name and level,
// new file records.
#include "catalog/catalog_store.h"
#include "catalog/chain_walk.h"

namespace ox5 {

namespace {
constexpr std::size_t kDiskNameWidth = 11;
constexpr std::size_t kDirNameWidth = 12;
const std::string kRootName(kDirNameWidth, ' ');
}  // namespace

// Disk fields or a path for disk 0 would land in the header or in the disk chain.
void CatalogStore::CheckDiskChosen() const {
  CheckLink(current_disk_);
  if (current_disk_ == 0) throw FileError(err::kCatalogDamaged, catalog_file_ + ": no current disk");
}

int CatalogStore::FindDiskByName(std::string_view name) {
  const std::string wanted = PadRight(name, kDiskNameWidth);
  FirstDisk();
  prev_ = 0;
  ChainWalk walk(*this, kind::kDisk);
  for (int i = current_; walk.Read(*this, i); i = buffer_.next()) {
    if (buffer_.disk_name() == wanted) {
      current_disk_ = current_;
      return current_disk_;
    }
    prev_ = current_;
  }
  // A disk chain that runs on into paths or files must not give one of them as a disk (its
  // fields would be overwritten with a disk's) nor as the last disk to add after.
  if (walk.damaged()) throw FileError(err::kCatalogDamaged, catalog_file_ + ": " + walk.Fault());
  MakeHeaderCurrent();
  return 0;
}

int CatalogStore::AddDisk(std::string_view name, int disk_type, double free_kb, Allocation how) {
  current_disk_ = InsertAfter(0, prev_, how);
  ++counters_.disk_count;
  WriteDiskFields(name, disk_type, free_kb);
  return current_disk_;
}

void CatalogStore::WriteDiskFields(std::string_view name, int disk_type, double free_kb) {
  CheckDiskChosen();
  if (current_ != current_disk_) ReadRecord(current_disk_);
  buffer_.set_disk_type(disk_type);
  buffer_.set_free_kb(free_kb);
  buffer_.set_disk_name(name);
  buffer_.set_kind(kind::kDisk);
  WriteRecord();
}

int CatalogStore::FindPath(std::string_view name, int level, int start_record) {
  const std::string wanted = PadRight(name, kDirNameWidth);
  if (wanted == kRootName) level = 0;
  int last = 0;
  int i = 0;
  if (level == 0 || start_record == 0) {  // the whole path chain of the disk
    CheckLink(current_disk_);
    i = Fetch(current_disk_).first_child();
  } else {
    CheckLink(start_record);
    last = start_record;
    i = Fetch(start_record).next();
  }
  // A chain that runs on into another disk's paths, or into records that are no paths, must
  // not give one of them as a path of this disk (its files would be merged or deleted).
  ChainWalk walk(*this, kind::kPath, current_disk_);
  for (; walk.Read(*this, i); i = buffer_.next()) {
    // Compared where the record holds the name: an update looks at many paths per directory.
    if (RecordNameView(buffer_) == wanted && buffer_.level() == level) {
      current_path_ = i;
      return current_path_;
    }
    if (level > 0 && buffer_.level() < level) break;  // past the end of the start's subtree
    last = i;
  }
  if (walk.damaged()) throw FileError(err::kCatalogDamaged, catalog_file_ + ": " + walk.Fault());
  current_path_ = 0;
  prev_ = last;
  return 0;
}

int CatalogStore::AddPath(std::string_view name, int level) {
  CheckDiskChosen();
  current_path_ = InsertAfter(current_disk_, prev_);
  ++counters_.path_count;
  const std::string dir_name = PadRight(name, kDirNameWidth);
  buffer_.set_level(dir_name == kRootName ? 0 : level);
  buffer_.set_dir_name(dir_name);
  buffer_.set_kind(kind::kPath);
  WriteRecord();
  return current_path_;
}

int CatalogStore::AddFile(int path, int after, std::string_view name, std::string_view ext) {
  current_path_ = path;
  const int file = InsertAfter(path, after);
  ++counters_.file_count;
  buffer_.set_file_name(name);
  buffer_.set_file_ext(ext);
  buffer_.set_kind(kind::kFile);
  WriteRecord();
  return file;
}

void CatalogStore::DeleteFilesOfPath(int path, const std::function<void()>& on_file) {
  current_path_ = path;
  ReadRecord(path);
  // A chain that runs on into another path's files must not delete them too.
  ChainWalk walk(*this, kind::kFile, path);
  for (int i = buffer_.first_child(); walk.Read(*this, i);) {
    const int description = buffer_.description_ref();
    const int next = buffer_.next();
    if (on_file) on_file();
    DeleteRecord();
    if (description != 0) {
      OpenDescriptions();
      // Only a record in use is freed: a damaged reference must not put a record on the
      // free chain twice.
      if (description >= 1 && description <= desc_file_records_) {
        ReadDescription(description);
        if (desc_buffer_.kind() == kind::kDescription) FreeDescription(description);
      }
    }
    i = next;
  }
  if (walk.damaged()) throw FileError(err::kCatalogDamaged, catalog_file_ + ": " + walk.Fault());
}

}  // namespace ox5
