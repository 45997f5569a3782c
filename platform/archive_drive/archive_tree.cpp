// CD-ROM images and archives read through libarchive into one tree in memory.
#include "platform/archive_drive/archive_tree.h"

#include <archive.h>
#include <archive_entry.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/codepage/dos_text.h"
namespace ox5 {

namespace {

// libarchive is loaded the first time an archive is opened, not at every start: the command-line
// tools seldom meet one, and loading it with the libraries it needs takes a start more than a
// millisecond. Its functions, each called through a member of the same name.
// clang-format off
#define OX5_LIBARCHIVE_FUNCTIONS(F)                                                              \
  F(archive_read_new) F(archive_read_free) F(archive_read_support_filter_all)                     \
  F(archive_read_support_format_iso9660) F(archive_read_support_format_zip)                       \
  F(archive_read_support_format_tar) F(archive_read_support_format_gnutar)                        \
  F(archive_read_support_format_7zip) F(archive_read_support_format_cpio)                         \
  F(archive_read_open_filename) F(archive_read_open_memory) F(archive_read_next_header)           \
  F(archive_read_data) F(archive_format) F(archive_error_string) F(archive_entry_filetype)        \
  F(archive_entry_mtime) F(archive_entry_mtime_is_set) F(archive_entry_mtime_nsec)                \
  F(archive_entry_pathname) F(archive_entry_pathname_utf8) F(archive_entry_size)                  \
  F(archive_entry_size_is_set)
// clang-format on

struct Libarchive {
#define OX5_MEMBER(name) decltype(&::name) name = nullptr;
  OX5_LIBARCHIVE_FUNCTIONS(OX5_MEMBER)
#undef OX5_MEMBER
};

// The library, or none where it cannot be loaded (then no file is an archive). Its ABI has
// kept this name since 2011.
const Libarchive* LoadedLibarchive() {
  static const std::optional<Libarchive> library = []() -> std::optional<Libarchive> {
    void* handle = dlopen("libarchive.so.13", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return std::nullopt;
    Libarchive l;
    bool all = true;
#define OX5_TAKE(name)                                                \
  l.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  all = all && l.name != nullptr;
    OX5_LIBARCHIVE_FUNCTIONS(OX5_TAKE)
#undef OX5_TAKE
    if (!all) return std::nullopt;
    return l;
  }();
  return library ? &*library : nullptr;
}

// The library of an archive already opened (OpenArchive loaded it).
const Libarchive& La() { return *LoadedLibarchive(); }

struct ArchiveFree {
  void operator()(archive* a) const { La().archive_read_free(a); }
};
using ArchiveHandle = std::unique_ptr<archive, ArchiveFree>;

constexpr std::size_t kBlockSize = 64 * 1024;

// An archive opened for reading in the formats a drive serves; nullptr when it cannot be opened.
ArchiveHandle OpenArchive(const ArchiveSource& source) {
  if (LoadedLibarchive() == nullptr) return nullptr;
  ArchiveHandle a(La().archive_read_new());
  if (!a) return nullptr;
  La().archive_read_support_filter_all(a.get());
  La().archive_read_support_format_iso9660(a.get());
  La().archive_read_support_format_zip(a.get());
  La().archive_read_support_format_tar(a.get());
  La().archive_read_support_format_gnutar(a.get());
  La().archive_read_support_format_7zip(a.get());
  La().archive_read_support_format_cpio(a.get());
  const int r = source.bytes.empty() ? La().archive_read_open_filename(a.get(), source.path.c_str(), kBlockSize)
                                     : La().archive_read_open_memory(a.get(), source.bytes.data(), source.bytes.size());
  if (r != ARCHIVE_OK) return nullptr;
  return a;
}

bool Recognised(archive* a) {
  const int format = La().archive_format(a) & ARCHIVE_FORMAT_BASE_MASK;
  return format == ARCHIVE_FORMAT_ISO9660 || format == ARCHIVE_FORMAT_ZIP || format == ARCHIVE_FORMAT_TAR ||
         format == ARCHIVE_FORMAT_7ZIP || format == ARCHIVE_FORMAT_CPIO;
}

std::string Why(archive* a) {
  const char* text = La().archive_error_string(a);
  return text != nullptr ? text : "unreadable";
}

HostFailure NotAnArchive(const ArchiveSource& source) {
  return NotReady(source.path + " is not a CD-ROM image or archive");
}

HostFailure Damaged(const ArchiveSource& source, archive* a) { return DiskMediaError(source.path + ": " + Why(a)); }

// The next header: true with one, false at the end; damage throws.
bool NextHeader(const ArchiveSource& source, archive* a, archive_entry*& entry, bool first) {
  const int r = La().archive_read_next_header(a, &entry);
  if (r == ARCHIVE_OK || r == ARCHIVE_WARN) return true;
  if (r == ARCHIVE_EOF) {
    if (first && !Recognised(a)) throw NotAnArchive(source);
    return false;
  }
  if (first && !Recognised(a)) throw NotAnArchive(source);
  throw Damaged(source, a);
}

std::string MemberPath(archive_entry* entry) {
  const char* utf8 = La().archive_entry_pathname_utf8(entry);
  if (utf8 != nullptr) return utf8;
  const char* raw = La().archive_entry_pathname(entry);
  return raw != nullptr ? raw : "";
}

// The parts of a member path inside the drive: "/" at the start, "." and empty parts dropped,
// ".." taking back the part before it and nothing at the root.
std::vector<std::string> PathParts(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string_view part = path.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.emplace_back(part.substr(0, part.find('\0')));
  }
  return parts;
}

// Builds the tree member by member, within the limits.
class TreeBuilder {
 public:
  TreeBuilder(const ArchiveSource& source, const ArchiveLimits& limits) : source_(source), limits_(limits) {
    tree_.nodes.emplace_back();
    tree_.nodes[0].is_directory = true;
  }

  void Add(archive_entry* entry, std::int64_t member) {
    const unsigned type = La().archive_entry_filetype(entry);
    const bool is_directory = type == AE_IFDIR;
    if (!is_directory && type != AE_IFREG && type != 0) return;  // links and devices: no DOS file
    const std::vector<std::string> parts = PathParts(MemberPath(entry));
    if (parts.empty()) return;  // the root itself
    std::uint32_t dir = 0;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) dir = Child(dir, parts[i], true);
    const std::uint32_t at = Child(dir, parts.back(), is_directory);
    ArchiveNode& node = tree_.nodes[at];
    if (node.is_directory != is_directory) return;  // a file and a folder of one name: the first kept
    if (La().archive_entry_mtime_is_set(entry)) {
      node.modified = timespec{La().archive_entry_mtime(entry), La().archive_entry_mtime_nsec(entry)};
    }
    if (!is_directory) {
      const la_int64_t size = La().archive_entry_size(entry);
      node.size = La().archive_entry_size_is_set(entry) && size > 0 ? static_cast<std::uint64_t>(size) : 0;
      node.member = member;  // a later member of the same name replaces the earlier one
    }
  }

  ArchiveTree Take() { return std::move(tree_); }

 private:
  // The entry of that name in a folder, made when missing.
  std::uint32_t Child(std::uint32_t dir, const std::string& name, bool is_directory) {
    std::string key = std::to_string(dir);
    key += '/';
    key += name;
    if (const auto found = index_.find(key); found != index_.end()) {
      ArchiveNode& node = tree_.nodes[found->second];
      if (is_directory && !node.is_directory && node.member >= 0 && node.children.empty()) {
        node.is_directory = true;  // a folder under a name a file had: the folder wins
        node.member = -1;
        node.size = 0;
      }
      return found->second;
    }
    if (tree_.nodes.size() >= limits_.max_entries) {
      throw DiskMediaError(source_.path + " holds more than " + std::to_string(limits_.max_entries) + " entries");
    }
    bytes_ += sizeof(ArchiveNode) + sizeof(std::uint32_t) + 2 * name.size() + key.size() + 64;
    if (bytes_ > limits_.max_bytes) {
      throw DiskMediaError(source_.path + ": its listing needs more than " + std::to_string(limits_.max_bytes >> 20) +
                           " MiB of memory");
    }
    const auto at = static_cast<std::uint32_t>(tree_.nodes.size());
    ArchiveNode node;
    node.name = name;
    node.is_directory = is_directory;
    tree_.nodes.push_back(std::move(node));
    tree_.nodes[dir].children.push_back(at);
    index_.emplace(std::move(key), at);
    return at;
  }

  const ArchiveSource& source_;
  const ArchiveLimits& limits_;
  ArchiveTree tree_;
  std::unordered_map<std::string, std::uint32_t> index_;  // "folder/name" -> node
  std::size_t bytes_ = 0;
};

// The 2048 bytes of the first volume descriptor, from the file or the bytes.
std::vector<std::uint8_t> FirstVolumeDescriptor(const ArchiveSource& source) {
  constexpr std::size_t kAt = 16 * 2048;
  std::vector<std::uint8_t> sector(2048);
  if (!source.bytes.empty()) {
    if (source.bytes.size() < kAt + sector.size()) return {};
    std::copy_n(source.bytes.begin() + kAt, sector.size(), sector.begin());
    return sector;
  }
  HostFd fd(open(source.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0 || pread(fd.get(), sector.data(), sector.size(), kAt) != static_cast<ssize_t>(sector.size())) {
    return {};
  }
  return sector;
}

}  // namespace

std::optional<std::string> IsoVolumeIdentifier(std::span<const std::uint8_t> descriptor) {
  constexpr std::string_view kMagic = "CD001";
  if (descriptor.size() < 72 || descriptor[0] != 1) return std::nullopt;
  if (std::string_view(reinterpret_cast<const char*>(descriptor.data()) + 1, kMagic.size()) != kMagic) {
    return std::nullopt;
  }
  std::string id(reinterpret_cast<const char*>(descriptor.data()) + 40, 32);
  id = TrimRight(id.substr(0, id.find('\0')));
  if (id.empty()) return std::nullopt;
  return id;
}

bool IsArchiveFile(const std::string& host_path) {
  struct stat st {};
  if (stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  ArchiveHandle a = OpenArchive(ArchiveSource{host_path});
  if (!a) return false;
  archive_entry* entry = nullptr;
  const int r = La().archive_read_next_header(a.get(), &entry);
  (void)r;  // a damaged archive is still one: reading it shows the damage
  return Recognised(a.get());
}

ArchiveTree ReadArchiveTree(const ArchiveSource& source, const ArchiveLimits& limits) {
  ArchiveHandle a = OpenArchive(source);
  if (!a) throw NotAnArchive(source);
  TreeBuilder builder(source, limits);
  archive_entry* entry = nullptr;
  std::int64_t member = 0;
  bool is_iso = false;
  for (bool first = true; NextHeader(source, a.get(), entry, first); first = false, ++member) {
    is_iso = (La().archive_format(a.get()) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ISO9660;
    builder.Add(entry, member);
  }
  ArchiveTree tree = builder.Take();
  if (is_iso) tree.label = IsoVolumeIdentifier(FirstVolumeDescriptor(source));
  return tree;
}

std::vector<std::uint8_t> ReadArchiveMember(const ArchiveSource& source, std::int64_t member, std::uint64_t max_bytes) {
  ArchiveHandle a = OpenArchive(source);
  if (!a) throw NotAnArchive(source);
  archive_entry* entry = nullptr;
  for (std::int64_t i = 0; i <= member; ++i) {
    if (!NextHeader(source, a.get(), entry, i == 0)) throw DiskMediaError(source.path + ": a member went missing");
  }
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> block(kBlockSize);
  for (;;) {
    const la_ssize_t got = La().archive_read_data(a.get(), block.data(), block.size());
    if (got < 0) throw Damaged(source, a.get());
    if (got == 0) return bytes;
    if (bytes.size() + static_cast<std::uint64_t>(got) > max_bytes) {
      throw DiskMediaError(source.path + ": a member larger than " + std::to_string(max_bytes >> 20) + " MiB");
    }
    bytes.insert(bytes.end(), block.begin(), block.begin() + got);
  }
}

}  // namespace ox5
