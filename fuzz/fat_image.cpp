// The disk image reader from any bytes: the boot sector, the tables, every directory and file
// of the volume, free space, then a few writes. Damage may only end in a HostFailure; nothing
// is read or written outside the image, and a walk always ends.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/image_drive/fat_volume.h"

namespace {

// Every directory below cluster, to a depth that a DOS path can reach.
void Walk(ox5::FatVolume& volume, std::uint16_t cluster, int depth, int& budget) {
  for (const ox5::FatEntry& e : volume.ReadDirectory(cluster)) {
    if (--budget < 0) return;
    if (e.is_label() || e.is_dot()) continue;
    const std::vector<std::uint16_t> chain = volume.Chain(e.cluster);
    if (e.is_directory()) {
      if (depth < 32 && e.cluster != 0) Walk(volume, e.cluster, depth + 1, budget);
      continue;
    }
    const std::uint64_t room = std::uint64_t{chain.size()} * volume.layout().cluster_bytes;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(std::min<std::uint64_t>(e.size, room)));
    volume.ReadData(chain, 0, data);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ox5::MemoryStore store({data, data + size});
  try {
    ox5::FatVolume volume(store);
    int budget = 4096;
    Walk(volume, 0, 0, budget);
    volume.FreeClusters();
    // A new file in the root with two clusters of data, then gone again.
    if (const auto slot = volume.FreeEntry(0)) {
      ox5::FatEntry entry;
      entry.name = {'F', 'U', 'Z', 'Z', ' ', ' ', ' ', ' ', 'T', 'X', 'T'};
      entry.offset = *slot;
      entry.cluster = volume.Allocate(2);
      const std::vector<std::uint8_t> bytes(volume.layout().cluster_bytes + 1, 'f');
      volume.WriteData(volume.Chain(entry.cluster), 0, bytes);
      entry.size = static_cast<std::uint32_t>(bytes.size());
      volume.WriteEntry(entry);
      volume.MarkDeleted(entry);
      volume.Free(entry.cluster);
    }
  } catch (const ox5::HostFailure&) {
    // a damaged or unknown disk
  }
  if (store.bytes().size() != size) std::abort();
  return 0;
}
