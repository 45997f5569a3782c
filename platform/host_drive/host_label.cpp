// Volume labels. A host directory keeps its label on the disk itself, in a small hidden file
// in its root that no listing shows; without one, the label of a device mounted exactly at
// that directory is the disk's label.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"
#include "platform/host_drive/host_drive.h"

namespace ox5 {

namespace {

constexpr const char* kDeviceLabels = "/dev/disk/by-label";
constexpr std::size_t kNewLabel = 2;    // bytes 2-12: the label to set; blank: only read
constexpr std::uint8_t kFailed = 0xFF;  // the call's result byte when it failed

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

std::optional<VolumeLabelEntry> LabelFromFile(const std::string& root) {
  const std::string path = JoinHost(root, kLabelFileName);
  // Not blocking: whatever else might stand under that name, it never holds up a search.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  char text[256];
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const ssize_t got = regular ? read(fd, text, sizeof text) : -1;
  const bool ok = got >= 0;
  close(fd);
  if (!ok) return std::nullopt;
  auto label = LabelFromText({text, static_cast<std::size_t>(got)});
  if (!label) return std::nullopt;
  return VolumeLabelEntry{*label, st.st_mtim};
}

// The label of the block device whose file system is mounted at root, if root is a mount point.
std::optional<VolumeLabelEntry> LabelFromDevice(const std::string& root, const struct stat& root_stat) {
  struct stat parent {};
  if (stat(JoinHost(root, "..").c_str(), &parent) != 0) return std::nullopt;
  const bool mount_point = parent.st_dev != root_stat.st_dev || parent.st_ino == root_stat.st_ino;
  if (!mount_point) return std::nullopt;
  std::unique_ptr<DIR, DirCloser> dir(opendir(kDeviceLabels));
  if (!dir) return std::nullopt;
  while (const dirent* d = readdir(dir.get())) {
    struct stat device {};
    if (d->d_name[0] == '.' || fstatat(dirfd(dir.get()), d->d_name, &device, 0) != 0) continue;
    if (S_ISBLK(device.st_mode) && device.st_rdev == root_stat.st_dev) {
      auto label = LabelFromText(UnescapeDeviceLabel(d->d_name));
      if (label) return VolumeLabelEntry{*label, root_stat.st_mtim};
    }
  }
  return std::nullopt;
}

std::string LabelFileText(const LabelBuffer& b) {
  return Cp437ToUtf8(TrimRight({reinterpret_cast<const char*>(b.data()) + kNewLabel, 11})) + "\n";
}

}  // namespace

std::optional<VolumeLabelEntry> ReadVolumeLabel(const std::string& root, const struct stat& root_stat) {
  if (auto label = LabelFromFile(root)) return label;
  return LabelFromDevice(root, root_stat);
}

int HostDrive::VolumeLabel(LabelBuffer& buffer, int drive) {
  const std::string& root = root_;
  struct stat root_stat {};
  if (stat(root.c_str(), &root_stat) != 0 || !S_ISDIR(root_stat.st_mode)) return err::kNotReady;

  if (auto label = ReadVolumeLabel(root, root_stat))
    PutFoundLabel(buffer, drive, host_.dates.Stamp(label->modified), label->text);
  if (buffer[kNewLabel] == ' ') return 0;

  // Writing the label fails like a write-protected floppy.
  if (!host_.user.MayWrite(root_stat)) {
    buffer[1] = kFailed;
    return err::kWriteProtected;
  }
  try {
    ReplaceHostFile(host_.names, root, std::string(kLabelFileName), LabelFileText(buffer));
  } catch (const HostFailure&) {
    buffer[1] = kFailed;
    return err::kNotReady;
  }
  buffer[1] = 0;
  return 0;
}

}  // namespace ox5
