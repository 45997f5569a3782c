// The DOS services as one front over the drives: each call goes to the drive its path's
// letter names; the directory search keeps the records of the last find-first.
#include "platform/dos/dos.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/archive_drive/archive_drive.h"
#include "platform/archive_drive/archive_tree.h"
#include "platform/codepage/dos_text.h"
#include "platform/drive/drive.h"
#include "platform/drive/drive_support.h"
#include "platform/host_drive/host_drive.h"
#include "platform/image_drive/image_drive.h"

namespace ox5 {

namespace {

constexpr std::size_t kNewLabel = 2;   // bytes 2-12 of the label buffer: the label to set
constexpr std::size_t kWorkArea = 57;  // bytes 57-100: the control block of the call
constexpr std::size_t kWorkAreaEnd = 101;
constexpr std::uint8_t kFailed = 0xFF;  // the label call's result byte when it failed

}  // namespace

struct Dos::SearchState {
  std::vector<FindRecord> found;
  std::size_t next = 0;
};

// What the drives of one Dos share of the host: who the user is and the dates' cache (every
// kind), and the host folders' name cache and read-ahead.
struct Dos::Shared {
  HostUser user;
  LocalDates dates;
  HostFolders folders{user, dates};
};

Dos::Dos(DriveMap map) : map_(std::move(map)), shared_(std::make_unique<Shared>()) {}
Dos::~Dos() = default;

// The drives file is looked at once between two key waits, at the first use of a drive, so
// that a drive added while the program runs is there when the user names it; a tree's walk
// costs one look. A file that no longer reads keeps the drives as they were: the running
// program goes on, and the note says why the change was not taken.
void Dos::LookAtDrivesFile() {
  if (drives_looked_at_) return;
  drives_looked_at_ = true;
  if (!map_.FileChanged()) return;
  DriveMap next;
  try {
    next = DriveMap::Load();
  } catch (const std::exception& e) {
    drives_note_ = std::string(e.what()) + "; the drives stay as they were";
    map_.file_state = DrivesFileState::Of(map_.file);  // looked at again once it changes
    return;
  }
  drives_note_.clear();
  for (int drive = 1; drive <= 26; ++drive) {
    if (next.Root(drive) == map_.Root(drive)) continue;
    // A file open on the old drive keeps what it needs of it.
    drives_[drive - 1].reset();
    settled_[drive - 1] = false;
  }
  next.printer = map_.printer;  // the printer stays the one the program started with
  next.printer_text = map_.printer_text;
  map_ = std::move(next);
}

// A drive is made when it is first asked for: a regular file at its root is a disk image or,
// failing that, a CD-ROM image or archive, a folder a folder. Anything else, a file that is
// neither kind included, is a drive that is not ready when it is used: the drives file names
// what the user means to be there. While the root is not there, the drive is a missing folder
// (not ready) that is looked at again next time, so that an image put there later (a link
// made after the start) is read as one.
Drive* Dos::DriveNumbered(int drive) {
  LookAtDrivesFile();
  if (drive < 1 || drive > 26) return nullptr;
  const std::string& root = map_.Root(drive);
  if (root.empty()) return nullptr;
  std::unique_ptr<Drive>& slot = drives_[drive - 1];
  if (slot && settled_[drive - 1]) return slot.get();
  struct stat st {};
  const bool there = stat(root.c_str(), &st) == 0;
  bool known = there;
  if (there && S_ISREG(st.st_mode)) {
    // The FAT check first: a FAT image is never taken for an archive.
    const bool fat = IsFatImageFile(root);
    if (!fat && IsArchiveFile(root)) {
      slot = std::make_unique<ArchiveDrive>(root, shared_->dates);
    } else {
      // A file of neither kind is an image that is not ready (its boot sector is unusable),
      // looked at again next time: it may be mended or replaced meanwhile.
      slot = std::make_unique<ImageDrive>(root, shared_->user, shared_->dates);
      known = fat;
    }
  } else if (!slot || there) {
    slot = std::make_unique<HostDrive>(root, static_cast<char>('A' + drive - 1), shared_->folders);
  }
  settled_[drive - 1] = known;
  return slot.get();
}

Drive& Dos::DriveOf(std::string_view path) {
  path = path.substr(0, path.find('\0'));
  int drive = map_.current_drive;
  if (path.size() >= 2 && path[1] == ':') {
    drive = DriveNumber(path[0]);
    if (drive == 0) throw InvalidDrive("no drive " + std::string(path.substr(0, 2)));
  }
  Drive* found = DriveNumbered(drive);
  if (found == nullptr) {
    throw InvalidDrive("drive " + std::string(1, static_cast<char>('A' + drive - 1)) + ": is not mapped" +
                       (map_.file.empty() ? "" : " in " + map_.file));
  }
  return *found;
}

int Dos::DirSearch(int function, std::uint8_t mask, std::string_view search, FindRecord& found) {
  if (function == kFindNext) {
    if (!search_ || search_->next >= search_->found.size()) return doserr::kNoMoreFiles;
    found = std::move(search_->found[search_->next++]);  // each record is handed out once
    return doserr::kOk;
  }
  if (function != kFindFirst) return doserr::kInvalidFunction;
  search_.reset();
  std::vector<FindRecord> records;
  try {
    records = DriveOf(search).Search(mask, search);
  } catch (const HostFailure& failure) {
    return failure.dos_code();
  }
  if (records.empty()) return doserr::kNoMoreFiles;
  found = std::move(records.front());
  search_ = std::make_unique<SearchState>(SearchState{std::move(records), 1});
  return doserr::kOk;
}

FreeSpaceInfo Dos::FreeSpace(int drive) {
  Drive* d = DriveNumbered(drive);
  return d != nullptr ? d->FreeSpace() : FreeSpaceInfo{};
}

MediaInfo Dos::DriveMedia(int drive) {
  Drive* d = DriveNumbered(drive);
  return d != nullptr ? d->Media() : MediaInfo{0, 0xFF};
}

int Dos::VolumeLabel(LabelBuffer& buffer) {
  std::fill(buffer.begin() + kWorkArea, buffer.begin() + kWorkAreaEnd, 0);
  // Letters only, as the code page upper-cases them (é as É): clearing bit 5 of every byte
  // from 61h up would also turn "{|}~" into "[\]^" and accented letters into other characters.
  for (std::size_t i = kNewLabel; i < kNewLabel + 11; ++i) buffer[i] = Cp437Upper(buffer[i]);
  const int drive = DriveNumber(static_cast<char>(buffer[0]));
  Drive* d = DriveNumbered(drive);
  if (d == nullptr) {  // no such drive: the call fails, but no critical error arises
    buffer[1] = kFailed;
    return 0;
  }
  return d->VolumeLabel(buffer, drive);
}

DosFile Dos::Open(std::string_view path, OpenMode mode) {
  return DosFile(DriveOf(path).Open(path, mode), std::string(path), mode);
}

bool Dos::Exists(std::string_view path) {
  try {
    return DriveOf(path).Exists(path);
  } catch (const HostFailure&) {
    return false;
  }
}

void Dos::Rename(std::string_view from, std::string_view to) {
  Drive& source = DriveOf(from);
  if (&DriveOf(to) != &source) {
    throw HostFailure(err::kPathFileAccess, doserr::kNotSameDevice, std::string(to));
  }
  source.Rename(from, to);
}

void Dos::Delete(std::string_view pattern) { DriveOf(pattern).Delete(pattern); }

void Dos::WriteFileAtomically(std::string_view path, std::string_view contents, Durability durability) {
  DriveOf(path).WriteFileAtomically(path, contents, durability);
}

// Only a host folder holds its files as host files; a file inside a disk image or archive has
// no path of its own on the host.
std::string Dos::HostPath(std::string_view path) {
  auto* folder = dynamic_cast<HostDrive*>(&DriveOf(path));
  if (folder == nullptr) {
    throw HostFailure(err::kPathFileAccess, doserr::kAccessDenied,
                      std::string(path) + ": a file inside a disk image or archive has no host path");
  }
  return folder->HostPath(path);
}

void Dos::Release() {
  drives_looked_at_ = false;
  for (auto& drive : drives_) {
    if (drive) drive->Release();
  }
  if (shared_->folders.read_ahead) shared_->folders.read_ahead->Drop();
}

void Dos::ReadTreeAhead(bool on) {
  if (!on) {
    shared_->folders.read_ahead.reset();
  } else if (!shared_->folders.read_ahead) {
    shared_->folders.read_ahead = std::make_unique<ReadAhead>();
  }
}

bool Dos::SameFile(std::string_view a, std::string_view b) {
  try {
    return DriveOf(a).FileIdentity(a) == DriveOf(b).FileIdentity(b);
  } catch (const FileError&) {
    return false;
  }
}

}  // namespace ox5
