#pragma once
// The bytes of the catalog pair. NAME.DTA holds 32-byte records (index 0 the header), linked
// into a tree header -> disks -> paths -> files; NAME.DT2 holds L-byte description records
// numbered from 1. Records are byte arrays with named accessors: int16 little-endian, reals
// as 4-byte MBF, texts blank-padded CP437.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ox5 {

inline constexpr int kRecordSize = 32;
inline constexpr int kMaxRecords = 32767;  // the int16 record_count limit
inline constexpr int kDefaultDescRecordLength = 64;
inline constexpr int kDescHeaderSize = 15;                         // kind, owner, next_free, category
inline constexpr int kMaxDescRecordLength = kDescHeaderSize + 49;  // description width 0-49

namespace kind {
inline constexpr char kHeader = 'H';
inline constexpr char kDisk = 'V';
inline constexpr char kPath = 'P';
inline constexpr char kFile = 'F';
inline constexpr char kFree = 'D';
inline constexpr char kDescription = 'S';
}  // namespace kind

// MBF single precision <-> double, the only place reals are converted. The 24-bit mantissa
// is rounded to nearest (halves away from zero); values too small for the format and NaN
// become 0, values too large (and infinities) the greatest value of the format, keeping the sign.
// Every 4 bytes read as a finite number.
std::array<std::uint8_t, 4> DoubleToMbf(double value);
double MbfToDouble(std::span<const std::uint8_t, 4> bytes);

// Date key = (yy - 80) * 372 + (mm - 1) * 31 + (dd - 1), in 16-bit arithmetic (yy = 80 for 1980).
std::int16_t DateKey(int yy, int mm, int dd);
std::int16_t DateKeyFromDosDate(std::uint16_t dos_date);
// "mm/dd/yy" of a date key.
std::string DateKeyText(std::int16_t key);
// The same eight characters written at out, for a text built in place.
void PutDateKeyText(std::int16_t key, char* out);
// "yyyy-mm-dd" (ISO 8601) of a date key, for exports; a day the calendar lacks (02/31) stays.
std::string DateKeyIso(std::int16_t key);

// Disk type code 0-7 of a media descriptor byte (7 when invalid or unknown), and its 10-character name.
int DiskTypeFromMedia(std::uint8_t media, bool invalid);
std::string_view DiskTypeName(int code);

// Blank-pads or cuts text to width.
std::string PadRight(std::string_view text, std::size_t width);

// One .DTA record. The accessors name the fields of every kind; a field means what the kind says.
class Record {
 public:
  Record() { bytes_.fill(0); }
  explicit Record(std::span<const std::uint8_t, kRecordSize> bytes);

  std::array<std::uint8_t, kRecordSize>& bytes() { return bytes_; }
  const std::array<std::uint8_t, kRecordSize>& bytes() const { return bytes_; }
  void Clear() { bytes_.fill(0); }

  char kind() const { return static_cast<char>(bytes_[0]); }
  void set_kind(char k) { bytes_[0] = static_cast<std::uint8_t>(k); }

  // Links of every record.
  int parent() const { return I16(1); }
  void set_parent(int v) { SetI16(1, v); }
  int first_child() const { return I16(3); }
  void set_first_child(int v) { SetI16(3, v); }
  int next() const { return I16(5); }
  void set_next(int v) { SetI16(5, v); }
  int prev() const { return I16(7); }
  void set_prev(int v) { SetI16(7, v); }
  int child_count() const { return I16(28); }
  void set_child_count(int v) { SetI16(28, v); }
  int description_ref() const { return I16(30); }
  void set_description_ref(int v) { SetI16(30, v); }

  // Header (index 0).
  int record_count() const { return I16(1); }
  void set_record_count(int v) { SetI16(1, v); }
  int first_disk() const { return I16(3); }
  void set_first_disk(int v) { SetI16(3, v); }
  int path_count() const { return I16(9); }
  void set_path_count(int v) { SetI16(9, v); }
  int file_count() const { return I16(11); }
  void set_file_count(int v) { SetI16(11, v); }
  int free_head() const { return I16(13); }
  void set_free_head(int v) { SetI16(13, v); }
  int desc_free_head() const { return I16(15); }
  void set_desc_free_head(int v) { SetI16(15, v); }
  int free_count() const { return I16(17); }
  void set_free_count(int v) { SetI16(17, v); }
  int desc_free_count() const { return I16(19); }
  void set_desc_free_count(int v) { SetI16(19, v); }
  int desc_record_count() const { return I16(21); }
  void set_desc_record_count(int v) { SetI16(21, v); }
  int desc_record_length() const { return I16(23); }  // 0 stands for 64
  void set_desc_record_length(int v) { SetI16(23, v); }
  int disk_count() const { return I16(28); }
  void set_disk_count(int v) { SetI16(28, v); }

  // Disk ("V").
  std::string disk_name() const { return Text(9, 11); }
  void set_disk_name(std::string_view v) { SetText(9, 11, v); }
  int disk_type() const { return bytes_[20]; }
  void set_disk_type(int v) { bytes_[20] = static_cast<std::uint8_t>(v); }
  double free_kb() const { return Real(24); }
  void set_free_kb(double v) { SetReal(24, v); }

  // Path ("P").
  std::string dir_name() const { return Text(9, 12); }
  void set_dir_name(std::string_view v) { SetText(9, 12, v); }
  int level() const { return bytes_[21]; }
  void set_level(int v) { bytes_[21] = static_cast<std::uint8_t>(v); }
  double total_size() const { return Real(24); }
  void set_total_size(double v) { SetReal(24, v); }
  int path_file_count() const { return I16(28); }  // the path's child_count

  // File ("F").
  std::string file_name() const { return Text(9, 8); }
  void set_file_name(std::string_view v) { SetText(9, 8, v); }
  std::string file_ext() const { return Text(17, 3); }
  void set_file_ext(std::string_view v) { SetText(17, 3, v); }
  int attributes() const { return bytes_[20]; }
  void set_attributes(int v) { bytes_[20] = static_cast<std::uint8_t>(v); }
  std::int16_t date_key() const { return static_cast<std::int16_t>(I16(22)); }
  void set_date_key(int v) { SetI16(22, v); }
  double file_size() const { return Real(24); }
  void set_file_size(double v) { SetReal(24, v); }

 private:
  int I16(int at) const { return static_cast<std::int16_t>(bytes_[at] | (bytes_[at + 1] << 8)); }
  void SetI16(int at, int v) {
    bytes_[at] = static_cast<std::uint8_t>(v & 0xFF);
    bytes_[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  std::string Text(int at, int width) const {
    return std::string(reinterpret_cast<const char*>(bytes_.data() + at), width);
  }
  void SetText(int at, int width, std::string_view v);
  double Real(int at) const;
  void SetReal(int at, double v);

  std::array<std::uint8_t, kRecordSize> bytes_;
};

// One .DT2 record of length L (description width D = L - 15).
class DescriptionRecord {
 public:
  explicit DescriptionRecord(int length = kDefaultDescRecordLength);
  int length() const { return static_cast<int>(bytes_.size()); }
  int width() const { return length() - kDescHeaderSize; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  void Fill(std::uint8_t byte);  // freeing a record fills it with "D"

  char kind() const { return static_cast<char>(bytes_[0]); }
  void set_kind(char k) { bytes_[0] = static_cast<std::uint8_t>(k); }
  int owner() const;
  void set_owner(int v);
  int next_free() const;
  void set_next_free(int v);
  std::string category() const;
  void set_category(std::string_view v);
  std::string description() const;
  void set_description(std::string_view v);

 private:
  std::vector<std::uint8_t> bytes_;
};

// The description record length a header gives: its field, 0 standing for the default.
inline int DescRecordLengthOf(const Record& header) {
  return header.desc_record_length() == 0 ? kDefaultDescRecordLength : header.desc_record_length();
}
// A description record length a catalog can have, 15 to 64 bytes: any other is a damaged header.
inline bool IsDescRecordLength(int length) { return length >= kDescHeaderSize && length <= kMaxDescRecordLength; }

}  // namespace ox5
