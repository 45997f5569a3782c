#pragma once
// Inside the DOS services: failures with both their numbers, the host directory name cache,
// the user's write permission, and DOS path resolution. Only the DOS services and the drives
// of platform/ (and their tests) include it.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/drive/dos_names.h"
#include "platform/drive/dos_values.h"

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
FindRecord MakeFindRecord(std::uint8_t attribute, const DosStamp& stamp, std::uint64_t size,
                          std::string_view name);

// The label entry as the search by extended control block leaves it in the label buffer:
// flag FFh, attribute, drive, then the directory entry (name, attribute, time, date, cluster 0,
// size 0).
void PutFoundLabel(LabelBuffer& buffer, int drive, const DosStamp& stamp,
                   const std::array<char, 11>& text);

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

// Names the DOS services keep in a drive's directories for themselves; no listing shows them.
inline constexpr std::string_view kLabelFileName = ".ox5-label";
inline constexpr std::string_view kTempFilePrefix = ".ox5-tmp.";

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

struct HostEntry {
  std::string host_name;
  std::string dos_name;  // "NAME.EXT", upper case, CP437
  FcbName fcb;
  unsigned char type = DT_UNKNOWN;  // DT_DIR, DT_REG, DT_LNK, ... as the directory read gave it
};

// One directory's entries under their DOS names, sorted by DOS name.
struct HostDirectory {
  std::vector<HostEntry> entries;
  // Which read of a directory this is: a later read of the same directory (after it changed)
  // has a greater number, so a name found in an older one may name another entry now.
  std::uint64_t generation = 0;
  const HostEntry* Find(std::string_view dos_name) const;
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
  std::tm local_{};            // its local date and time
};

class ReadAhead;  // read_ahead.h

struct DosHost {
  DosHost();
  ~DosHost();
  HostUser user;
  LocalDates dates;
  // While a disk read walks a tree, the directories ahead of it (Dos::ReadTreeAhead).
  std::unique_ptr<ReadAhead> read_ahead;

  // The entries of a host directory whose stat is st. A directory's names change only with
  // its modification time, so they are read once and kept until that changes; a listing read
  // within moments of the directory's last change is read again next time, since a change
  // in the same clock tick would not move the time. dir_fd, when given, is read instead of
  // opening the directory again (from its start, also after an earlier read to its end). The
  // reference stays valid until the next call.
  const HostDirectory& Names(const std::string& host_dir, const struct stat& st, int dir_fd = -1);
  // Keeps the names of a directory read ahead, as Names would have read them now.
  const HostDirectory& Adopt(const std::string& host_dir, const struct stat& st,
                             HostDirectory directory);
  // Drops what is known of a directory after changing it.
  void Forget(const std::string& host_dir);

 private:
  struct Cached {
    struct stat st;  // the directory's when its names were read
    bool settled;  // read well after its last change
    HostDirectory directory;
    std::uint64_t used = 0;  // when it was last asked for, in uses_
  };
  // Room for a directory of entries more: when full, those asked for longest ago go, down to
  // half of what is kept, but never the one asked for last.
  void MakeRoom(std::size_t entries);
  const HostDirectory& Keep(const std::string& host_dir, const struct stat& st, bool settled,
                            HostDirectory directory);
  std::unordered_map<std::string, Cached> cache_;
  std::size_t cached_entries_ = 0;
  std::uint64_t reads_ = 0;  // the generation of the last listing read
  std::uint64_t uses_ = 0;   // counts the directories asked for
};

// A directory's names read from its descriptor (getdents64), under their DOS names.
HostDirectory ReadHostDirectory(const std::string& host_dir, int dir_fd);

// A listing read at a time before which its directory last changed by more than a clock tick
// shows every change up to the time it was read: SettleLimit() taken before the read.
timespec SettleLimit();
bool Settled(const struct stat& dir_st, const timespec& limit);
// The same directory, unchanged (device, inode, modification and change times): its names are
// still those read.
bool SameState(const struct stat& a, const struct stat& b);

// A DOS path taken apart and walked down to the directory of its last component.
struct ResolvedPath {
  std::string dir_host;  // host path of the directory that holds the last component
  struct stat dir_stat {};
  struct stat parent_stat {};  // of dir_host's parent (its own when dir_host is the root)
  bool at_root = true;
  std::string last;  // the last component as given ("" when the path ends at a directory)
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

// Walks every directory component of path through the entries' DOS names, never above the
// drive's root and never through a symbolic link. letter names the drive in messages.
// Throws HostFailure.
ResolvedPath ResolvePath(const std::string& root, char letter, DosHost& host,
                         std::string_view path);

// The existing entry that a normalised name denotes in a resolved directory.
std::optional<HostEntry> FindEntry(DosHost& host, const ResolvedPath& where,
                                   std::string_view dos_name);

std::string JoinHost(const std::string& dir, std::string_view name);

// Replaces (or creates) host_name in dir_host with contents: a temporary file beside it,
// written (kOnDevice: and flushed to the disk), then renamed over it, so that a crash leaves
// the old file or the new one, never half of one. An existing file keeps its permissions.
void ReplaceHostFile(DosHost& host, const std::string& dir_host, const std::string& host_name,
                     std::string_view contents, Durability durability = Durability::kOnDevice);

// The volume label of the disk whose root is root: the label file's text, else the file-system
// label of a device mounted exactly there; std::nullopt when the disk has none.
struct VolumeLabelEntry {
  std::array<char, 11> text;  // blank-padded, upper case, CP437
  timespec modified;
};
std::optional<VolumeLabelEntry> ReadVolumeLabel(const std::string& root,
                                                const struct stat& root_stat);


}  // namespace ox5
