/*
 * Turns the option texts into page settings and a field list such as "125" into aligned text.
 * Header, underline and record line all go through Columns, which walks the list and asks the
 * function it is given for each digit's text; that shared walk keeps the three in line. LineWidth
 * measures the underline itself, so the width agrees with what is drawn. Nothing is kept between
 * calls.
 */
#include "sort/report_layout.h"

#include <algorithm>
#include <cmath>

#include "catalog/records.h"
#include "kit/number_text.h"

namespace ox5 {

namespace {
constexpr std::string_view kTitles[] = {"File name", "Disk name", "Subdirectory", "Size",
                                        "Date",      "Category",  "Description"};
// Indexed by digit - '1'. The last entry is not read, as ColumnWidth gives column 7 the catalog's
// description width.
constexpr int kWidths[] = {12, 11, 12, 8, 8, 10, 0};

constexpr char kLongNameDigit = '8';
constexpr std::string_view kLongNameTitle = "Long name";
constexpr int kLongNameWidth = 12;  // the widest 8.3 name

bool IsColumn(char digit) { return digit >= '1' && digit <= '7'; }

// A size in its 8 characters: in bytes while they fit, else rounded to thousands (K), millions
// (M), thousands of millions (G) or millions of millions (T), so that the columns after it keep
// their place. Only a damaged record holds a size too large for all of them.
std::string SizeColumn(double size) {
  constexpr std::size_t kWidth = 8;
  std::string text = RightAligned(NumberText(size), kWidth);
  double scaled = size;
  // 123456789 has nine digits and becomes 123457K. Each unit divides the unrounded value, so
  // rounding errors do not add up.
  for (char unit : {'K', 'M', 'G', 'T'}) {
    if (text.size() <= kWidth) return text;
    scaled /= 1000;
    text = RightAligned(NumberText(std::round(scaled)) + unit, kWidth);
  }
  return text.size() <= kWidth ? text : std::string(kWidth, '*');
}

// The clamp comes before the conversion, as lround has no defined result for a number too large
// for its type.
int Rounded(double value) { return static_cast<int>(std::lround(std::clamp(value, -32768.0, 32767.0))); }

// The columns one blank apart, the long name's last.
template <typename Value>
std::string Columns(std::string_view fields, Value value) {
  std::string line;
  line.reserve(128);
  bool first = true;
  auto add = [&](char digit) {
    if (!first) line += ' ';
    line += value(digit);
    first = false;
  };
  // The list "8416" gives the columns 4, 1, 6 and then 8; a digit from 1 to 7 that is listed twice
  // prints twice.
  for (char digit : fields) {
    if (IsColumn(digit)) add(digit);
  }
  if (PrintsLongName(fields)) add(kLongNameDigit);
  return line;
}

}  // namespace

PageSettings PageSettingsOf(const Options& options) {
  PageSettings s;
  // These two come first because the margins are multiplied by the rounded values: a left margin
  // of 0.75 at 10 characters per inch is 7.5, rounded to 8.
  s.lpi = Rounded(NumericValue(options[opt::kLinesPerInch]));
  s.cpi = Rounded(NumericValue(options[opt::kCharsPerInch]));
  const int lines = Rounded(NumericValue(options[opt::kLinesPerPage]));
  s.lines_per_page = lines == 0 ? 55 : lines;
  s.top_lines = Rounded(NumericValue(options[opt::kTopMargin]) * s.lpi);
  // Kept from going negative, since StartDevice turns it into a string length.
  s.left_margin = std::max(0, Rounded(NumericValue(options[opt::kLeftMargin]) * s.cpi));
  const std::string& pause = options[opt::kPauseDefault];
  s.pause = !pause.empty() && pause != "N";
  return s;
}

bool PrintsLongName(std::string_view fields) { return fields.find(kLongNameDigit) != std::string_view::npos; }

int ColumnWidth(char digit, int desc_width) {
  if (digit == kLongNameDigit) return kLongNameWidth;
  if (!IsColumn(digit)) return 0;
  return digit == '7' ? desc_width : kWidths[digit - '1'];
}

bool HasColumns(std::string_view fields) {
  return PrintsLongName(fields) || std::any_of(fields.begin(), fields.end(), IsColumn);
}

int LineWidth(std::string_view fields, int desc_width) {
  // For "12" this is 12 + 1 + 11 = 24.
  return static_cast<int>(ColumnUnderline(fields, desc_width).size());
}

std::string ColumnHeader(std::string_view fields, int desc_width) {
  return Columns(fields, [&](char d) {
    const std::string_view title = d == kLongNameDigit ? kLongNameTitle : kTitles[d - '1'];
    return PadRight(title, static_cast<std::size_t>(ColumnWidth(d, desc_width)));
  });
}

std::string ColumnUnderline(std::string_view fields, int desc_width) {
  return Columns(fields,
                 [&](char d) { return std::string(static_cast<std::size_t>(ColumnWidth(d, desc_width)), '-'); });
}

std::string ReportLine(std::string_view fields, const FileFields& file, int desc_width) {
  return Columns(fields, [&](char d) -> std::string {
    switch (d) {
      case '1': return PadRight(file.name, 8) + "." + PadRight(file.ext, 3);
      case '2': return PadRight(file.disk, 11);
      case '3': return PadRight(file.directory, 12);
      case '4': return SizeColumn(file.size);
      case '5': return file.date;
      case '6': return PadRight(file.category, 10);
      // Left unpadded, since PrintReport cuts exactly long_name.size() characters off the end of
      // the line.
      case kLongNameDigit: return file.long_name;
      default: return PadRight(file.description, static_cast<std::size_t>(desc_width));
    }
  });
}

}  // namespace ox5
