#pragma once
// Inside a host folder drive: the DOS names of its directories' entries and the cache that
// keeps them, DOS paths walked down through those names, whole-file replacement and the
// label file. Only the host folder drive (and its tests) include it.
#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/drive/drive_support.h"

namespace ox5 {

// Names the drive keeps in its folders for itself; no listing shows them.
inline constexpr std::string_view kLabelFileName = ".ox5-label";
inline constexpr std::string_view kTempFilePrefix = ".ox5-tmp.";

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

// The names of the host directories read before, shared by every host folder drive of one Dos.
class HostNameCache {
 public:
  // The entries of a host directory whose stat is st. A directory's names change only with
  // its modification time, so they are read once and kept until that changes; a listing read
  // within moments of the directory's last change is read again next time, since a change
  // in the same clock tick would not move the time. dir_fd, when given, is read instead of
  // opening the directory again (from its start, also after an earlier read to its end). The
  // reference stays valid until the next call.
  const HostDirectory& Of(const std::string& host_dir, const struct stat& st, int dir_fd = -1);
  // Keeps the names of a directory read ahead, as Of would have read them now.
  const HostDirectory& Adopt(const std::string& host_dir, const struct stat& st, HostDirectory directory);
  // Drops what is known of a directory after changing it.
  void Forget(const std::string& host_dir);

 private:
  struct Cached {
    struct stat st;  // the directory's when its names were read
    bool settled;    // read well after its last change
    HostDirectory directory;
    std::uint64_t used = 0;  // when it was last asked for, in uses_
  };
  // Room for a directory of entries more: when full, those asked for longest ago go, down to
  // half of what is kept, but never the one asked for last.
  void MakeRoom(std::size_t entries);
  const HostDirectory& Keep(const std::string& host_dir, const struct stat& st, bool settled, HostDirectory directory);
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

// Walks every directory component of path through the entries' DOS names, never above the
// drive's root and never through a symbolic link. letter names the drive in messages.
// Throws HostFailure.
ResolvedPath ResolvePath(const std::string& root, char letter, HostNameCache& names, std::string_view path);

// The existing entry that a normalised name denotes in a resolved directory.
std::optional<HostEntry> FindEntry(HostNameCache& names, const ResolvedPath& where, std::string_view dos_name);

std::string JoinHost(const std::string& dir, std::string_view name);

// Replaces (or creates) host_name in dir_host with contents: a temporary file beside it,
// written (kOnDevice: and flushed to the disk), then renamed over it, so that a crash leaves
// the old file or the new one, never half of one. An existing file keeps its permissions.
void ReplaceHostFile(HostNameCache& names, const std::string& dir_host, const std::string& host_name,
                     std::string_view contents, Durability durability = Durability::kOnDevice);

// The volume label of the disk whose root is root: the label file's text, else the file-system
// label of a device mounted exactly there; std::nullopt when the disk has none.
struct VolumeLabelEntry {
  std::array<char, 11> text;  // blank-padded, upper case, CP437
  timespec modified;
};
std::optional<VolumeLabelEntry> ReadVolumeLabel(const std::string& root, const struct stat& root_stat);

}  // namespace ox5
