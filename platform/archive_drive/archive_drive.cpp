// CD-ROM image and archive drives: the tree in memory, DOS paths through its folders, and the
// DOS services on them, every write refused.
#include "platform/archive_drive/archive_drive.h"

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "platform/archive_drive/archive_tree.h"
#include "platform/codepage/dos_text.h"
#include "platform/drive/short_names.h"

namespace ox5 {

namespace {

constexpr std::uint64_t kLargestMember = 256u << 20;  // a file read into memory when opened

bool SameFileState(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A member's bytes, read whole when opened; the medium cannot be written.
class ArchiveFile : public OpenFile {
 public:
  ArchiveFile(std::vector<std::uint8_t> bytes, std::string what, bool read_only)
      : bytes_(std::move(bytes)), what_(std::move(what)), read_only_(read_only) {}

  std::uint64_t Size() override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (offset >= bytes_.size()) return 0;
    const std::size_t count = std::min<std::size_t>(out.size(), bytes_.size() - offset);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
    return count;
  }
  void WriteAt(std::uint64_t, std::span<const std::uint8_t>) override { throw WriteProtected(what_); }
  std::size_t ReadNext(std::span<std::uint8_t> out) override {
    const std::size_t got = ReadAt(read_pos_, out);
    read_pos_ += got;
    return got;
  }
  void WriteNext(std::string_view) override { throw WriteProtected(what_); }
  bool read_only() const override { return read_only_; }
  void Sync(bool) override {}
  void Close() override {}

 private:
  std::vector<std::uint8_t> bytes_;
  std::string what_;
  bool read_only_;
  std::uint64_t read_pos_ = 0;
};

}  // namespace

struct ArchiveDrive::Disc {
  Disc(std::string archive_path, LocalDates& the_dates) : path(std::move(archive_path)), dates(the_dates) {}

  // The tree as the file is now: read again when the file is another one or changed.
  const ArchiveTree& Current() {
    struct stat now {};
    if (stat(path.c_str(), &now) != 0) {
      Forget();
      throw NotReady(path + " is not there");
    }
    if (read && SameFileState(now, seen)) {
      if (failure) throw *failure;
      return tree;
    }
    Forget();
    seen = now;
    read = true;
    if (!S_ISREG(now.st_mode)) {
      failure = NotReady(path + " is not a CD-ROM image or archive");
      throw *failure;
    }
    try {
      tree = ReadArchiveTree(ArchiveSource{path});
    } catch (const HostFailure& f) {
      failure = f;
      throw;
    }
    return tree;
  }

  void Forget() {
    read = false;
    tree = ArchiveTree{};
    names.clear();
    failure.reset();
  }

  // The DOS names of a folder's entries, in the order of its children.
  const std::vector<std::string>& NamesOf(std::uint32_t dir) {
    auto found = names.find(dir);
    if (found != names.end()) return found->second;
    std::vector<std::string> host_names;
    for (std::uint32_t child : tree.nodes[dir].children) host_names.push_back(tree.nodes[child].name);
    return names.emplace(dir, ShortNames(host_names)).first->second;
  }

  // The entry of a DOS name in a folder.
  std::optional<std::uint32_t> Find(std::uint32_t dir, std::string_view dos_name) {
    const FcbName wanted = ToFcbName(dos_name);
    const std::vector<std::string>& shown = NamesOf(dir);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (ToFcbName(shown[i]) == wanted) return tree.nodes[dir].children[i];
    }
    return std::nullopt;
  }

  struct Where {
    std::uint32_t dir = 0;
    std::string last;
  };
  Where Resolve(std::string_view dos_path) {
    Current();
    const DosPathParts parts = SplitDosPath(PathInDrive(dos_path));
    Where where;
    for (std::string_view d : parts.dirs) {
      const std::optional<std::string> name = NormalizeDosName(d, false);
      const std::optional<std::uint32_t> at = name ? Find(where.dir, *name) : std::nullopt;
      if (!at || !tree.nodes[*at].is_directory) throw PathNotFound(std::string(dos_path));
      where.dir = *at;
    }
    where.last = std::string(parts.last);
    return where;
  }

  // The entry a path names, a file or a folder; std::nullopt when there is none.
  std::optional<std::uint32_t> Entry(std::string_view dos_path) {
    const Where where = Resolve(dos_path);
    const std::optional<std::string> name = NormalizeDosName(where.last, false);
    if (!name) throw BadFileName(std::string(dos_path));
    return Find(where.dir, *name);
  }

  std::optional<std::array<char, 11>> Label() {
    if (!tree.label) return std::nullopt;
    return LabelFromText(*tree.label);
  }

  std::string path;
  LocalDates& dates;
  bool read = false;
  struct stat seen {};
  ArchiveTree tree;
  std::unordered_map<std::uint32_t, std::vector<std::string>> names;  // folder -> DOS names
  std::optional<HostFailure> failure;                                 // why the file as it is cannot be read
};

ArchiveDrive::ArchiveDrive(std::string archive_path, LocalDates& dates)
    : disc_(std::make_unique<Disc>(std::move(archive_path), dates)) {}
ArchiveDrive::~ArchiveDrive() = default;

// The label in the root, "." and ".." in a folder, then the entries in archive order. Files
// are read-only, as on any CD-ROM.
std::vector<FindRecord> ArchiveDrive::Search(std::uint8_t mask, std::string_view search) {
  Disc& disc = *disc_;
  const Disc::Where where = disc.Resolve(search);
  if (where.last.empty()) throw PathNotFound(std::string(search));
  const std::optional<std::string> pattern_text = NormalizeDosName(where.last, true);
  if (!pattern_text) throw BadFileName(std::string(search));
  const FcbName pattern = ToFcbName(*pattern_text);
  const ArchiveTree& tree = disc.tree;
  LocalDates& dates = disc.dates;

  std::vector<FindRecord> found;
  if (where.dir == 0 && (mask & attr::kVolumeLabel) != 0) {
    if (const auto label = disc.Label(); label && FcbMatches(pattern, *label)) {
      found.push_back(MakeFindRecord(attr::kVolumeLabel, dates.Stamp(disc.seen.st_mtim), 0,
                                     DottedName({label->data(), label->size()})));
    }
  }
  if (mask == attr::kVolumeLabel) return found;  // the label alone, as DOS does
  const ArchiveNode& dir = tree.nodes[where.dir];
  if (where.dir != 0 && (mask & attr::kDirectory) != 0) {
    for (const char* dot : {".", ".."}) {
      if (FcbMatches(pattern, ToFcbName(dot))) {
        found.push_back(MakeFindRecord(attr::kDirectory, dates.Stamp(dir.modified), 0, dot));
      }
    }
  }
  const std::vector<std::string>& shown = disc.NamesOf(where.dir);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const ArchiveNode& e = tree.nodes[dir.children[i]];
    if (e.is_directory && (mask & attr::kDirectory) == 0) continue;
    if (!FcbMatches(pattern, ToFcbName(shown[i]))) continue;
    const std::uint8_t attribute = e.is_directory ? attr::kDirectory : attr::kReadOnly;
    found.push_back(MakeFindRecord(attribute, dates.Stamp(e.modified), e.size, shown[i]));
    if (e.name != shown[i]) found.back().host_name = e.name;
  }
  return found;
}

// A full disk of 2048-byte sectors, as large as the file.
FreeSpaceInfo ArchiveDrive::FreeSpace() {
  try {
    disc_->Current();
    const std::uint64_t sectors = (static_cast<std::uint64_t>(disc_->seen.st_size) + 2047) / 2048;
    const std::uint64_t per_cluster = std::max<std::uint64_t>(1, (sectors + 65534) / 65535);
    return FreeSpaceInfo{static_cast<std::uint16_t>(std::min<std::uint64_t>(per_cluster, 0xFFFE)), 0, 2048,
                         static_cast<std::uint16_t>(std::min<std::uint64_t>(sectors / per_cluster, 0xFFFF))};
  } catch (const HostFailure&) {
    return FreeSpaceInfo{};
  }
}

MediaInfo ArchiveDrive::Media() {
  try {
    disc_->Current();
    return MediaInfo{0xF8, 0};
  } catch (const HostFailure&) {
    return MediaInfo{0, 0xFF};
  }
}

int ArchiveDrive::VolumeLabel(LabelBuffer& buffer, int drive) {
  constexpr std::size_t kNewLabel = 2;
  constexpr std::uint8_t kFailed = 0xFF;
  try {
    disc_->Current();
    if (const auto label = disc_->Label()) {
      PutFoundLabel(buffer, drive, disc_->dates.Stamp(disc_->seen.st_mtim), *label);
    }
  } catch (const HostFailure&) {
    buffer[1] = kFailed;
    return err::kNotReady;
  }
  if (buffer[kNewLabel] == ' ') return 0;
  buffer[1] = kFailed;  // a new label: as a write-protected floppy
  return err::kWriteProtected;
}

std::unique_ptr<OpenFile> ArchiveDrive::Open(std::string_view path, OpenMode mode) {
  const std::string what(path);
  const std::optional<std::uint32_t> at = disc_->Entry(path);
  if (!at) {
    if (mode == OpenMode::kInput) throw ErrnoFailure(ENOENT, Access::kRead, what);
    throw WriteProtected(what);
  }
  const ArchiveNode& node = disc_->tree.nodes[*at];
  if (node.is_directory) throw ErrnoFailure(EISDIR, Access::kRead, what);
  if (mode == OpenMode::kOutput || mode == OpenMode::kAppend) throw WriteProtected(what);
  std::vector<std::uint8_t> bytes;
  if (node.member >= 0) bytes = ReadArchiveMember(ArchiveSource{disc_->path}, node.member, kLargestMember);
  return std::make_unique<ArchiveFile>(std::move(bytes), what, mode == OpenMode::kRandom);
}

bool ArchiveDrive::Exists(std::string_view path) {
  try {
    const std::optional<std::uint32_t> at = disc_->Entry(path);
    return at && !disc_->tree.nodes[*at].is_directory;
  } catch (const HostFailure&) {
    return false;
  }
}

void ArchiveDrive::Rename(std::string_view from, std::string_view) {
  if (!disc_->Entry(from)) throw ErrnoFailure(ENOENT, Access::kWrite, std::string(from));
  throw WriteProtected(std::string(from));
}

void ArchiveDrive::Delete(std::string_view pattern) {
  const Disc::Where where = disc_->Resolve(pattern);
  const std::optional<std::string> match = NormalizeDosName(where.last, true);
  if (!match) throw BadFileName(std::string(pattern));
  const std::vector<std::string>& shown = disc_->NamesOf(where.dir);
  const ArchiveNode& dir = disc_->tree.nodes[where.dir];
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (!disc_->tree.nodes[dir.children[i]].is_directory && FcbMatches(ToFcbName(*match), ToFcbName(shown[i]))) {
      throw WriteProtected(std::string(pattern));
    }
  }
  throw ErrnoFailure(ENOENT, Access::kWrite, std::string(pattern));
}

void ArchiveDrive::WriteFileAtomically(std::string_view path, std::string_view, Durability) {
  disc_->Resolve(path);
  throw WriteProtected(std::string(path));
}

std::string ArchiveDrive::FileIdentity(std::string_view path) {
  const Disc::Where where = disc_->Resolve(path);
  const std::optional<std::string> name = NormalizeDosName(where.last, false);
  if (!name) throw BadFileName(std::string(path));
  return "archive " + std::to_string(disc_->seen.st_dev) + ":" + std::to_string(disc_->seen.st_ino) + " " +
         std::to_string(where.dir) + " " + *name;
}

}  // namespace ox5
