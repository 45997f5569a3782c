// Find records and the found-label entry, as the DOS services lay them out for every drive.
#include <algorithm>

#include "platform/drive/drive_support.h"

namespace ox5 {

namespace {

// Low byte first, whatever the host's byte order: the date word 58A1h (2024-05-01) puts A1h at 24
// and 58h at 25.
void PutWord(FindRecord& r, std::size_t at, std::uint16_t value) {
  r.bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  r.bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr std::size_t kFoundEntry = 13;  // bytes 13-56 of the label buffer: the label entry found
constexpr std::size_t kWorkArea = 57;    // bytes 57-100: the control block of the call

}  // namespace

FindRecord MakeFindRecord(std::uint8_t attribute, const DosStamp& stamp, std::uint64_t size, std::string_view name) {
  FindRecord r;
  r.bytes[21] = attribute;
  PutWord(r, 22, stamp.time);
  PutWord(r, 24, stamp.date);
  // Without the limit the cast would drop the upper bits, and a file of 5 GiB would show as 1 GiB.
  const auto size32 = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xFFFFFFFFu));
  for (std::size_t i = 0; i < 4; ++i) r.bytes[26 + i] = static_cast<std::uint8_t>(size32 >> (8 * i));
  r.size_bytes = size;
  // Twelve characters hold 8 + dot + 3. Byte 42 thus stays zero and ends the name for name().
  for (std::size_t i = 0; i < name.size() && i < 12; ++i) {
    r.bytes[30 + i] = static_cast<std::uint8_t>(name[i]);
  }
  return r;
}

void PutFoundLabel(LabelBuffer& b, int drive, const DosStamp& stamp, const std::array<char, 11>& text) {
  // Clearing first leaves zeros in the fields not set below, the cluster and size among them. The
  // bytes before 13 and from 57 on are not touched.
  std::fill(b.begin() + kFoundEntry, b.begin() + kWorkArea, 0);
  b[kFoundEntry] = 0xFF;
  b[kFoundEntry + 6] = attr::kVolumeLabel;
  b[kFoundEntry + 7] = static_cast<std::uint8_t>(drive);
  // 13 + 8 = 21, where the label buffer's layout has the current label.
  std::copy(text.begin(), text.end(), b.begin() + kFoundEntry + 8);
  b[kFoundEntry + 19] = attr::kVolumeLabel;
  b[kFoundEntry + 30] = static_cast<std::uint8_t>(stamp.time & 0xFF);
  b[kFoundEntry + 31] = static_cast<std::uint8_t>(stamp.time >> 8);
  b[kFoundEntry + 32] = static_cast<std::uint8_t>(stamp.date & 0xFF);
  b[kFoundEntry + 33] = static_cast<std::uint8_t>(stamp.date >> 8);
}

std::uint32_t FindRecord::size32() const {
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 80h or more
  // would run into the sign bit.
  return static_cast<std::uint32_t>(bytes[26]) | static_cast<std::uint32_t>(bytes[27]) << 8 |
         static_cast<std::uint32_t>(bytes[28]) << 16 | static_cast<std::uint32_t>(bytes[29]) << 24;
}

std::string FindRecord::name() const {
  std::string text;
  for (std::size_t i = 30; i < bytes.size() && bytes[i] != 0; ++i) {
    text += static_cast<char>(bytes[i]);
  }
  return text;
}

}  // namespace ox5
