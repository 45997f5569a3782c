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
  CheckLink(current_disk);
  if (current_disk == 0) throw FileError(err::kCatalogDamaged, catalog_file_ + ": no current disk");
}

bool CatalogStore::FindDiskByName(std::string_view name) {
  const std::string wanted = PadRight(name, kDiskNameWidth);
  FirstDisk();
  prev = 0;
  ChainWalk walk(*this, kind::kDisk);
  for (int i = current; walk.Read(*this, i); i = buffer_.next()) {
    if (buffer_.disk_name() == wanted) {
      current_disk = current;
      return true;
    }
    prev = current;
  }
  // A disk chain that runs on into paths or files must not give one of them as a disk (its
  // fields would be overwritten with a disk's) nor as the last disk to add after.
  if (walk.damaged()) throw FileError(err::kCatalogDamaged, catalog_file_ + ": " + walk.Fault());
  MakeHeaderCurrent();
  return false;
}

void CatalogStore::AddDisk(std::string_view name, int disk_type, double free_kb, Allocation how) {
  parent = 0;
  InsertAfter(how);
  current_disk = current;
  ++counters_.disk_count;
  WriteDiskFields(name, disk_type, free_kb);
}

void CatalogStore::WriteDiskFields(std::string_view name, int disk_type, double free_kb) {
  CheckDiskChosen();
  if (current != current_disk) ReadRecord(current_disk);
  buffer_.set_disk_type(disk_type);
  buffer_.set_free_kb(free_kb);
  buffer_.set_disk_name(name);
  buffer_.set_kind(kind::kDisk);
  WriteRecord();
}

bool CatalogStore::FindPath(std::string_view name, int level, int start_record) {
  const std::string wanted = PadRight(name, kDirNameWidth);
  if (wanted == kRootName) level = 0;
  int last = 0;
  int i = 0;
  if (level == 0 || start_record == 0) {  // the whole path chain of the disk
    CheckLink(current_disk);
    i = Fetch(current_disk).first_child();
  } else {
    CheckLink(start_record);
    last = start_record;
    i = Fetch(start_record).next();
  }
  // A chain that runs on into another disk's paths, or into records that are no paths, must
  // not give one of them as a path of this disk (its files would be merged or deleted).
  ChainWalk walk(*this, kind::kPath, current_disk);
  for (; walk.Read(*this, i); i = buffer_.next()) {
    // Compared where the record holds the name: an update looks at many paths per directory.
    if (RecordNameView(buffer_) == wanted && buffer_.level() == level) {
      current_path = i;
      return true;
    }
    if (level > 0 && buffer_.level() < level) break;  // past the end of the start's subtree
    last = i;
  }
  if (walk.damaged()) throw FileError(err::kCatalogDamaged, catalog_file_ + ": " + walk.Fault());
  current_path = 0;
  prev = last;
  return false;
}

void CatalogStore::AddPath(std::string_view name, int level) {
  CheckDiskChosen();
  parent = current_disk;
  InsertAfter();
  current_path = current;
  ++counters_.path_count;
  const std::string dir_name = PadRight(name, kDirNameWidth);
  buffer_.set_level(dir_name == kRootName ? 0 : level);
  buffer_.set_dir_name(dir_name);
  buffer_.set_kind(kind::kPath);
  WriteRecord();
}

void CatalogStore::AddFile(std::string_view name, std::string_view ext) {
  parent = current_path;
  InsertAfter();
  ++counters_.file_count;
  buffer_.set_file_name(name);
  buffer_.set_file_ext(ext);
  buffer_.set_kind(kind::kFile);
  WriteRecord();
}

void CatalogStore::DeleteFilesOfPath(const std::function<void()>& on_file) {
  ReadRecord(current_path);
  // A chain that runs on into another path's files must not delete them too.
  ChainWalk walk(*this, kind::kFile, current_path);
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
