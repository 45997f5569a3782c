// Directory search (find first / find next) with DOS find records.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/dos_internal.h"

namespace ox5 {

namespace {

void PutWord(FindRecord& r, std::size_t at, std::uint16_t value) {
  r.bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  r.bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

FindRecord MakeRecord(DosHost& host, std::uint8_t attribute, const timespec& modified,
                      std::uint64_t size, std::string_view name) {
  FindRecord r;
  r.bytes[21] = attribute;
  const DosStamp stamp = host.dates.Stamp(modified);
  PutWord(r, 22, stamp.time);
  PutWord(r, 24, stamp.date);
  // A size of 4 GiB or more does not fit: the field holds the largest value, size_bytes the truth.
  const auto size32 = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xFFFFFFFFu));
  for (std::size_t i = 0; i < 4; ++i) r.bytes[26 + i] = static_cast<std::uint8_t>(size32 >> (8 * i));
  r.size_bytes = size;
  for (std::size_t i = 0; i < name.size() && i < 12; ++i) {
    r.bytes[30 + i] = static_cast<std::uint8_t>(name[i]);
  }
  return r;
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

// Every entry the search text and mask select, in the order DOS lists them: the volume label,
// "." and "..", then the entries by name. Each matching entry is looked at once.
std::vector<FindRecord> Search(const DriveMap& map, DosHost& host, std::uint8_t mask,
                               std::string_view search) {
  const ResolvedPath where = ResolvePath(map, host, search);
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

}  // namespace

struct Dos::SearchState {
  std::vector<FindRecord> found;
  std::size_t next = 0;
};

Dos::Dos(DriveMap map) : map_(std::move(map)), host_(std::make_unique<DosHost>()) {}
Dos::~Dos() = default;

std::uint32_t FindRecord::size32() const {
  return static_cast<std::uint32_t>(bytes[26]) | static_cast<std::uint32_t>(bytes[27]) << 8 |
         static_cast<std::uint32_t>(bytes[28]) << 16 | static_cast<std::uint32_t>(bytes[29]) << 24;
}

std::string FindRecord::name() const {
  std::string text;
  for (std::size_t i = 30; i < bytes.size() && bytes[i] != 0; ++i) {
    text += static_cast<char>(bytes[i]);
  }
  return text;
}

int Dos::DirSearch(int function, std::uint8_t mask, std::string_view search, FindRecord& found) {
  if (function == kFindNext) {
    if (!search_ || search_->next >= search_->found.size()) return doserr::kNoMoreFiles;
    found = search_->found[search_->next++];
    return doserr::kOk;
  }
  if (function != kFindFirst) return doserr::kInvalidFunction;
  search_.reset();
  std::vector<FindRecord> records;
  try {
    records = Search(map_, *host_, mask, search);
  } catch (const HostFailure& failure) {
    return failure.dos_code();
  }
  if (records.empty()) return doserr::kNoMoreFiles;
  found = records.front();
  search_ = std::make_unique<SearchState>(SearchState{std::move(records), 1});
  return doserr::kOk;
}

}  // namespace ox5
