// Directory search in a host folder: the find records of its entries.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/host_drive.h"

namespace ox5 {

namespace {

FindRecord MakeRecord(DosHost& host, std::uint8_t attribute, const timespec& modified,
                      std::uint64_t size, std::string_view name) {
  return MakeFindRecord(attribute, host.dates.Stamp(modified), size, name);
}

// The find record of one directory entry, or nothing when the entry is not listed: hidden
// files and directories unless the mask asks for them (normal files always come), devices,
// FIFOs, sockets, broken links and links to directories, and entries that vanished meanwhile.
// The mask is applied before the entry is looked at.
std::optional<FindRecord> EntryRecord(DosHost& host, int dir_fd, const HostEntry& e,
                                      std::uint8_t mask) {
  const bool hidden = e.host_name.starts_with('.');
  if (hidden && (mask & attr::kHidden) == 0) return std::nullopt;
  if (e.type == DT_DIR && (mask & attr::kDirectory) == 0) return std::nullopt;
  if (e.type != DT_DIR && e.type != DT_REG && e.type != DT_LNK) return std::nullopt;

  struct stat st {};
  const int flags = e.type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW;
  if (fstatat(dir_fd, e.host_name.c_str(), &st, flags) != 0) {
    if (errno == ENOENT || errno == ELOOP) return std::nullopt;
    throw ErrnoFailure(errno, Access::kRead, e.host_name);
  }
  std::uint8_t attribute = hidden ? attr::kHidden : 0;
  if (e.type == DT_DIR) {
    if (!S_ISDIR(st.st_mode)) return std::nullopt;
    attribute |= attr::kDirectory;
    return MakeRecord(host, attribute, st.st_mtim, 0, e.dos_name);
  }
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  attribute |= attr::kArchive;
  if (!host.user.MayWrite(st)) attribute |= attr::kReadOnly;
  return MakeRecord(host, attribute, st.st_mtim, static_cast<std::uint64_t>(st.st_size), e.dos_name);
}

FcbName LabelFcb(const std::array<char, 11>& text) {
  FcbName fcb;
  std::copy(text.begin(), text.end(), fcb.begin());
  return fcb;
}

}  // namespace

// The volume label, "." and "..", then the entries by name. Each matching entry is looked at
// once.
std::vector<FindRecord> HostDrive::Search(std::uint8_t mask, std::string_view search) {
  DosHost& host = host_;
  const ResolvedPath where = Resolve(search);
  if (where.last.empty()) throw PathNotFound(std::string(search));
  const std::optional<std::string> pattern_text = NormalizeDosName(where.last, true);
  if (!pattern_text) throw BadFileName(std::string(search));
  const FcbName pattern = ToFcbName(*pattern_text);

  std::vector<FindRecord> found;
  if (where.at_root && (mask & attr::kVolumeLabel) != 0) {
    if (auto label = ReadVolumeLabel(where.dir_host, where.dir_stat)) {
      if (FcbMatches(pattern, LabelFcb(label->text))) {
        found.push_back(MakeRecord(host, attr::kVolumeLabel, label->modified, 0,
                                   DottedName({label->text.data(), label->text.size()})));
      }
    }
  }
  if (mask == attr::kVolumeLabel) return found;  // the label alone, as DOS does

  const HostFd dir(open(where.dir_host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) throw PathErrnoFailure(errno, where.dir_host);
  const HostDirectory& names = host.Names(where.dir_host, where.dir_stat, dir.get());
  found.reserve(found.size() + names.entries.size() + 2);

  if (!where.at_root && (mask & attr::kDirectory) != 0) {
    if (FcbMatches(pattern, ToFcbName("."))) {
      found.push_back(MakeRecord(host, attr::kDirectory, where.dir_stat.st_mtim, 0, "."));
    }
    if (FcbMatches(pattern, ToFcbName(".."))) {
      found.push_back(MakeRecord(host, attr::kDirectory, where.parent_stat.st_mtim, 0, ".."));
    }
  }
  for (const HostEntry& e : names.entries) {
    if (!FcbMatches(pattern, e.fcb)) continue;
    if (auto record = EntryRecord(host, dir.get(), e, mask)) found.push_back(*record);
  }
  return found;
}

}  // namespace ox5
