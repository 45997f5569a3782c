#pragma once
// The journal of a catalog (NAME.DTJ beside NAME.DTA): the changes committed since the catalog
// files were last saved, as a sequence of frames. A frame is one commit: the new bytes of every
// .DTA and .DT2 record it changed, sealed by a checksum. The catalog files themselves change
// only when the journal is complete on the device (see docs/DESIGN.md, "Commits").
//
// Frame: "OX5J", salt, sequence number (from 1), payload length (four uint32 little-endian),
// the payload, and a CRC-32 of everything before it. Payload: entries of file (0 .DTA,
// 1 .DT2), byte offset (uint64), length (uint16, 1-64) and the bytes. Reading stops at the
// first frame that is cut off or fails any check: that commit never finished, and it and
// everything behind it are discarded.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ox5 {

struct JournalEntry {
  enum class File : std::uint8_t { kCatalog = 0, kDescriptions = 1 };
  File file = File::kCatalog;
  std::uint64_t offset = 0;
  std::vector<std::uint8_t> bytes;
};

inline constexpr std::uint64_t kMaxJournalFrame = 16u << 20;  // far above a whole catalog
inline constexpr int kMaxJournalEntryLength = 64;
// No catalog file reaches these lengths: 32,767 records of 32 bytes, 32,767 of 64.
inline constexpr std::uint64_t kMaxCatalogBytes = 32767u * 32u;
inline constexpr std::uint64_t kMaxDescriptionBytes = 32767u * 64u;

// One frame, built entry by entry: a commit holds its changes only once, in the bytes it writes.
class JournalFrame {
 public:
  JournalFrame();
  // Room for entries entries of length bytes each, taken at once.
  void Reserve(std::size_t entries, std::size_t length);
  void Add(JournalEntry::File file, std::uint64_t offset, std::span<const std::uint8_t> bytes);
  std::size_t entries() const { return entries_; }
  // Each entry in the order added (the reference holds until the next call).
  void ForEachEntry(const std::function<void(const JournalEntry&)>& on_entry) const;
  // The frame as written to the journal: its head with salt and sequence, the entries, and the
  // check sum of both. Nothing is added after.
  const std::vector<std::uint8_t>& Seal(std::uint32_t salt, std::uint32_t sequence);

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t entries_ = 0;
  bool sealed_ = false;
};

std::vector<std::uint8_t> EncodeJournalFrame(std::uint32_t salt, std::uint32_t sequence,
                                             const std::vector<JournalEntry>& entries);

struct JournalReading {
  int frames = 0;                 // sound frames, in order
  std::uint64_t sound_bytes = 0;  // the length they fill; anything after is discarded
  std::uint32_t salt = 0;
  std::uint32_t next_sequence = 1;
};

// Reads the frames of a journal of size bytes through read (offset, bytes out; false when the
// bytes cannot be read), passing the entries of each sound frame to on_entry in order. Memory
// is bounded by one frame.
JournalReading ReadJournal(std::uint64_t size, const std::function<bool(std::uint64_t, std::span<std::uint8_t>)>& read,
                           const std::function<void(const JournalEntry&)>& on_entry);
JournalReading ReadJournal(std::span<const std::uint8_t> journal,
                           const std::function<void(const JournalEntry&)>& on_entry);

// Applies an entry to the bytes of its file, growing them as the file would grow.
void ApplyJournalEntry(const JournalEntry& entry, std::vector<std::uint8_t>& file);

// The catalog as of the last commit of the program that left a journal: its sound frames
// applied to the bytes of the .DTA and the .DT2 in memory, as the next open applies them (a
// .DT2 that is not there begins empty). The journal is read through read as ReadJournal
// reads it, so memory is bounded by one frame whatever its length; nothing is written.
// Every reader that does not open the catalog for changes takes its bytes through this.
using JournalRead = std::function<bool(std::uint64_t, std::span<std::uint8_t>)>;
JournalReading ApplyJournal(std::uint64_t size, const JournalRead& read, std::vector<std::uint8_t>& dta,
                            std::optional<std::vector<std::uint8_t>>& dt2);

// The file beside a catalog with another extension (given in upper case, lower-cased when the
// catalog's own is): "C:OX5-FILE.DTA", "DTJ" -> "C:OX5-FILE.DTJ"; the same for a host path.
std::string CompanionFileName(std::string_view catalog_file, std::string_view extension);
// "C:OX5-FILE.DTA" -> "C:OX5-FILE.DTJ"; the same for a host path.
std::string JournalFileName(std::string_view catalog_file);

}  // namespace ox5
