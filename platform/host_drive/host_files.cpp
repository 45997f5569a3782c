// The file services on a host folder: open files, existence, rename, delete, whole-file
// replacement.
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/host_drive/host_drive.h"

namespace ox5 {

namespace {

// The name the path's last component gives, as DOS would store it.
std::string LastName(const ResolvedPath& where, std::string_view path, bool allow_wildcards) {
  const std::optional<std::string> name = NormalizeDosName(where.last, allow_wildcards);
  if (!name) throw BadFileName(std::string(path));
  return *name;
}

// A new file gets its DOS name as its host name. A name with a byte from 80h up would be
// listed back by a short name (BAS~TAIL style) and never found again by its own, so it is
// refused for a new file; existing files of such names are reached by their short names.
void CheckNewFileName(const std::string& dos_name, std::string_view path) {
  for (char c : dos_name) {
    if (static_cast<unsigned char>(c) >= 0x80) throw BadFileName(std::string(path));
  }
}

bool IsRegularFile(const std::string& host_path) {
  struct stat st {};
  return stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The path with every link on the way resolved; "" when it cannot be resolved.
std::string RealPath(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) != nullptr ? std::string(real) : std::string();
}

// Whether a resolved path lies in a resolved folder (and is not the folder itself).
bool PathInside(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  if (folder == "/") return path.size() > 1;
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// The path the system keeps for an open descriptor, links resolved as the open resolved them;
// nothing where the system tells none (no /proc).
std::optional<std::string> OpenedPath(int fd) {
  char path[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t got = readlink(link.c_str(), path, sizeof path);
  if (got <= 0 || static_cast<std::size_t>(got) >= sizeof path) return std::nullopt;
  return std::string(path, static_cast<std::size_t>(got));
}

void SyncDirectory(const std::string& dir_host) {
  const int fd = open(dir_host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // best effort: the rename is done either way
  close(fd);
}

// Writes all of data at the file position; the errno of a failure, else 0.
int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t put = write(fd, data.data(), data.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

// An open host file: its descriptor, read and written with the plain calls.
class HostFile : public OpenFile {
 public:
  HostFile(int fd, std::string host_path, bool read_only)
      : fd_(fd), read_only_(read_only), host_path_(std::move(host_path)) {}
  ~HostFile() override {
    if (fd_ >= 0) close(fd_);
  }

  std::uint64_t Size() override {
    struct stat st {};
    if (fstat(fd_, &st) != 0) throw ErrnoFailure(errno, Access::kRead, host_path_);
    return static_cast<std::uint64_t>(st.st_size);
  }

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t got = pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      if (got < 0) {
        if (errno == EINTR) continue;
        throw ErrnoFailure(errno, Access::kRead, host_path_);
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t put = pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        throw ErrnoFailure(errno, Access::kWrite, host_path_);
      }
      done += static_cast<std::size_t>(put);
    }
  }

  std::size_t ReadNext(std::span<std::uint8_t> out) override {
    ssize_t got;
    do {
      got = read(fd_, out.data(), out.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw ErrnoFailure(errno, Access::kRead, host_path_);
    return static_cast<std::size_t>(got);
  }

  void WriteNext(std::string_view data) override {
    if (const int host_errno = WriteAll(fd_, data)) {
      throw ErrnoFailure(host_errno, Access::kWrite, host_path_);
    }
  }

  bool read_only() const override { return read_only_; }

  // flock: held by this open file until it is closed (and given up by the system on any exit
  // of the program), and kept from a second open of the file in this program too. A file
  // system without locks refuses none.
  bool TryLock() override { return flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

  void Sync(bool with_directory) override {
    if (fdatasync(fd_) != 0) throw ErrnoFailure(errno, Access::kWrite, host_path_);
    if (!with_directory) return;
    const std::size_t slash = host_path_.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : host_path_.substr(0, std::max<std::size_t>(slash, 1));
    const int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) throw ErrnoFailure(errno, Access::kWrite, host_path_);
    const int synced = fsync(dir_fd);
    const int error = errno;
    close(dir_fd);
    if (synced != 0) throw ErrnoFailure(error, Access::kWrite, host_path_);
  }

  void Close() override {
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && close(fd) != 0) throw ErrnoFailure(errno, Access::kWrite, host_path_);
  }

 private:
  int fd_;
  bool read_only_;
  std::string host_path_;
};

}  // namespace

std::unique_ptr<OpenFile> HostDrive::Open(std::string_view path, OpenMode mode) {
  const ResolvedPath where = Resolve(path);
  const std::string name = LastName(where, path, false);
  const std::optional<HostEntry> entry = FindEntry(host_.names, where, name);
  const std::string host_path = JoinHost(where.dir_host, entry ? entry->host_name : name);
  const std::string what(path);

  bool read_only = false;
  if (entry) {
    if (entry->type == DT_DIR) throw ErrnoFailure(EISDIR, Access::kRead, what);
    struct stat st {};
    // A link is followed to a regular file only, and never creates its missing target.
    if (stat(host_path.c_str(), &st) != 0) {
      throw ErrnoFailure(entry->type == DT_LNK ? EACCES : errno, Access::kRead, what);
    }
    if (!S_ISREG(st.st_mode)) throw ErrnoFailure(ENOENT, Access::kRead, what);
    if (mode != OpenMode::kInput && !host_.user.MayWrite(st)) {
      if (mode != OpenMode::kRandom) throw WriteProtected(what);
      read_only = true;  // records can be read; a write fails with 70
    }
  } else {
    if (mode == OpenMode::kInput) throw ErrnoFailure(ENOENT, Access::kRead, what);
    CheckNewFileName(name, path);
    if (!host_.user.MayWrite(where.dir_stat)) throw WriteProtected(what);
  }

  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // Only a link the listing showed is followed: a name that was none there cannot turn into
  // one on the way to open (and so create the file it points to, wherever that is).
  if (!entry || entry->type != DT_LNK) flags |= O_NOFOLLOW;
  switch (mode) {
    case OpenMode::kRandom: flags |= read_only ? O_RDONLY : O_RDWR | O_CREAT; break;
    case OpenMode::kInput: flags |= O_RDONLY; break;
    case OpenMode::kOutput: flags |= O_WRONLY | O_CREAT; break;  // emptied once known inside
    case OpenMode::kAppend: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
  }
  const Access access = mode == OpenMode::kInput ? Access::kRead : Access::kWrite;
  int fd = open(host_path.c_str(), flags, 0666);
  if (fd < 0 && entry && mode == OpenMode::kRandom && (errno == EACCES || errno == EROFS)) {
    fd = open(host_path.c_str(), (flags & ~(O_RDWR | O_CREAT)) | O_RDONLY);
    read_only = true;
  }
  if (fd < 0) throw ErrnoFailure(errno, access, what);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !OpenedInside(fd, entry && entry->type == DT_LNK, host_path)) {
    close(fd);
    throw ErrnoFailure(ENOENT, access, what);
  }
  if (mode == OpenMode::kOutput && ftruncate(fd, 0) != 0) {
    const int error = errno;
    close(fd);
    throw ErrnoFailure(error, access, what);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!entry) host_.names.Forget(where.dir_host);
  return std::make_unique<HostFile>(fd, host_path, read_only);
}

// What was opened is asked where it lies, not the path before the open: a link (or a folder on
// the way) changed between a check and the open cannot lead the open outside unseen. Where
// the system keeps no path for a descriptor, a link's target is resolved after the open.
bool HostDrive::OpenedInside(int fd, bool through_link, const std::string& host_path) const {
  const std::string folder = RealPath(root_);
  if (const std::optional<std::string> opened = OpenedPath(fd)) return PathInside(*opened, folder);
  return !through_link || PathInside(RealPath(host_path), folder);
}

bool HostDrive::LinkedFileInside(const std::string& host_path) const {
  return IsRegularFile(host_path) && PathInside(RealPath(host_path), RealPath(root_));
}

bool HostDrive::Exists(std::string_view path) {
  try {
    const ResolvedPath where = Resolve(path);
    const std::optional<std::string> name = NormalizeDosName(where.last, false);
    if (!name) return false;
    const std::optional<HostEntry> entry = FindEntry(host_.names, where, *name);
    if (!entry) return false;
    if (entry->type == DT_REG) return true;
    return entry->type == DT_LNK && LinkedFileInside(JoinHost(where.dir_host, entry->host_name));
  } catch (const HostFailure&) {
    return false;
  }
}

void HostDrive::Rename(std::string_view from, std::string_view to) {
  const ResolvedPath source = Resolve(from);
  const std::optional<HostEntry> entry = FindEntry(host_.names, source, LastName(source, from, false));
  if (!entry) throw ErrnoFailure(ENOENT, Access::kWrite, std::string(from));
  const ResolvedPath target = Resolve(to);
  const std::string new_name = LastName(target, to, false);
  if (FindEntry(host_.names, target, new_name)) throw ErrnoFailure(EEXIST, Access::kWrite, std::string(to));
  CheckNewFileName(new_name, to);
  if (!host_.user.MayWrite(source.dir_stat) || !host_.user.MayWrite(target.dir_stat)) {
    throw WriteProtected(std::string(from));
  }
  const std::string old_path = JoinHost(source.dir_host, entry->host_name);
  const std::string new_path = JoinHost(target.dir_host, new_name);
  // No replacing: another host name that DOS would not see as the same may hold it.
  int result = renameat2(AT_FDCWD, old_path.c_str(), AT_FDCWD, new_path.c_str(), RENAME_NOREPLACE);
  if (result != 0 && errno == EINVAL) {  // a file system without the flag
    struct stat st {};
    if (lstat(new_path.c_str(), &st) == 0) throw ErrnoFailure(EEXIST, Access::kWrite, std::string(to));
    result = rename(old_path.c_str(), new_path.c_str());
  }
  host_.names.Forget(source.dir_host);
  host_.names.Forget(target.dir_host);
  if (result != 0) throw ErrnoFailure(errno, Access::kWrite, std::string(from));
}

void HostDrive::Delete(std::string_view pattern) {
  const ResolvedPath where = Resolve(pattern);
  const FcbName match = ToFcbName(LastName(where, pattern, true));
  const std::string what(pattern);

  // Files only, as DOS deletes them: no directories, no hidden files, no read-only files.
  std::vector<std::string> doomed;
  for (const HostEntry& e : host_.names.Of(where.dir_host, where.dir_stat).entries) {
    if (!FcbMatches(match, e.fcb) || e.host_name.starts_with('.')) continue;
    if (e.type != DT_REG && e.type != DT_LNK) continue;
    doomed.push_back(e.host_name);
  }
  std::vector<std::string> paths;
  for (const std::string& host_name : doomed) {
    const std::string path = JoinHost(where.dir_host, host_name);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!host_.user.MayWrite(st)) throw WriteProtected(what);
    paths.push_back(path);
  }
  if (paths.empty()) throw ErrnoFailure(ENOENT, Access::kWrite, what);
  if (!host_.user.MayWrite(where.dir_stat)) throw WriteProtected(what);
  host_.names.Forget(where.dir_host);
  for (const std::string& path : paths) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) throw ErrnoFailure(errno, Access::kWrite, what);
  }
}

void HostDrive::WriteFileAtomically(std::string_view path, std::string_view contents, Durability durability) {
  const ResolvedPath where = Resolve(path);
  const std::string name = LastName(where, path, false);
  const std::optional<HostEntry> entry = FindEntry(host_.names, where, name);
  const std::string what(path);
  std::string dir_host = where.dir_host;
  if (!entry) CheckNewFileName(name, path);
  std::string host_name = entry ? entry->host_name : name;
  struct stat dir_stat = where.dir_stat;
  if (entry) {
    if (entry->type == DT_DIR) throw ErrnoFailure(EISDIR, Access::kWrite, what);
    std::string host_path = JoinHost(dir_host, host_name);
    if (entry->type == DT_LNK) {  // replace the file the link shows, and keep the link
      char real[PATH_MAX];
      if (realpath(host_path.c_str(), real) == nullptr || !IsRegularFile(real)) {
        throw ErrnoFailure(EACCES, Access::kRead, what);  // a broken link: path/file access
      }
      host_path = real;
      if (!PathInside(host_path, RealPath(root_))) throw ErrnoFailure(ENOENT, Access::kWrite, what);
      const std::size_t slash = host_path.rfind('/');
      dir_host = host_path.substr(0, std::max<std::size_t>(slash, 1));
      host_name = host_path.substr(slash + 1);
      if (stat(dir_host.c_str(), &dir_stat) != 0) throw ErrnoFailure(errno, Access::kWrite, what);
    }
    struct stat st {};
    if (stat(host_path.c_str(), &st) == 0 && !host_.user.MayWrite(st)) throw WriteProtected(what);
  }
  if (!host_.user.MayWrite(dir_stat)) throw WriteProtected(what);
  ReplaceHostFile(host_.names, dir_host, host_name, contents, durability);
}

std::string HostDrive::HostPath(std::string_view path) {
  const ResolvedPath where = Resolve(path);
  if (where.last.empty()) return where.dir_host;
  const std::string name = LastName(where, path, false);
  const std::optional<HostEntry> entry = FindEntry(host_.names, where, name);
  return JoinHost(where.dir_host, entry ? entry->host_name : name);
}

// One file, whichever path reaches it: its device and inode, or the host path while it does
// not exist.
std::string HostDrive::FileIdentity(std::string_view path) {
  const std::string host_path = HostPath(path);
  struct stat st {};
  if (stat(host_path.c_str(), &st) != 0) return "path " + host_path;
  return "host " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

void ReplaceHostFile(HostNameCache& names, const std::string& dir_host, const std::string& host_name,
                     std::string_view contents, Durability durability) {
  const std::string target = JoinHost(dir_host, host_name);
  struct stat old {};
  const bool existed = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = JoinHost(dir_host, std::string(kTempFilePrefix) + std::to_string(getpid()) + "." + std::to_string(attempt));
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt >= 1000)) {
      throw ErrnoFailure(errno, Access::kWrite, target);
    }
  }
  int failed = WriteAll(fd, contents);
  if (failed == 0 && existed) fchmod(fd, old.st_mode & 07777);  // best effort, as cp does
  const bool on_device = durability == Durability::kOnDevice;
  if (failed == 0 && on_device && fsync(fd) != 0) failed = errno;
  if (close(fd) != 0 && failed == 0) failed = errno;
  if (failed == 0 && rename(temp.c_str(), target.c_str()) != 0) failed = errno;
  if (failed != 0) {
    unlink(temp.c_str());
    throw ErrnoFailure(failed, Access::kWrite, target);
  }
  if (on_device) SyncDirectory(dir_host);
  names.Forget(dir_host);
}

}  // namespace ox5
