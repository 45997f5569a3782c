#pragma once
// What every kind of drive is built from: failures that carry both error numbers, find records
// and label entries, the user's write permission, the DOS dates of host times, DOS paths taken
// apart, and a descriptor closed at the end of its scope. The drives and the DOS services
// include it; the programs see only FileError.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive/dos_names.h"
#include "platform/drive/dos_values.h"
#include "platform/drive/errors.h"

namespace ox5 {

// A failed service with the file layer's number (what file services throw) and the DOS code
// (what DirSearch returns).
class HostFailure : public FileError {
 public:
  HostFailure(int file_number, int dos_code, const std::string& detail)
      : FileError(file_number, detail), dos_code_(dos_code) {}
  int dos_code() const { return dos_code_; }

 private:
  int dos_code_;
};

enum class Access { kRead, kWrite };

// A find record of a directory entry. A size of 4 GiB or more does not fit the record's field:
// it holds the largest value, size_bytes the truth.
FindRecord MakeFindRecord(std::uint8_t attribute, const DosStamp& stamp, std::uint64_t size, std::string_view name);

// The label entry as the search by extended control block leaves it in the label buffer:
// flag FFh, attribute, drive, then the directory entry (name, attribute, time, date, cluster 0,
// size 0).
void PutFoundLabel(LabelBuffer& buffer, int drive, const DosStamp& stamp, const std::array<char, 11>& text);

// The failure of a host call, from its errno through the one mapping table.
HostFailure ErrnoFailure(int host_errno, Access access, const std::string& what);
// The same for a directory on the way to a file: a missing one is "path not found".
HostFailure PathErrnoFailure(int host_errno, const std::string& what);

// The drive's own failures, which no errno describes.
HostFailure InvalidDrive(const std::string& what);  // an unmapped letter
HostFailure NotReady(const std::string& what);      // a mapped directory that is missing
HostFailure PathNotFound(const std::string& what);
HostFailure BadFileName(const std::string& what);
HostFailure WriteProtected(const std::string& what);
HostFailure DiskMediaError(const std::string& what);  // a damaged image or archive

// A file descriptor, closed at the end of its scope.
class HostFd {
 public:
  explicit HostFd(int fd) : fd_(fd) {}
  ~HostFd() {
    if (fd_ >= 0) close(fd_);
  }
  HostFd(const HostFd&) = delete;
  HostFd& operator=(const HostFd&) = delete;
  HostFd(HostFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  HostFd& operator=(HostFd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) close(fd_);
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Whether the user may write a file or directory: by its permission bits, and for root by
// any write bit at all, so that a file made read-only is read-only to everyone.
struct HostUser {
  HostUser();
  bool MayWrite(const struct stat& st) const;
  uid_t uid;
  std::vector<gid_t> groups;
};

// The DOS date and time of host modification times, in local time. The conversion is slow and
// files are often written together, so the last quarter hour converted is kept: within a
// quarter hour of UTC only minutes and seconds move, as every time zone's offset and change
// since 1980 falls on a quarter hour.
class LocalDates {
 public:
  DosStamp Stamp(const timespec& modified);

 private:
  std::time_t quarter_ = -1;  // the start of the quarter hour converted last
  std::tm local_{};           // its local date and time
};

// The part of a DOS path after its drive letter and colon, up to a zero byte, if any.
std::string_view PathInDrive(std::string_view path);

// A path within a drive taken apart: its directories ("." dropped, ".." taking one off, never
// above the root) and its last component ("" when the path ends at a directory, "." or "..").
struct DosPathParts {
  std::vector<std::string_view> dirs;
  std::string_view last;
};
DosPathParts SplitDosPath(std::string_view path);

}  // namespace ox5
