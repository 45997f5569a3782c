#pragma once
// The directory table of the disk reading: one entry per directory entry of the directory being
// read, as many as a catalog has records (a folder of a camera card or a download folder holds
// thousands), each the 19 bytes name (12, blank-padded, with its dot), date key (int16),
// attribute byte and size (mbf32). It is sorted once by its bytes and consumed entry by entry
// while it is merged into the catalog. Also the pure helpers that turn entries, file records
// and the drive answer into the texts the screens and the catalog need.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/records.h"
#include "platform/dos/dos.h"

namespace ox5 {

// A directory of more entries could never be in a catalog whole. The table grows with the
// entries read: the capacity is a limit, not an allocation.
inline constexpr std::size_t kTableCapacity = kMaxRecords;
inline constexpr int kEntrySize = 19;

class DirectoryEntry {
 public:
  std::array<std::uint8_t, kEntrySize> bytes{};
  bool consumed = false;  // emptied: merged already, skipped by every later pass
  std::string host_name;  // the entry's own name where the 8.3 name shows less (FindRecord)

  std::string name() const { return std::string(reinterpret_cast<const char*>(bytes.data()), 12); }
  std::int16_t date_key() const { return static_cast<std::int16_t>(bytes[12] | bytes[13] << 8); }
  std::uint8_t attribute() const { return bytes[14]; }
  std::span<const std::uint8_t, 4> size_mbf() const { return std::span<const std::uint8_t, 4>(bytes.data() + 15, 4); }
  double size() const { return MbfToDouble(size_mbf()); }
  bool is_directory() const { return (attribute() & attr::kDirectory) != 0; }
  bool is_volume_label() const { return (attribute() & attr::kVolumeLabel) != 0; }
  bool is_dot_name() const { return bytes[0] == '.'; }
};

// The entry of one find record; the size is the file's true size as a real.
// The host name moves into the entry.
DirectoryEntry EntryFromFind(FindRecord&& found);

// Ascending by the entry bytes (name first), by the shared Shell sort (a folder of 30,000
// entries in a few milliseconds).
void SortByEntryBytes(std::vector<DirectoryEntry>& table);

// The entry of the sorted table that a file record named name12 matches: the first entry not
// consumed from the first whose name is not below name12, when it has that name; else null.
// This is what a scan from the table's start that stops at the first larger name finds.
DirectoryEntry* UnconsumedEntryNamed(std::vector<DirectoryEntry>& table, std::string_view name12);

// name (12), three blanks, mm/dd/yy, the size right-aligned in 11: one line of a listing,
// made in line (a buffer the caller keeps for every line) and returned.
const std::string& ListingLine(std::string& line, std::string_view name12, std::int16_t date_key, double size);
// "-S" for a subdirectory, "-V" for the volume label, else a blank.
std::string_view EntryMarker(std::uint8_t attribute);

// Base name (8) and extension (3) of a listed name; blanks for the extension without a dot.
struct SplitName {
  std::string base;
  std::string ext;
};
SplitName SplitFileName(std::string_view name12);

// What the drive question's answer asks for: "B:" reads as "B:\"; fewer than 4 characters
// are the whole volume (empty path), else the path from the third character on.
struct DriveAnswer {
  std::string drive_text;  // "A:"
  std::string path;        // "" for the whole volume, else "\GAMES\SAVE"
  bool whole_volume() const { return path.empty(); }
};
// nullopt when the question must be asked again (one character, no ":" second).
std::optional<DriveAnswer> ParseDriveAnswer(std::string_view answer);

// The components of a path: "\GAMES\SAVE" -> {"GAMES", "SAVE"}.
std::vector<std::string> PathComponents(std::string_view path);

}  // namespace ox5
