#pragma once
// A FAT12 or FAT16 volume in the bytes of a disk image: the boot sector's parameter block,
// the file allocation tables (the first one read, every copy written), the fixed root
// directory and the cluster chains of subdirectories and files.
//
// Nothing in the image is trusted: every access is checked against the image's size, every
// chain is at most as long as the volume has clusters, and a chain that loops, leaves the
// volume or hits a free or bad cluster is a damaged disk. Failures throw HostFailure: a part
// of the volume past the end of the image is "sector not found", damage in the tables is a
// disk-media error.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/drive/drive_support.h"

namespace ox5 {

// The bytes under a volume: a file, or memory in tests and the fuzz target.
class ImageStore {
 public:
  virtual ~ImageStore() = default;
  virtual std::uint64_t Size() const = 0;
  // Both throw HostFailure; a range past the end is "sector not found".
  virtual void Read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
  virtual void Write(std::uint64_t offset, std::span<const std::uint8_t> data) = 0;
};

class MemoryStore : public ImageStore {
 public:
  explicit MemoryStore(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void Read(std::uint64_t offset, std::span<std::uint8_t> out) override;
  void Write(std::uint64_t offset, std::span<const std::uint8_t> data) override;
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

HostFailure SectorNotFound(const std::string& what);

// The layout a boot sector describes.
struct FatLayout {
  std::uint32_t bytes_per_sector = 0;
  std::uint32_t sectors_per_cluster = 0;
  std::uint32_t fat_count = 0;
  std::uint32_t fat_bytes = 0;   // of one table
  std::uint64_t fat_offset = 0;  // of the first table
  std::uint64_t root_offset = 0;
  std::uint32_t root_entries = 0;
  std::uint64_t data_offset = 0;  // of cluster 2
  std::uint32_t cluster_bytes = 0;
  std::uint32_t clusters = 0;  // data clusters, numbered 2 .. clusters + 1
  std::uint8_t media = 0;
  bool fat16 = false;
  bool label_field = false;  // the extended boot record with its label at 43 is there
};

// The layout of a FAT12 or FAT16 boot sector (its first 512 bytes, or fewer when the image is
// that short); std::nullopt for anything else: no jump instruction, values that are zero or
// out of range, tables too small for the clusters, or a volume of FAT32's size.
std::optional<FatLayout> ReadBootSector(std::span<const std::uint8_t> sector);

// One directory entry as stored, with where it lies in the image.
struct FatEntry {
  std::array<char, 11> name{};  // 8 + 3, blank-padded; a first byte 05h stands for E5h
  std::uint8_t attribute = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  std::uint16_t cluster = 0;
  std::uint32_t size = 0;
  std::uint64_t offset = 0;                    // of the 32-byte entry
  std::vector<std::uint64_t> long_name_slots;  // the long-name parts just before it
  std::string long_name;                       // UTF-8, from those parts where they hold for this entry; else empty

  bool is_label() const { return (attribute & attr::kVolumeLabel) != 0; }
  bool is_directory() const { return (attribute & attr::kDirectory) != 0 && !is_label(); }
  bool is_dot() const { return name[0] == '.'; }
};

inline constexpr std::uint8_t kLongNameAttribute = 0x0F;
inline constexpr std::uint8_t kDeletedMark = 0xE5;

// One long-name part as stored: 32 bytes with the attribute 0Fh.
using LongNamePart = std::array<std::uint8_t, 32>;

// The long name (UTF-8) that the parts just before an entry, in their directory order, give
// its 8.3 name (11 bytes as stored); empty when they do not hold for it: every part must
// carry the checksum of that name, the parts must count down from the one marked last to 1
// without a gap, the name must fill the last part it starts up to its zero terminator (then
// FFFFh padding) and be sound UTF-16 of at most 255 characters without control characters or
// path separators. A broken chain leaves the entry its 8.3 name.
std::string VfatLongName(std::span<const LongNamePart> parts, std::span<const char, 11> short_name);

class FatVolume {
 public:
  // Reads the layout and the first table. Throws HostFailure (not ready for no FAT volume).
  explicit FatVolume(ImageStore& store);

  const FatLayout& layout() const { return layout_; }

  // The clusters of a chain from first; empty for 0. Throws for a damaged chain.
  std::vector<std::uint16_t> Chain(std::uint16_t first) const;
  std::uint32_t FreeClusters() const;

  // The entries of a directory (cluster 0: the root) in their order: deleted entries and
  // long-name parts are skipped, the first never-used entry ends it.
  std::vector<FatEntry> ReadDirectory(std::uint16_t cluster) const;
  // The offset of a free entry of the directory (a subdirectory grows by a cluster when full);
  // std::nullopt when the root directory is full.
  std::optional<std::uint64_t> FreeEntry(std::uint16_t cluster);

  void WriteEntry(const FatEntry& entry);
  // Marks the entry and its long-name parts free; DropLongName the long-name parts only.
  void MarkDeleted(const FatEntry& entry);
  void DropLongName(const FatEntry& entry);

  // Chains: a new chain of count clusters (0 for count 0), written to every table, its
  // clusters zeroed; the chain from first freed. Throws "disk full" (61) when there is no room.
  std::uint16_t Allocate(std::uint32_t count);
  void Free(std::uint16_t first);
  // Lengthens the chain ending at last by count clusters; the first new cluster.
  std::uint16_t Extend(std::uint16_t last, std::uint32_t count);

  // Bytes of a chain's data: offset counts from the start of the first cluster.
  void ReadData(const std::vector<std::uint16_t>& chain, std::uint64_t offset, std::span<std::uint8_t> out) const;
  void WriteData(const std::vector<std::uint16_t>& chain, std::uint64_t offset, std::span<const std::uint8_t> data);

  // The label field of the boot sector (when the extended boot record is there).
  void WriteBootLabel(const std::array<char, 11>& label);

  std::uint64_t ClusterOffset(std::uint16_t cluster) const;

 private:
  std::uint32_t Next(std::uint32_t cluster) const;
  void SetNext(std::uint32_t cluster, std::uint32_t value);
  bool IsEnd(std::uint32_t value) const { return value >= (layout_.fat16 ? 0xFFF8u : 0xFF8u); }
  std::uint32_t EndMark() const { return layout_.fat16 ? 0xFFFFu : 0xFFFu; }
  std::vector<std::uint64_t> DirectorySlots(std::uint16_t cluster) const;

  ImageStore& store_;
  FatLayout layout_;
  std::vector<std::uint8_t> fat_;  // the first table
  std::uint32_t next_free_ = 2;    // where the search for a free cluster starts
};

}  // namespace ox5
