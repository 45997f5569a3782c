/*
 * Turns numbers and catalog records into the fixed-width texts of the description editor.
 * SingleText and DoublePrecisionText share PrecisionText, which chooses between plain and exponent
 * form; SizeField starts from SingleText and shortens the result until it fits the size column
 * that EntryLine fills. The automatic descriptions read the name and extension straight from the
 * record's bytes, and the free-space texts change their unit rather than their width. No function
 * here keeps state, so they can be called in any order.
 */
#include "cat/entry_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/number_text.h"
#include "platform/codepage/dos_text.h"

namespace ox5 {

namespace {
constexpr std::size_t kSizeWidth = 10;
constexpr std::size_t kFreeFigureWidth = 7;
constexpr const char* kFreeText = " free on disk.";

// The exponent form of v with the given digits after the point and the letter that marks
// the exponent ("1.677722E+07", "1.5D+20").
std::string ExponentForm(double v, int digits, char letter = 'E') {
  // The value is formatted once and then split at the 'E': the mantissa loses its trailing zeros,
  // and the exponent is written again with the wanted letter and at least two digits.
  char text[48];
  std::snprintf(text, sizeof text, "%.*E", digits, v);
  std::string mantissa(text, std::strchr(text, 'E'));
  const int exponent = std::atoi(std::strchr(text, 'E') + 1);
  // Zeros are cut only behind a point; with digits = 0 there is none, and the mantissa stays as it
  // is.
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  char tail[24];
  std::snprintf(tail, sizeof tail, "%c%c%02d", letter, exponent < 0 ? '-' : '+', std::abs(exponent));
  return mantissa + tail;
}

// A number with at most `significant` digits, the exponent form beyond that, a leading blank
// in place of a plus sign.
std::string PrecisionText(double value, int significant, char letter) {
  const double v = std::fabs(value);
  if (v == 0) return " 0";
  const std::string sign = value < 0 ? "-" : " ";
  char text[64];
  // The exponent is read from the rounded text, not worked out from v: with 7 digits 9999999.6
  // becomes 1.000000E+07, so the exponent is 7 and the exponent form is chosen.
  std::snprintf(text, sizeof text, "%.*E", significant - 1, v);
  const int exponent = std::atoi(std::strchr(text, 'E') + 1);
  // 0.01 (exponent -2) is still printed plainly, 0.001 is not. At the upper end 7 significant
  // digits reach exponent 6, that is 9999999.
  if (exponent >= significant || exponent < -2) return sign + ExponentForm(v, significant - 1, letter);
  // The digits left for the fraction: 123.45 with 7 significant digits has exponent 2, so 4
  // decimals give 123.4500, which is then cut to 123.45.
  std::snprintf(text, sizeof text, "%.*f", std::max(0, significant - 1 - exponent), v);
  std::string digits = text;
  if (digits.find('.') != std::string::npos) {
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  // A fraction is shown without its leading zero: 0.5 gives " .5".
  if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);
  return sign + digits;
}

// A size right-aligned in 10 columns. The exponent form of a size with seven significant
// digits takes 13; it loses digits of its mantissa rather than its leading ones (12,345,678
// is 1.2346E+07, where the last ten characters of 1.234568E+07 would lose the "1.").
std::string SizeField(double value) {
  std::string text = SingleText(value);
  const double v = std::fabs(static_cast<double>(static_cast<float>(value)));
  // Each retry starts from v again, so no rounding is done on a rounded text. ExponentForm adds no
  // leading blank: 12,345,678 goes from 13 characters to 11 with five decimals and to 10 with
  // four, where the loop stops.
  for (int digits = 5; text.size() > kSizeWidth && digits >= 0; --digits) {
    text = ExponentForm(v, digits);
  }
  return RightAligned(text, kSizeWidth);
}
}  // namespace

std::string SingleText(double value) { return PrecisionText(static_cast<double>(static_cast<float>(value)), 7, 'E'); }

std::string DoublePrecisionText(double value) { return PrecisionText(value, 16, 'D'); }

std::string_view DiskTypeText(int code) {
  static constexpr std::string_view kTexts[] = {" Unknown ", " SS/8sec ", " SS/9sec ", " DS/8sec ",
                                                " DS/9sec ", " Hard dsk", " 15 sec. ", " Unknown "};
  // A code outside 0 to 7 is shown as the last text, so a damaged record cannot index past the
  // table.
  return code >= 0 && code <= 7 ? kTexts[code] : kTexts[7];
}

std::string EntryLine(const Record& r) {
  const std::string date = DashedDate(r.date_key());
  switch (r.kind()) {
    case kind::kDisk:
      return r.disk_name() + "    Disk-" + std::string(DiskTypeText(r.disk_type())) + "  " + date + "  ";
    case kind::kPath: return r.dir_name() + "   Path" + SizeField(r.total_size()) + "  " + date + "  ";
    default:
      return r.file_name() + "." + r.file_ext() + " " + std::string(1, static_cast<char>(r.attributes())) + " File" +
             SizeField(r.file_size()) + "  " + date + "  ";
  }
}

std::string AutomaticDescriptionFor(const Record& r) {
  const auto& b = r.bytes();
  const std::string name(reinterpret_cast<const char*>(b.data() + 9), 8);
  const std::string ext(reinterpret_cast<const char*>(b.data() + 17), 3);
  // Without an extension, or with a name that begins with a blank, there is nothing to build a
  // text from.
  if (AllBlanks(ext) || name[0] == ' ') return {};
  const std::string base = UpToBlank(name);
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
  // Only the drive goes; a directory in the path stays in the text.
  if (dta_path.size() >= 2 && dta_path[1] == ':') dta_path.remove_prefix(2);
  return std::string(dta_path) + " catalog header record.";
}

std::string FreeSpaceText(double bytes) {
  double unit = 1000;
  std::string figure;
  for (const char letter : std::string_view("kMGT")) {
    // Rounded to the nearest whole unit, and an estimate below zero counts as zero. 1,234,567,890
    // bytes give 1,234,568 thousands, which is wider than 7 columns, so the next turn gives 1,235
    // with "M".
    figure = FormattedNumber(std::floor(std::max(bytes, 0.0) / unit + 0.5), kFreeFigureWidth, true);
    if (figure.size() <= kFreeFigureWidth || letter == 'T') return figure + letter + kFreeText;
    unit *= 1000;
  }
  return figure;
}

std::string UnmeasuredFreeSpaceText() { return std::string(kFreeFigureWidth, ' ') + "k" + kFreeText; }

}  // namespace ox5
