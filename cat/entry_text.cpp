#include "cat/entry_text.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ox5 {

namespace {
// The last width characters of (width blanks + text).
std::string RightIn(const std::string& text, std::size_t width) {
  const std::string padded = std::string(width, ' ') + text;
  return padded.substr(padded.size() - width);
}

std::string DateText(std::int16_t key) {
  const int d = key;
  const int year = static_cast<int>(std::floor(d / 372.0)) + 80;
  const int r = d - (year - 80) * 372;
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", r / 31 + 1, r % 31 + 1, ((year % 100) + 100) % 100);
  return text;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
}  // namespace

std::string TrimRight(std::string_view text) { return Trimmed(std::string(text)); }

std::string SingleText(double value) {
  const float single = static_cast<float>(value);
  const double v = std::fabs(static_cast<double>(single));
  const char* sign = single < 0 ? "-" : " ";
  char text[48];
  if (v == 0) return " 0";
  // Seven significant digits decide between the plain and the exponent form.
  std::snprintf(text, sizeof text, "%.6E", v);
  int exponent = std::atoi(std::strchr(text, 'E') + 1);
  if (exponent >= 7 || exponent < -2) {
    std::string mantissa(text, std::strchr(text, 'E'));
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    char tail[24];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return sign + mantissa + tail;
  }
  std::snprintf(text, sizeof text, "%.*f", std::max(0, 6 - exponent), v);
  std::string digits = text;
  if (digits.find('.') != std::string::npos) {
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);
  return sign + digits;
}

std::string_view DiskTypeText(int code) {
  static constexpr std::string_view kTexts[] = {" Unknown ", " SS/8sec ", " SS/9sec ",
                                                " DS/8sec ", " DS/9sec ", " Hard dsk",
                                                " 15 sec. ", " Unknown "};
  return code >= 0 && code <= 7 ? kTexts[code] : kTexts[7];
}

std::string EntryLine(const Record& r) {
  const std::string date = DateText(r.date_key());
  switch (r.kind()) {
    case kind::kDisk:
      return r.disk_name() + "    Disk-" + std::string(DiskTypeText(r.disk_type())) + "  " + date + "  ";
    case kind::kPath:
      return r.dir_name() + "   Path" + RightIn(SingleText(r.total_size()), 10) + "  " + date + "  ";
    default:
      return r.file_name() + "." + r.file_ext() + " " +
             std::string(1, static_cast<char>(r.attributes())) + " File" +
             RightIn(SingleText(r.file_size()), 10) + "  " + date + "  ";
  }
}

std::string AutomaticDescriptionFor(const Record& r) {
  const auto& b = r.bytes();
  const std::string name(reinterpret_cast<const char*>(b.data() + 9), 8);
  const std::string ext(reinterpret_cast<const char*>(b.data() + 17), 3);
  if (ext == "   " || name[0] == ' ') return {};
  const std::string base = name.substr(0, name.find(' '));
  if (ext == "ASM") return "Assm. source code for " + base;
  if (ext == "DAT") return "Data file for " + base;
  if (ext == "DOC") return "Documentation file for " + base;
  if (ext == "OBJ") return "File used to generate " + base;
  if (ext == "PAS") return "Pascal source code for " + base;
  if (ext == "WKS") return "123 worksheet to";
  if (ext == "WRK") return "Symphony worksheet to ";
  return {};
}

std::string HeaderDescription(std::string_view dta_path) {
  if (dta_path.size() >= 2 && dta_path[1] == ':') dta_path.remove_prefix(2);
  return std::string(dta_path) + " catalog header record.";
}

std::string FreeKText(double bytes) {
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", std::floor(std::max(bytes, 0.0) / 1000 + 0.5));
  std::string digits = text;
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits.size() >= 7 ? digits : std::string(7 - digits.size(), ' ') + digits;
}

}  // namespace ox5
