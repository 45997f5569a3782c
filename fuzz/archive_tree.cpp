// The CD-ROM image and archive reader from any bytes: the whole tree, then the first file's
// bytes. Damage may only end in a HostFailure, within the entry and memory limits.
#include <cstdint>
#include <cstdlib>

#include "platform/archive_drive/archive_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // no bytes would name a file instead
  const ox5::ArchiveSource source{"fuzz input", {data, size}};
  try {
    const ox5::ArchiveTree tree = ox5::ReadArchiveTree(source, ox5::ArchiveLimits{10'000, 1u << 20});
    for (const ox5::ArchiveNode& node : tree.nodes) {
      if (node.member >= 0) {
        ox5::ReadArchiveMember(source, node.member, 1u << 20);
        break;
      }
    }
  } catch (const ox5::HostFailure&) {
  }
  return 0;
}
