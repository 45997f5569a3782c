#pragma once
// The version-4 catalog pair. NAME.DT2 is text: the disk count and the record count, then one
// line per disk (name in columns 1-8, disk type text in 10-28, free space from 29 on).
// NAME.DTA holds 82-byte records, one per directory entry of the old disks.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ox5 {

inline constexpr int kV4RecordSize = 82;
inline constexpr std::size_t kV4FreeSpaceColumn = 29;

// A decimal number as the old files write it, blanks around it allowed; nullopt otherwise.
// The counts of the .DT2 are read so: without them the file has no structure.
std::optional<double> V4Number(std::string_view text);

// A size or free space: the value of its text as the old format's own number reading gave it
// (blanks skipped, reading stops at the first character that is no part of a number, no
// number at all is 0: "12K" is 12), and a negative one is 0.
double V4Amount(std::string_view text);

// Disk type code of a version-4 disk type text: the four floppy formats are 1-4, others 7.
int DiskTypeFromText(std::string_view type_text);

struct V4DiskLine {
  std::string name;  // 8 characters
  int disk_type = 7;
  double free_space = 0;
};
// Name in columns 1-8, type text in 10-28, free space from 29 on; a short line lacks what is
// beyond its end (a blank type, no free space: 0).
V4DiskLine ParseDiskLine(std::string_view line);

// One 82-byte record of the old .DTA.
class V4Record {
 public:
  std::array<std::uint8_t, kV4RecordSize>& bytes() { return bytes_; }
  std::string file_name() const { return Text(0, 8); }
  std::string file_ext() const { return Text(9, 3); }
  std::string disk_name() const { return Text(12, 8); }
  std::string category() const { return Text(20, 10); }
  std::string description() const { return Text(30, 36); }
  std::string month() const { return Text(66, 2); }
  std::string day() const { return Text(69, 2); }
  std::string year() const { return Text(72, 2); }
  std::string size() const { return Text(74, 6); }

  // Entries that are no files: names starting "/", "\" or "z", the volume name, directories.
  bool SkippedByName() const;
  bool SkippedByCategory() const;
  // The date key of the month, day and year fields (a field that is no number counts as 0).
  std::int16_t DateKey() const;
  bool HasDescription() const;  // category or description not entirely blank

 private:
  std::string Text(std::size_t at, std::size_t width) const {
    return std::string(reinterpret_cast<const char*>(bytes_.data() + at), width);
  }
  std::array<std::uint8_t, kV4RecordSize> bytes_{};
};

}  // namespace ox5
