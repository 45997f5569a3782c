// The drive queries of a host folder: free space from the file system, the fixed-disk media
// byte.
#include <sys/statvfs.h>

#include "platform/drive/dos_values.h"
#include "platform/host_drive/host_drive.h"

namespace ox5 {

namespace {
constexpr std::uint8_t kFixedDisk = 0xF8;
}  // namespace

FreeSpaceInfo HostDrive::FreeSpace() {
  struct statvfs vfs {};
  if (statvfs(root_.c_str(), &vfs) != 0) return FreeSpaceInfo{};
  return SplitFreeSpace(static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize,
                        static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize);
}

MediaInfo HostDrive::Media() {
  struct stat st {};
  if (stat(root_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return MediaInfo{0, 0xFF};
  return MediaInfo{kFixedDisk, 0};
}

}  // namespace ox5
