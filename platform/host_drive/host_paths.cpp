// DOS paths on host folders: reading a directory's names once, and walking a path.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/drive/short_names.h"
#include "platform/host_drive/internal/host_directories.h"
#include "platform/host_drive/internal/read_ahead.h"

namespace ox5 {

namespace {

// What is kept of directories read before: the directories a program goes back to while it
// works (a walk's way down from the root, the folders a copy goes between), not a whole tree,
// whose names a walk needs only while it is in each directory. When full, the directories
// asked for longest ago go, all but the last one asked for.
constexpr std::size_t kMaxCachedDirectories = 512;
constexpr std::size_t kMaxCachedEntries = 8192;
// Longer than a file-system clock tick: a directory changed later than this before it was
// read may have been changed again without its time moving.
constexpr long kSettleNanoseconds = 100'000'000;

bool IsOurs(std::string_view name) { return name == kLabelFileName || name.starts_with(kTempFilePrefix); }

unsigned char TypeOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return DT_DIR;
  if (S_ISREG(mode)) return DT_REG;
  if (S_ISLNK(mode)) return DT_LNK;
  return DT_UNKNOWN;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool Equal(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

timespec SettleLimit() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  now.tv_nsec -= kSettleNanoseconds;
  if (now.tv_nsec < 0) {
    now.tv_nsec += 1'000'000'000;
    now.tv_sec -= 1;
  }
  return now;
}

bool Settled(const struct stat& dir_st, const timespec& limit) {
  return Before(dir_st.st_mtim, limit) && Before(dir_st.st_ctim, limit);
}

bool SameState(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && Equal(a.st_mtim, b.st_mtim) && Equal(a.st_ctim, b.st_ctim);
}

// Reads the entries straight from the directory (getdents64): the stream functions would
// look at the directory once more before reading it.
HostDirectory ReadHostDirectory(const std::string& host_dir, int dir_fd) {
  const HostFd owned(dir_fd >= 0 ? -1 : open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const int fd = dir_fd >= 0 ? dir_fd : owned.get();
  if (fd < 0) throw PathErrnoFailure(errno, host_dir);
  std::vector<std::string> names;
  std::vector<unsigned char> types;
  alignas(dirent64) char buffer[32 * 1024];
  // A directory lists at least "." and "..": nothing at the first read means the descriptor
  // was read to its end before, and it is read again from the start.
  bool first = true;
  for (;;) {
    const ssize_t got = getdents64(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw ErrnoFailure(errno, Access::kRead, host_dir);
    }
    if (got == 0 && first && dir_fd >= 0) {
      first = false;
      if (lseek(fd, 0, SEEK_SET) != 0) throw ErrnoFailure(errno, Access::kRead, host_dir);
      continue;
    }
    first = false;
    if (got == 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* d = reinterpret_cast<const dirent64*>(buffer + at);
      at += d->d_reclen;
      const std::string_view name = d->d_name;
      if (name == "." || name == ".." || IsOurs(name)) continue;
      unsigned char type = d->d_type;
      if (type == DT_UNKNOWN) {
        struct stat st {};
        if (fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) type = TypeOfMode(st.st_mode);
      }
      names.emplace_back(name);
      types.push_back(type);
    }
  }

  std::vector<std::string> dos_names = ShortNames(names);
  std::vector<std::size_t> order(names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return dos_names[a] < dos_names[b]; });
  HostDirectory result;
  result.entries.reserve(names.size());
  for (std::size_t i : order) {
    const FcbName fcb = ToFcbName(dos_names[i]);
    result.entries.push_back(HostEntry{std::move(names[i]), std::move(dos_names[i]), fcb, types[i]});
  }
  return result;
}

const HostEntry* HostDirectory::Find(std::string_view dos_name) const {
  auto it = std::lower_bound(entries.begin(), entries.end(), dos_name,
                             [](const HostEntry& e, std::string_view n) { return e.dos_name < n; });
  return it != entries.end() && it->dos_name == dos_name ? &*it : nullptr;
}

const HostDirectory& HostNameCache::Of(const std::string& host_dir, const struct stat& st, int dir_fd) {
  auto it = cache_.find(host_dir);
  if (it != cache_.end()) {
    const Cached& c = it->second;
    if (c.settled && SameState(c.st, st)) {
      it->second.used = ++uses_;
      return c.directory;
    }
  }
  const timespec limit = SettleLimit();
  return Keep(host_dir, st, Settled(st, limit), ReadHostDirectory(host_dir, dir_fd));
}

const HostDirectory& HostNameCache::Adopt(const std::string& host_dir, const struct stat& st, HostDirectory directory) {
  return Keep(host_dir, st, true, std::move(directory));
}

const HostDirectory& HostNameCache::Keep(const std::string& host_dir, const struct stat& st, bool settled,
                                         HostDirectory directory) {
  auto it = cache_.find(host_dir);
  if (it != cache_.end()) {
    cached_entries_ -= it->second.directory.entries.size();
  } else {
    MakeRoom(directory.entries.size());
    // Room for as many as are kept, once: a tree's walk would otherwise grow it step by step.
    if (cache_.empty()) cache_.reserve(kMaxCachedDirectories);
    it = cache_.emplace(host_dir, Cached{}).first;
  }
  cached_entries_ += directory.entries.size();
  Cached& c = it->second;
  c.used = ++uses_;
  c.st = st;
  c.settled = settled;
  c.directory = std::move(directory);
  c.directory.generation = ++reads_;
  return c.directory;
}

void HostNameCache::MakeRoom(std::size_t entries) {
  if (cache_.size() < kMaxCachedDirectories && cached_entries_ + entries <= kMaxCachedEntries) return;
  std::vector<decltype(cache_)::iterator> by_use;
  by_use.reserve(cache_.size());
  for (auto it = cache_.begin(); it != cache_.end(); ++it) by_use.push_back(it);
  std::sort(by_use.begin(), by_use.end(), [](const auto& a, const auto& b) { return a->second.used < b->second.used; });
  // The one asked for last stays, however large: a program that goes between a folder of
  // thousands and another would otherwise read the large one again every time.
  if (!by_use.empty()) by_use.pop_back();
  for (const auto& it : by_use) {
    if (cache_.size() <= kMaxCachedDirectories / 2 && cached_entries_ + entries <= kMaxCachedEntries / 2) break;
    cached_entries_ -= it->second.directory.entries.size();
    cache_.erase(it);
  }
}

void HostNameCache::Forget(const std::string& host_dir) {
  auto it = cache_.find(host_dir);
  if (it == cache_.end()) return;
  cached_entries_ -= it->second.directory.entries.size();
  cache_.erase(it);
}

std::string JoinHost(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

ResolvedPath ResolvePath(const std::string& root, char letter, HostNameCache& names, std::string_view path) {
  path = PathInDrive(path);
  ResolvedPath r;
  const std::string drive_text = std::string(1, letter) + ":";
  const DosPathParts parts = SplitDosPath(path);
  if (stat(root.c_str(), &r.dir_stat) != 0 || !S_ISDIR(r.dir_stat.st_mode)) {
    throw NotReady("drive " + drive_text + " (" + root + ") is not there");
  }
  r.dir_host = root;
  r.parent_stat = r.dir_stat;
  for (std::string_view d : parts.dirs) {
    const std::optional<std::string> name = NormalizeDosName(d, false);
    const HostEntry* entry = name ? names.Of(r.dir_host, r.dir_stat).Find(*name) : nullptr;
    if (entry == nullptr || entry->type != DT_DIR) {
      throw PathNotFound(drive_text + std::string(path));
    }
    std::string next = JoinHost(r.dir_host, entry->host_name);
    struct stat st {};
    if (lstat(next.c_str(), &st) != 0) throw PathErrnoFailure(errno, next);
    if (!S_ISDIR(st.st_mode)) throw PathNotFound(drive_text + std::string(path));
    r.parent_stat = r.dir_stat;
    r.dir_stat = st;
    r.dir_host = std::move(next);
    r.at_root = false;
  }
  r.last = std::string(parts.last);
  return r;
}

std::optional<HostEntry> FindEntry(HostNameCache& names, const ResolvedPath& where, std::string_view dos_name) {
  const HostEntry* entry = names.Of(where.dir_host, where.dir_stat).Find(dos_name);
  if (entry == nullptr) return std::nullopt;
  return *entry;
}

}  // namespace ox5
