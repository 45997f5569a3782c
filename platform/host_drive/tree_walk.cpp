/*
 * Counts the directories, regular files and file bytes below a host directory by plain recursion,
 * holding one open descriptor for each level it is down; an entry that cannot be looked at or
 * opened is passed over without an error.
 */
#include "platform/host_drive/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string_view>

namespace ox5 {

namespace {
void Walk(int dir_fd, TreeWalkCount& count) {
  DIR* dir = fdopendir(dir_fd);
  if (dir == nullptr) return;
  while (const dirent* d = readdir(dir)) {
    const std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      ++count.directories;
      const int sub = openat(dirfd(dir), d->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (sub >= 0) Walk(sub, count);
    } else if (S_ISREG(st.st_mode)) {
      ++count.files;
      count.bytes += static_cast<std::uint64_t>(st.st_size);
    }
  }
  // This closes dir_fd as well, which the stream took over.
  closedir(dir);
}
}  // namespace

TreeWalkCount PlainTreeWalk(const std::string& root) {
  TreeWalkCount count;
  const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) Walk(fd, count);
  return count;
}

}  // namespace ox5
