/*
 * Turns the fixed-width text of version-4 disk lines and records into numbers, type codes and skip
 * decisions. Numbers are read in two ways: V4Number refuses text that is not entirely a decimal
 * number, while V4Amount falls back to 0 and never goes negative. ParseDiskLine combines V4Amount
 * with the type table.
 */
#include "conv/v4_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

#include "catalog/options.h"
#include "catalog/records.h"
#include "kit/plain_input.h"
#include "platform/codepage/dos_text.h"

namespace ox5 {

namespace {
// The version-4 disk type texts and the codes they become.
struct TypeEntry {
  std::string_view text;
  int code;
};
constexpr TypeEntry kDiskTypes[] = {
    {"Single-Sided 8-sect", 1},
    {"Single-Sided 9-sect", 2},
    {"Double-Sided 8-sect", 3},
    {"Double-Sided 9-sect", 4},
};
constexpr int kUnknownDiskType = 7;
}  // namespace

std::optional<double> V4Number(std::string_view text) {
  const std::string trimmed = TrimBlanks(text);
  text = trimmed;
  std::size_t i = 0, digits = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) ++digits;
  }
  // A lone "-" or "." has no digits, and "12K" stops at the K: neither is a number.
  if (digits == 0 || i != text.size()) return std::nullopt;
  // from_chars accepts a leading "-" but not a "+".
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range) {
    // Too small for a double is 0; too large is no number at all (it left the value as it was).
    const std::string_view whole = text.substr(0, text.find('.'));
    // A nonzero digit before the point means the value overflowed; otherwise it was a tiny
    // fraction.
    if (whole.find_first_of("123456789") != std::string_view::npos) return std::nullopt;
    return 0.0;
  }
  return value;
}

double V4Amount(std::string_view text) { return std::max(0.0, NumericValue(text)); }

int DiskTypeFromText(std::string_view type_text) {
  for (const TypeEntry& e : kDiskTypes)
    if (e.text == type_text) return e.code;
  return kUnknownDiskType;
}

V4DiskLine ParseDiskLine(std::string_view line) {
  // The 28 added blanks keep each substr start within the text: an empty line gives a blank name
  // and type.
  const std::string padded = std::string(line) + std::string(kV4FreeSpaceColumn - 1, ' ');
  return V4DiskLine{padded.substr(0, 8), DiskTypeFromText(std::string_view(padded).substr(9, 19)),
                    V4Amount(std::string_view(padded).substr(kV4FreeSpaceColumn - 1))};
}

bool V4Record::SkippedByName() const {
  const char c = static_cast<char>(bytes_[0]);
  return c == '/' || c == '\\' || c == 'z';
}

bool V4Record::SkippedByCategory() const {
  const std::string c = category();
  // category() keeps its padding, so both texts are blank-filled to ten characters.
  return c == "Vol. Name " || c == "Subdir.   ";
}

std::int16_t V4Record::DateKey() const {
  return ox5::DateKey(LeadingInteger(year()), LeadingInteger(month()), LeadingInteger(day()));
}

bool V4Record::HasDescription() const { return !AllBlanks(category()) || !AllBlanks(description()); }

}  // namespace ox5
