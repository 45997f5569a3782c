/*
 * Tests a file's flock by briefly trying for a shared one.
 */
#include "platform/host_drive/host_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace ox5 {

bool HostFileInUse(const std::string& host_path) {
  const int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  // Only an exclusive lock refuses LOCK_SH; any other flock error counts as not in use.
  const bool in_use = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  // Closing also releases the shared lock the probe may have gained.
  close(fd);
  return in_use;
}

}  // namespace ox5
