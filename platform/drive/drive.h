#pragma once
// One drive of the virtual PC: what the DOS services ask of a drive letter, and only what every
// kind of drive does. There are three kinds: a host folder (host_drive/), a FAT disk image
// (image_drive/) and a CD-ROM image or archive, read only (archive_drive/). The services
// (dos/) choose the drive by the path's letter; they look at its kind only where they make
// the drive and where they ask a host folder for the host path of a file.
//
// Paths given to a drive are whole DOS paths as the caller wrote them ("C:\GAMES\*.*",
// "CAT.DTA"); the drive letter in front, if any, is already known to name this drive.
// Failures throw HostFailure (drive_support.h), which carries both error numbers.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive/dos_values.h"

namespace ox5 {

// A file opened on a drive: the bytes underneath a DosFile, which keeps the text buffers.
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  virtual std::uint64_t Size() = 0;
  // Reads up to out.size() bytes at offset; the count read, fewer at the end of the file.
  virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
  virtual void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) = 0;
  // Text input: the next bytes after the last ones read; an empty result at the end.
  virtual std::size_t ReadNext(std::span<std::uint8_t> out) = 0;
  // Text output: bytes after the last ones written (at the end in append mode).
  virtual void WriteNext(std::string_view data) = 0;
  // Whether writes fail with 70 (a read-only file opened for records).
  virtual bool read_only() const = 0;
  // The bytes written reach the device; with_directory, the file's directory entry too.
  virtual void Sync(bool with_directory) = 0;
  // Takes the advisory lock that keeps a second program from the file while this one holds
  // it open; false when another holds it. A drive without locks has nothing to take.
  virtual bool TryLock() { return true; }
  virtual void Close() = 0;
};

class Drive {
 public:
  virtual ~Drive() = default;

  // Every entry a search text and attribute mask select, in the order DOS lists them.
  virtual std::vector<FindRecord> Search(std::uint8_t mask, std::string_view search) = 0;
  virtual FreeSpaceInfo FreeSpace() = 0;
  virtual MediaInfo Media() = 0;
  // Fills the found-label part of the buffer and, when bytes 2-12 are not blank, sets the
  // label (upper case already). The result code of the label service.
  virtual int VolumeLabel(LabelBuffer& buffer, int drive) = 0;

  virtual std::unique_ptr<OpenFile> Open(std::string_view path, OpenMode mode) = 0;
  virtual bool Exists(std::string_view path) = 0;
  virtual void Rename(std::string_view from, std::string_view to) = 0;
  virtual void Delete(std::string_view pattern) = 0;
  virtual void WriteFileAtomically(std::string_view path, std::string_view contents, Durability durability) = 0;
  // A text that two paths share exactly when they reach one file, across drives too.
  virtual std::string FileIdentity(std::string_view path) = 0;
  // Lets go of what the drive keeps open from one call to the next, while the program waits
  // for a key: the user may take the disk away meanwhile.
  virtual void Release() {}
};

}  // namespace ox5
