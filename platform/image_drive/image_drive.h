#pragma once
// A FAT12 or FAT16 disk image file as a drive. The image is read again whenever the file
// changed since the drive last looked (another image copied over it, a link pointed at
// another one): the next call sees the new disk, as after swapping floppies. Every write goes
// straight into the image, both tables and the directory entry included, so the image is a
// whole FAT volume between any two calls. An image that cannot be written is a
// write-protected disk.
#include <memory>
#include <string>

#include "platform/drive/drive.h"
#include "platform/drive/drive_support.h"

namespace ox5 {

// Whether a host file is a FAT12 or FAT16 disk image (its first sector a boot sector).
bool IsFatImageFile(const std::string& host_path);

class ImageDrive : public Drive {
 public:
  ImageDrive(std::string image_path, const HostUser& user, LocalDates& dates);
  ~ImageDrive() override;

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

  struct Image;  // the image as last read: its file, its volume (image_drive.cpp)

 private:
  std::shared_ptr<Image> image_;  // shared with the files open on it
};

}  // namespace ox5
