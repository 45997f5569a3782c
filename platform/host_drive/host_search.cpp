// Directory search in a host folder: the find records of its entries.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "platform/codepage/dos_text.h"
#include "platform/host_drive/host_drive.h"
#include "platform/host_drive/internal/read_ahead.h"

namespace ox5 {

namespace {

FindRecord MakeRecord(HostFolders& host, std::uint8_t attribute, const timespec& modified, std::uint64_t size,
                      std::string_view name) {
  return MakeFindRecord(attribute, host.dates.Stamp(modified), size, name);
}

FindRecord EntryFindRecord(HostFolders& host, std::uint8_t attribute, const timespec& modified, std::uint64_t size,
                           const HostEntry& e) {
  FindRecord record = MakeRecord(host, attribute, modified, size, e.dos_name);
  if (e.host_name != e.dos_name) record.host_name = e.host_name;
  return record;
}

// The find record of one directory entry, or nothing when the entry is not listed: hidden
// files and directories unless the mask asks for them (normal files always come), devices,
// FIFOs, sockets, broken links and links to directories, and entries that vanished meanwhile.
// The mask is applied before the entry is looked at.
// The entry's stat is the one read ahead when known holds one.
std::optional<FindRecord> EntryRecord(HostFolders& host, int dir_fd, const HostEntry& e, std::uint8_t mask,
                                      const EntryStat* known) {
  const bool hidden = e.host_name.starts_with('.');
  if (hidden && (mask & attr::kHidden) == 0) return std::nullopt;
  if (e.type == DT_DIR && (mask & attr::kDirectory) == 0) return std::nullopt;
  if (e.type != DT_DIR && e.type != DT_REG && e.type != DT_LNK) return std::nullopt;

  EntryStat fresh;
  if (known == nullptr || known->error < 0) {
    fresh = StatEntry(dir_fd, e);
    known = &fresh;
  }
  if (known->error != 0) {
    if (known->error == ENOENT || known->error == ELOOP) return std::nullopt;
    throw ErrnoFailure(known->error, Access::kRead, e.host_name);
  }
  const struct stat& st = known->st;
  std::uint8_t attribute = hidden ? attr::kHidden : 0;
  if (e.type == DT_DIR) {
    if (!S_ISDIR(st.st_mode)) return std::nullopt;
    attribute |= attr::kDirectory;
    return EntryFindRecord(host, attribute, st.st_mtim, 0, e);
  }
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  attribute |= attr::kArchive;
  if (!host.user.MayWrite(st)) attribute |= attr::kReadOnly;
  return EntryFindRecord(host, attribute, st.st_mtim, static_cast<std::uint64_t>(st.st_size), e);
}

FcbName LabelFcb(const std::array<char, 11>& text) {
  FcbName fcb;
  std::copy(text.begin(), text.end(), fcb.begin());
  return fcb;
}

}  // namespace

void HostDrive::WalkTrail(const DosPathParts& parts, std::string_view path, bool from_root) {
  const std::string drive_text = std::string(1, letter_) + ":";
  const std::size_t depth = parts.dirs.size();
  if (!from_root && !trail_.empty()) {
    // The root as it is now, by its descriptor, when the search lists it or a directory in it.
    if (depth <= 1 && fstat(trail_[0].fd->get(), &trail_[0].st) != 0) throw PathErrnoFailure(errno, root_);
  } else {
    struct stat root_st {};
    if (stat(root_.c_str(), &root_st) != 0 || !S_ISDIR(root_st.st_mode)) {
      trail_.clear();
      throw NotReady("drive " + drive_text + " (" + root_ + ") is not there");
    }
    if (trail_.empty() || trail_[0].st.st_dev != root_st.st_dev || trail_[0].st.st_ino != root_st.st_ino) {
      trail_.clear();
      auto fd = std::make_shared<const HostFd>(open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (fd->get() < 0) throw PathErrnoFailure(errno, root_);
      trail_.push_back(TrailDirectory{"", 0, root_, std::move(fd), root_st, {}, 0, false});
    }
    trail_[0].st = root_st;
  }

  for (std::size_t k = 1; k <= parts.dirs.size(); ++k) {
    const std::optional<std::string> name = NormalizeDosName(parts.dirs[k - 1], false);
    TrailDirectory& parent = trail_[k - 1];
    const HostDirectory& listing = host_.names.Of(parent.host_path, parent.st, parent.fd->get());
    const HostEntry* entry = name ? listing.Find(*name) : nullptr;
    if (entry == nullptr || entry->type != DT_DIR) {
      trail_.resize(k);
      throw PathNotFound(drive_text + std::string(path));
    }
    // Still the directory opened before when its parent has not changed since.
    if (k < trail_.size() && trail_[k].dos_name == *name && trail_[k].listing == listing.generation) {
      if ((from_root || k + 1 >= depth) && fstat(trail_[k].fd->get(), &trail_[k].st) != 0) {
        const int error = errno;
        trail_.resize(k);
        throw PathErrnoFailure(error, JoinHost(parent.host_path, entry->host_name));
      }
      continue;
    }
    trail_.resize(k);
    const std::uint64_t generation = listing.generation;
    const std::string host_name = entry->host_name;  // the listing may go with the next call
    std::string host_path = JoinHost(trail_[k - 1].host_path, host_name);
    if (host_.read_ahead && TakeReadAhead(k, *name, generation, host_path, host_name)) continue;
    auto fd = std::make_shared<const HostFd>(
        openat(trail_[k - 1].fd->get(), host_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A link or a file put there since the listing was read is no directory of the path.
    if (fd->get() < 0 && (errno == ELOOP || errno == ENOTDIR)) {
      throw PathNotFound(drive_text + std::string(path));
    }
    if (fd->get() < 0) throw PathErrnoFailure(errno, host_path);
    struct stat st {};
    if (fstat(fd->get(), &st) != 0) throw PathErrnoFailure(errno, host_path);
    trail_.push_back(TrailDirectory{*name, generation, std::move(host_path), std::move(fd), st, {}, 0, false});
  }
  trail_.resize(depth + 1);
}

bool HostDrive::TakeReadAhead(std::size_t k, const std::string& dos_name, std::uint64_t listing, std::string& host_path,
                              const std::string& host_name) {
  std::optional<ReadAhead::Directory> ahead = host_.read_ahead->Take(trail_[k - 1].st, host_name);
  if (!ahead) return false;
  struct stat st {};
  if (fstat(ahead->fd->get(), &st) != 0 || !SameState(st, ahead->st)) return false;  // read again
  const std::uint64_t names = host_.names.Adopt(host_path, st, std::move(ahead->names)).generation;
  trail_.push_back(TrailDirectory{dos_name, listing, std::move(host_path), std::move(ahead->fd), st,
                                  std::move(ahead->stats), names, true});
  return true;
}

ReadAhead::Place HostDrive::PlaceOf(std::size_t k) const {
  ReadAhead::Place place{trail_[k].fd, trail_[k].st, trail_[k].host_path, {}};
  for (std::size_t i = 1; i <= k; ++i) place.dos_path.push_back(trail_[i].dos_name);
  return place;
}

// A directory that was read ahead had those below it queued by its worker. One the search
// read itself starts the read-ahead of its own directories and of those after it in its
// parent, which the walk reaches next.
void HostDrive::QueueReadAhead() {
  const std::size_t k = trail_.size() - 1;
  const TrailDirectory& dir = trail_[k];
  host_.read_ahead->Queue(PlaceOf(k), host_.names.Of(dir.host_path, dir.st, dir.fd->get()));
  if (k == 0) return;
  const TrailDirectory& parent = trail_[k - 1];
  host_.read_ahead->Queue(PlaceOf(k - 1), host_.names.Of(parent.host_path, parent.st, parent.fd->get()), dir.dos_name);
}

// The volume label, "." and "..", then the entries by name. Each matching entry is looked at
// once.
std::vector<FindRecord> HostDrive::Search(std::uint8_t mask, std::string_view search) {
  HostFolders& host = host_;
  if (mask == attr::kVolumeLabel) {  // the label alone, as DOS does: no directory is listed
    const ResolvedPath where = Resolve(search);
    if (where.last.empty()) throw PathNotFound(std::string(search));
    const std::optional<std::string> pattern_text = NormalizeDosName(where.last, true);
    if (!pattern_text) throw BadFileName(std::string(search));
    std::vector<FindRecord> found;
    if (!where.at_root) return found;
    if (auto label = ReadVolumeLabel(where.dir_host, where.dir_stat)) {
      if (FcbMatches(ToFcbName(*pattern_text), LabelFcb(label->text))) {
        found.push_back(MakeRecord(host, attr::kVolumeLabel, label->modified, 0,
                                   DottedName({label->text.data(), label->text.size()})));
      }
    }
    return found;
  }

  const std::string_view path = PathInDrive(search);
  const DosPathParts parts = SplitDosPath(path);
  // While a tree is read ahead, each search looks again only at its directory and the parent
  // it is found in: the directories above were looked at when the walk came down through them.
  // A search that fails so is walked again from the root, where the failure shows as ever.
  if (host.read_ahead) {
    try {
      WalkTrail(parts, path, false);
    } catch (const HostFailure&) {
      WalkTrail(parts, path, true);
    }
  } else {
    WalkTrail(parts, path, true);
  }
  if (parts.last.empty()) throw PathNotFound(std::string(search));
  const std::optional<std::string> pattern_text = NormalizeDosName(parts.last, true);
  if (!pattern_text) throw BadFileName(std::string(search));
  const FcbName pattern = ToFcbName(*pattern_text);

  TrailDirectory& dir = trail_.back();
  const bool at_root = trail_.size() == 1;
  std::vector<FindRecord> found;
  if (at_root && (mask & attr::kVolumeLabel) != 0) {
    if (auto label = ReadVolumeLabel(dir.host_path, dir.st)) {
      if (FcbMatches(pattern, LabelFcb(label->text))) {
        found.push_back(MakeRecord(host, attr::kVolumeLabel, label->modified, 0,
                                   DottedName({label->text.data(), label->text.size()})));
      }
    }
  }

  if (host.read_ahead && !dir.queued && (mask & attr::kDirectory) != 0) {
    QueueReadAhead();
    dir.queued = true;
  }
  const HostDirectory& names = host.names.Of(dir.host_path, dir.st, dir.fd->get());
  // The stats read ahead go with the names read with them, and serve one search.
  const bool known = dir.ahead_names == names.generation && dir.ahead.size() == names.entries.size();
  found.reserve(found.size() + names.entries.size() + 2);
  if (!at_root && (mask & attr::kDirectory) != 0) {
    if (FcbMatches(pattern, ToFcbName("."))) {
      found.push_back(MakeRecord(host, attr::kDirectory, dir.st.st_mtim, 0, "."));
    }
    if (FcbMatches(pattern, ToFcbName(".."))) {
      const TrailDirectory& parent = trail_[trail_.size() - 2];
      found.push_back(MakeRecord(host, attr::kDirectory, parent.st.st_mtim, 0, ".."));
    }
  }
  for (std::size_t i = 0; i < names.entries.size(); ++i) {
    const HostEntry& e = names.entries[i];
    if (!FcbMatches(pattern, e.fcb)) continue;
    if (auto record = EntryRecord(host, dir.fd->get(), e, mask, known ? &dir.ahead[i] : nullptr)) {
      found.push_back(std::move(*record));
    }
  }
  dir.ahead.clear();
  dir.ahead_names = 0;
  return found;
}

}  // namespace ox5
