#pragma once
// The DOS services of the virtual PC over its drives: DOS paths on mapped drives, 8.3 names,
// directory search with find records, free space, media bytes, volume labels and the file
// services (random-access records, text lines, rename, delete, existence).
//
// Paths: "C:\GAMES\PACMAN  .COM", "B:OX5-PGM.DTA", "*.dta" (current drive, root directory).
// A path resolves inside its drive's root only: ".." never leaves it. Names compare without
// case after DOS normalisation (blanks before the dot and after the extension are ignored).
// Every failure of a file service throws FileError with the file layer's number (errors.h).
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/drives.h"
#include "platform/drive/dos_values.h"
#include "platform/drive/errors.h"

namespace ox5 {

inline constexpr int kFindFirst = 0x4E;
inline constexpr int kFindNext = 0x4F;

class Dos;
class Drive;     // a drive of the virtual PC: a host folder, a disk image or an archive (drive.h)
class OpenFile;  // the drive's side of an open file

// An open file reached through a DOS path. Closed by Close() or the destructor.
class DosFile {
 public:
  DosFile();
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }  // as it was opened, "W:OUT.TXT"
  std::uint64_t Size() const;
  // Random access. Bytes beyond the end of the file read as zero bytes.
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data);
  // The data written so far reaches the device (fdatasync); with_directory also makes the
  // file's own directory entry durable, for a file created since the directory was last synced.
  void Sync(bool with_directory = false);
  // The advisory lock of the file for this open (see OpenFile::TryLock); false when another
  // program, or another open in this one, holds it.
  bool TryLock();
  // Text input: the next line without its CR LF (a lone LF also ends a line); false at the end.
  bool ReadLine(std::string& line);
  // Text output at the end of what was written so far (buffered until Close).
  void Write(std::string_view text);
  void Close();

 private:
  friend class Dos;
  DosFile(std::unique_ptr<OpenFile> file, std::string path, OpenMode mode);
  void FlushOutput();
  std::unique_ptr<OpenFile> file_;
  OpenMode mode_ = OpenMode::kInput;
  std::string path_;  // the DOS path it was opened by, for messages
  std::string out_buffer_;
  std::string in_buffer_;
  std::size_t in_pos_ = 0;
  bool in_eof_ = false;
};

class Dos {
 public:
  explicit Dos(DriveMap map);
  ~Dos();
  const DriveMap& drives() const { return map_; }
  int CurrentDrive() const { return map_.current_drive; }  // 1 = A
  // Why the drives file, changed since it was read, was not taken ("" while it was or has
  // not changed): a bad line. The drives stay as they were until the file is mended.
  const std::string& drives_note() const { return drives_note_; }

  // Disk services.
  int DirSearch(int function, std::uint8_t mask, std::string_view search, FindRecord& found);
  FreeSpaceInfo FreeSpace(int drive);
  MediaInfo DriveMedia(int drive);
  // The result code: 0, 71 when the drive reported a critical error, 70 when a new label
  // cannot be written because the disk is write-protected (a read-only image or folder).
  int VolumeLabel(LabelBuffer& buffer);

  // File services; failures throw FileError.
  DosFile Open(std::string_view path, OpenMode mode);
  bool Exists(std::string_view path);  // a file (not a directory) of that name exists
  void Rename(std::string_view from, std::string_view to);
  void Delete(std::string_view pattern);  // wildcards allowed; no match is error 53
  // Replaces (or creates) a whole file atomically: a temporary file beside it, then a rename.
  void WriteFileAtomically(std::string_view path, std::string_view contents,
                           Durability durability = Durability::kOnDevice);
  // The host path a DOS path resolves to (for starting a program file and for tools). Only a
  // host folder's files have one: on a disk image or archive it fails (75).
  std::string HostPath(std::string_view path);
  // Whether two DOS paths reach one host file: the same path, or one file by two drives
  // mapped to one folder or through a link. Paths that cannot be resolved reach nothing.
  bool SameFile(std::string_view a, std::string_view b);
  // Lets every drive close what it keeps open between calls; the program waits for a key.
  // What was read ahead is forgotten: the disks may change while the program waits.
  void Release();
  // While on, a search of a host folder's directory that lists directories starts reading
  // the tree ahead of a walk that follows it, depth first by DOS name, on other threads.
  // For a walk that searches each directory once; off forgets what it read.
  void ReadTreeAhead(bool on);

 private:
  struct SearchState;
  Drive* DriveNumbered(int drive);        // nullptr for an unmapped or invalid number
  Drive& DriveOf(std::string_view path);  // the drive a path names; throws for none
  void LookAtDrivesFile();                // takes the drives file again when it changed
  DriveMap map_;
  bool drives_looked_at_ = false;  // since the last key wait
  std::string drives_note_;
  std::unique_ptr<SearchState> search_;
  struct Shared;  // what the drives share of the host (dos.cpp)
  std::unique_ptr<Shared> shared_;
  std::array<std::unique_ptr<Drive>, 26> drives_;  // made when first asked for
  std::array<bool, 26> settled_{};                 // its root was there: its kind is known
};

}  // namespace ox5
