// Number, date and name texts shared by every screen, listing and report.
#include "kit/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "catalog/options.h"
#include "platform/codepage/dos_text.h"
#include "platform/dos/drives.h"

namespace ox5 {

std::string RightAligned(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(width - text.size(), ' ') + std::string(text);
  // Too wide: only leading blanks go, never a digit.
  return std::string(text.substr(std::min(text.find_first_not_of(' '), text.size() - width)));
}

std::string NumberField(double value, std::size_t width) {
  // Whole numbers (every size and count) are written without the formatted print, which
  // would dominate a list of thousands of lines; the text is the same.
  if (std::fabs(value) < 1e15 && value == std::floor(value)) {
    char text[24] = {' '};
    const auto whole = static_cast<long long>(value);
    if (whole < 0) text[0] = '-';
    const auto end = std::to_chars(text + 1, text + sizeof text, std::llabs(whole)).ptr;
    return RightAligned(std::string_view(text, static_cast<std::size_t>(end - text)), width);
  }
  return RightAligned(NumberText(value), width);
}

std::string NumberColumns(std::initializer_list<NumberColumn> columns) {
  std::string out;
  std::size_t width = 0;
  for (const NumberColumn& c : columns) {
    width += c.width;
    const std::string text = NumberText(c.value);
    out = text.size() <= c.width ? out + RightAligned(text, c.width) : RightAligned(out + text, width);
  }
  return out;
}

std::string FormattedNumber(double value, std::size_t width, bool commas) {
  // Rounded half away from zero without an integer type, so that a number beyond its range
  // (a damaged size or free space) still prints all of its digits.
  const double rounded = std::round(value);
  char text[400];
  std::string digits;
  if (std::fabs(rounded) < 1e15) {  // every size and count: the same digits without the formatted print
    digits.assign(text, std::to_chars(text, text + sizeof text, std::llabs(static_cast<long long>(rounded))).ptr);
  } else {
    std::snprintf(text, sizeof text, "%.0f", std::fabs(rounded));
    digits = text;
  }
  if (commas) {
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
      digits.insert(static_cast<std::size_t>(at), ",");
    }
  }
  if (rounded < 0) digits.insert(0, "-");
  return RightAligned(digits, width);
}

std::string AfterColumn(std::string field) {
  if (!field.empty() && field.front() != ' ') field.insert(0, " ");
  return field;
}

std::string SignedNumberField(double value) { return NumberText(value) + " "; }

std::string DashedDate(std::int16_t key) {
  std::string text = DateKeyText(key);
  for (char& c : text) {
    if (c == '/') c = '-';
  }
  return text;
}

std::string FileNameField(const Record& file) { return file.file_name() + "." + file.file_ext(); }

std::string ShortFileName(const Record& file) { return DottedName(file.file_name() + file.file_ext()); }

void PlaceAt(std::string& line, int col, std::string_view text) {
  const auto at = static_cast<std::size_t>(col - 1);
  if (at >= line.size()) return;
  const std::size_t n = std::min(text.size(), line.size() - at);
  line.replace(at, n, text.substr(0, n));
}

double FreeKb(Dos& dos, char drive_letter) {
  const FreeSpaceInfo space = dos.FreeSpace(DriveNumber(drive_letter));
  return std::round(static_cast<double>(space.bytes_per_sector) * space.sectors_per_cluster * space.free_clusters /
                    1000.0);
}

}  // namespace ox5
