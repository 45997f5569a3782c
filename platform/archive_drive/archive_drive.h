#pragma once
// A CD-ROM image (ISO 9660 with its Joliet and Rock Ridge names) or an archive (zip, tar with
// its compressions, 7z, cpio) as a read-only drive. Its tree is read into memory when the drive
// is first asked and again whenever the file changed; names are shown as DOS 8.3 names, a
// CD-ROM image's volume identifier is its label. Every write fails as on a write-protected
// disk.
#include <memory>
#include <string>

#include "platform/drive/drive.h"
#include "platform/drive/drive_support.h"

namespace ox5 {

class ArchiveDrive : public Drive {
 public:
  ArchiveDrive(std::string archive_path, LocalDates& dates);
  ~ArchiveDrive() override;

  std::vector<FindRecord> Search(std::uint8_t mask, std::string_view search) override;
  FreeSpaceInfo FreeSpace() override;
  MediaInfo Media() override;
  int VolumeLabel(LabelBuffer& buffer, int drive) override;

  std::unique_ptr<OpenFile> Open(std::string_view path, OpenMode mode) override;
  bool Exists(std::string_view path) override;
  void Rename(std::string_view from, std::string_view to) override;
  void Delete(std::string_view pattern) override;
  void WriteFileAtomically(std::string_view path, std::string_view contents, Durability durability) override;
  std::string FileIdentity(std::string_view path) override;

  struct Disc;  // the tree as last read (archive_drive.cpp)

 private:
  std::unique_ptr<Disc> disc_;
};

}  // namespace ox5
