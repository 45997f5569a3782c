#pragma once
// The tree of a CD-ROM image or an archive, read once into memory through libarchive: its
// folders, files, sizes, times and, for a CD-ROM image, its volume label. Member names are
// taken apart at "/" and put together again inside the tree: an absolute path starts at the
// root, ".." never climbs above it, so no member leads outside the drive.
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/drive/drive_support.h"

namespace ox5 {

struct ArchiveNode {
  std::string name;  // the member's own name (UTF-8), unique in its folder
  bool is_directory = false;
  std::uint64_t size = 0;
  timespec modified{};
  std::int64_t member = -1;             // which header of the archive holds its data; -1 for none
  std::vector<std::uint32_t> children;  // indexes into ArchiveTree::nodes, in archive order
};

// The limits under which a tree is read; a bigger one is refused, not read.
struct ArchiveLimits {
  std::size_t max_entries = 1'000'000;
  std::size_t max_bytes = 256u << 20;  // names and nodes together
};

struct ArchiveTree {
  std::vector<ArchiveNode> nodes;    // nodes[0] is the root folder
  std::optional<std::string> label;  // a CD-ROM image's volume identifier, else none
};

// Where the archive comes from: a host file or bytes in memory (the fuzz target).
struct ArchiveSource {
  std::string path;                       // the host file, or a name for messages
  std::span<const std::uint8_t> bytes{};  // when not empty, read instead of the file
};

// Whether libarchive reads the file as one of the formats a drive serves (ISO 9660, zip, tar
// with its compressions, 7z, cpio).
bool IsArchiveFile(const std::string& host_path);

// The whole tree. Throws HostFailure: not ready (71) for a file that is no such archive,
// disk-media error (72) for damage met on the way or a tree over the limits.
ArchiveTree ReadArchiveTree(const ArchiveSource& source, const ArchiveLimits& limits = {});

// The bytes of a member (ArchiveNode::member), at most max_bytes of them. Throws as above.
std::vector<std::uint8_t> ReadArchiveMember(const ArchiveSource& source, std::int64_t member, std::uint64_t max_bytes);

// The volume identifier of an ISO 9660 image's primary volume descriptor, blanks dropped at the
// end; std::nullopt when the bytes hold none.
std::optional<std::string> IsoVolumeIdentifier(std::span<const std::uint8_t> descriptor);

}  // namespace ox5
