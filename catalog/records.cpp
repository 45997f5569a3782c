// Record views, the 4-byte MBF real, date keys and disk type codes.
#include "catalog/records.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace ox5 {

namespace {
constexpr int kMbfMantissaBits = 23;
constexpr int kMbfBias = 129;               // value = 1.m x 2^(e - 129)
constexpr double kMbfMax = 0x1.fffffep126;  // exponent 255, every mantissa bit set
constexpr int kDoubleBias = 1023;
}  // namespace

std::array<std::uint8_t, 4> DoubleToMbf(double value) {
  std::array<std::uint8_t, 4> out{0, 0, 0, 0};
  if (value == 0 || std::isnan(value)) return out;
  const bool negative = value < 0;
  if (std::isinf(value)) value = negative ? -kMbfMax : kMbfMax;
  int exp2 = 0;
  // frexp gives |value| = f x 2^exp2 with 0.5 <= f < 1, so |value| = 2f x 2^(exp2 - 1).
  const double fraction = std::frexp(std::fabs(value), &exp2);
  auto mantissa = static_cast<std::int64_t>(std::round((2 * fraction - 1) * (std::int64_t{1} << kMbfMantissaBits)));
  int exponent = exp2 - 1 + kMbfBias;
  if (mantissa == (std::int64_t{1} << kMbfMantissaBits)) {  // rounded up to 2.0
    mantissa = 0;
    ++exponent;
  }
  if (exponent < 1) return out;  // too small for the format: zero
  if (exponent > 255) {          // too large: the greatest value of the format
    exponent = 255;
    mantissa = (std::int64_t{1} << kMbfMantissaBits) - 1;
  }
  out[0] = static_cast<std::uint8_t>(mantissa & 0xFF);
  out[1] = static_cast<std::uint8_t>((mantissa >> 8) & 0xFF);
  out[2] = static_cast<std::uint8_t>(((mantissa >> 16) & 0x7F) | (negative ? 0x80 : 0));
  out[3] = static_cast<std::uint8_t>(exponent);
  return out;
}

double MbfToDouble(std::span<const std::uint8_t, 4> bytes) {
  const int exponent = bytes[3];
  if (exponent == 0) return 0;
  // Every other value of the format is a normal double: its bits are put together directly
  // (sign, the exponent rebiased, the 23 mantissa bits at the top of the 52), the same value
  // as 1.m x 2^(e - 129) computed, at a fraction of the cost.
  const std::uint64_t mantissa = bytes[0] | (bytes[1] << 8) | ((bytes[2] & 0x7F) << 16);
  const std::uint64_t sign = (bytes[2] & 0x80) != 0 ? 1 : 0;
  const auto biased = static_cast<std::uint64_t>(exponent - kMbfBias + kDoubleBias);
  return std::bit_cast<double>(sign << 63 | biased << 52 | mantissa << (52 - kMbfMantissaBits));
}

std::int16_t DateKey(int yy, int mm, int dd) {
  // The key is kept in 16 bits: dates after 2068 wrap, as they always have.
  const int key = (yy - 80) * 372 + (mm - 1) * 31 + (dd - 1);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(key & 0xFFFF));
}

std::int16_t DateKeyFromDosDate(std::uint16_t dos_date) {
  const int day = dos_date & 0x1F;
  const int month = (dos_date >> 5) & 0x0F;
  const int year = dos_date >> 9;  // years since 1980
  return DateKey(80 + year, month, day);
}

void PutDateKeyText(std::int16_t key, char* out) {
  const int yy = (key >= 0 ? key / 372 : -((-key + 371) / 372)) + 80;  // rounded down
  const int r = key - (yy - 80) * 372;                                 // 0..371
  const int mm = r / 31 + 1;
  const int dd = r % 31 + 1;
  const int year = ((yy % 100) + 100) % 100;
  const char text[8] = {static_cast<char>('0' + mm / 10 % 10), static_cast<char>('0' + mm % 10),  '/',
                        static_cast<char>('0' + dd / 10 % 10), static_cast<char>('0' + dd % 10),  '/',
                        static_cast<char>('0' + year / 10),    static_cast<char>('0' + year % 10)};
  std::copy(text, text + sizeof text, out);
}

std::string DateKeyText(std::int16_t key) {
  std::string text(8, ' ');
  PutDateKeyText(key, text.data());
  return text;
}

std::string DateKeyIso(std::int16_t key) {
  const int yy = (key >= 0 ? key / 372 : -((-key + 371) / 372)) + 80;
  const int r = key - (yy - 80) * 372;
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1900 + yy, r / 31 + 1, r % 31 + 1);
  return text;
}

namespace {
struct DiskType {
  int media;  // media descriptor byte, -1 for none
  std::string_view name;
};
// Code = index. Codes 0 and 7 are the unknown kinds.
constexpr std::array<DiskType, 8> kDiskTypes{{
    {-1, "Unknown.  "},
    {0xFE, "SS, 8 Sec."},
    {0xFC, "SS, 9 Sec."},
    {0xFF, "DS, 8 Sec."},
    {0xFD, "DS, 9 Sec."},
    {0xF8, "Fixed Disk"},
    {0xF9, "DS,15 Sec."},
    {-1, "Unknown.  "},
}};
constexpr int kUnknownDiskType = 7;
}  // namespace

int DiskTypeFromMedia(std::uint8_t media, bool invalid) {
  if (invalid) return kUnknownDiskType;
  for (int code = 1; code < kUnknownDiskType; ++code) {
    if (kDiskTypes[code].media == media) return code;
  }
  return kUnknownDiskType;
}

std::string_view DiskTypeName(int code) {
  if (code < 0 || code >= static_cast<int>(kDiskTypes.size())) return kDiskTypes[0].name;
  return kDiskTypes[code].name;
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

Record::Record(std::span<const std::uint8_t, kRecordSize> bytes) {
  std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

void Record::SetText(int at, int width, std::string_view v) {
  // Blank-padded or cut to the width, in place.
  const std::size_t n = std::min(v.size(), static_cast<std::size_t>(width));
  std::copy_n(v.begin(), n, bytes_.begin() + at);
  std::fill(bytes_.begin() + at + static_cast<std::ptrdiff_t>(n), bytes_.begin() + at + width, ' ');
}

double Record::Real(int at) const { return MbfToDouble(std::span<const std::uint8_t, 4>(bytes_.data() + at, 4)); }

void Record::SetReal(int at, double v) {
  const auto mbf = DoubleToMbf(v);
  std::copy(mbf.begin(), mbf.end(), bytes_.begin() + at);
}

namespace {
constexpr int kOwnerAt = 1;
constexpr int kNextFreeAt = 3;
constexpr int kCategoryAt = 5;
constexpr int kCategoryWidth = 10;

int GetI16(const std::vector<std::uint8_t>& b, int at) { return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8)); }
void PutI16(std::vector<std::uint8_t>& b, int at, int v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
}  // namespace

// A length below the fixed fields is never valid; the store refuses such catalogs before this.
DescriptionRecord::DescriptionRecord(int length)
    : bytes_(static_cast<std::size_t>(std::max(length, kDescHeaderSize)), ' ') {
  bytes_[0] = 0;
  PutI16(bytes_, kOwnerAt, 0);
  PutI16(bytes_, kNextFreeAt, 0);
}

void DescriptionRecord::Fill(std::uint8_t byte) { std::fill(bytes_.begin(), bytes_.end(), byte); }

int DescriptionRecord::owner() const { return GetI16(bytes_, kOwnerAt); }
void DescriptionRecord::set_owner(int v) { PutI16(bytes_, kOwnerAt, v); }
int DescriptionRecord::next_free() const { return GetI16(bytes_, kNextFreeAt); }
void DescriptionRecord::set_next_free(int v) { PutI16(bytes_, kNextFreeAt, v); }

std::string DescriptionRecord::category() const {
  return std::string(bytes_.begin() + kCategoryAt, bytes_.begin() + kCategoryAt + kCategoryWidth);
}
void DescriptionRecord::set_category(std::string_view v) {
  const std::string padded = PadRight(v, kCategoryWidth);
  std::copy(padded.begin(), padded.end(), bytes_.begin() + kCategoryAt);
}

std::string DescriptionRecord::description() const {
  return std::string(bytes_.begin() + kDescHeaderSize, bytes_.end());
}
void DescriptionRecord::set_description(std::string_view v) {
  const std::string padded = PadRight(v, static_cast<std::size_t>(width()));
  std::copy(padded.begin(), padded.end(), bytes_.begin() + kDescHeaderSize);
}

}  // namespace ox5
