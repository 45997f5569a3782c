// The options file: defaults, loading with the drive question, saving, derived settings,
// and the number conversions the options are stored with.
#include "catalog/options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/codepage/dos_text.h"

namespace ox5 {

// Collects the longest numeric prefix into number in a form strtod reads, stopping at the first
// character that cannot continue it: "12abc" gives 12, "1 2" gives 12 and "1D3" becomes "1e3", so
// 1000. Text without a digit gives 0, and the result is always finite, which Derive relies on when
// it clamps and casts.
double NumericValue(std::string_view text) {
  // Blanks are skipped wherever they stand, as the number conversion always did.
  std::string number;
  bool digits = false, point = false, exponent = false;
  for (const char c : text) {
    if (c == ' ') continue;
    const bool first = number.empty();
    // A sign counts only in front or directly after the exponent letter, so "5-3" ends at 5.
    if ((c == '+' || c == '-') && (first || number.back() == 'e')) {
      number += c;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      number += c;
      digits = true;
    } else if (c == '.' && !point && !exponent) {
      number += c;
      point = true;
    } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && digits && !exponent) {
      number += 'e';
      exponent = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  if (number.back() == 'e' || number.back() == '+' || number.back() == '-') {
    number.pop_back();  // "1E" or "1E-" read as 1
    if (!number.empty() && number.back() == 'e') number.pop_back();
  }
  const double value = std::strtod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : 0;  // "1E999" overflows: not a number the options can hold
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

std::string NumberText(double value) {
  std::string digits;
  const double magnitude = std::fabs(value);
  char text[64];
  // The bound keeps the cast to long long in range; larger whole numbers go through the "%.0f"
  // branch.
  if (magnitude == std::floor(magnitude) && magnitude < 1e15) {
    digits = std::to_string(static_cast<long long>(magnitude));  // exact: the common case, fast
  } else if (magnitude == std::floor(magnitude) || magnitude >= 1e7) {
    std::snprintf(text, sizeof text, "%.0f", magnitude);
    digits = text;
  } else {
    std::snprintf(text, sizeof text, "%.7g", magnitude);  // seven significant digits
    digits = text;
    if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);  // ".5", not "0.5"
  }
  // The sign place is always filled: 7 gives " 7", -7 gives "-7" and 0.5 gives " .5". NumericValue
  // skips the blank when it reads the text back.
  return (value < 0 && digits != "0" ? "-" : " ") + digits;
}

Options::Options() {
  lines_[opt::kReadProgram] = "OX5-READ";
  lines_[opt::kCatProgram] = "OX5-CAT";
  lines_[opt::kSortProgram] = "OX5-SORT";
  lines_[opt::kFindProgram] = "OX5-FIND";
  lines_[opt::kCatalogName] = "OX5-FILE";
  lines_[opt::kListingName] = "-DIRLIST";
  lines_[opt::kForeground] = NumberText(7);
  lines_[opt::kBackground] = NumberText(0);
  lines_[opt::kHighlight] = NumberText(15);
  lines_[opt::kDataDrive] = lines_[opt::kProgramDrive];
  // Comes last, since the derived fields are computed from the lines set above.
  Derive();
}

// Must run again after a line it reads has changed, or the fields keep their old values;
// ReadOptionsFile does so once the lines are in.
void Options::Derive() {
  // Settings are whole numbers in the integer range, rounded as an integer variable takes them.
  auto whole = [this](int line) {
    // Clamped before rounding, so the result fits the range: 40000 gives 32767, and 2.5 gives 3.
    return static_cast<int>(std::lround(std::clamp(NumericValue(lines_[line]), -32768.0, 32767.0)));
  };
  foreground = whole(opt::kForeground);
  background = whole(opt::kBackground);
  highlight = whole(opt::kHighlight);
  frame_char = whole(opt::kFrameChar);
  // The fraction is dropped, so 0.9 becomes 0, and the cap is applied before the cast to keep it
  // within int.
  const double hz = std::floor(NumericValue(lines_[opt::kToneFrequency]));
  tone_hz = hz > 0 ? static_cast<int>(std::min(hz, 1e6)) : 0;
  const double ticks = NumericValue(lines_[opt::kToneDuration]);
  tone_ticks = ticks > 0 ? ticks : 0;
}

// The background is masked to three bits so that it cannot reach the blink bit. With the defaults
// 7 on 0 this gives 0x07, and reverse_attr gives 0x70.
std::uint8_t Options::normal_attr() const { return static_cast<std::uint8_t>((background & 7) * 16 + foreground); }
std::uint8_t Options::highlight_attr() const { return static_cast<std::uint8_t>((background & 7) * 16 + highlight); }
std::uint8_t Options::reverse_attr() const { return static_cast<std::uint8_t>((foreground & 7) * 16 + background); }

namespace {
std::string DriveOf(const std::string& option, const Dos& dos) {
  // Drives count from 1 for A, so a current drive of 3 gives "C:".
  if (option.empty()) return std::string{static_cast<char>('A' + dos.CurrentDrive() - 1), ':'};
  return std::string{Cp437Upper(option[0]), ':'};
}

std::string OptionsPath(const Options& options) { return options[opt::kProgramDrive] + std::string(kOptionsFileName); }

bool OptionsFileFound(Dos& dos, const Options& options) {
  FindRecord found;
  // Every result but kOk counts as not found, which makes LoadOptions ask again.
  return dos.DirSearch(kFindFirst, 0xFF, OptionsPath(options), found) == doserr::kOk;
}
}  // namespace

std::string Options::ProgramDrive(const Dos& dos) const { return DriveOf(lines_[opt::kProgramDrive], dos); }
std::string Options::DataDrive(const Dos& dos) const { return DriveOf(lines_[opt::kDataDrive], dos); }

// Leaves the loop only once the file is found on the program drive. After an answer of X the loop
// condition looks again and finds the file just saved; X therefore cannot be chosen as a drive
// letter.
Options LoadOptions(Dos& dos, const AskOptionsDrive& ask_drive) {
  Options options;
  while (!OptionsFileFound(dos, options)) {
    std::string answer = ask_drive();
    if (answer.empty()) continue;  // Enter alone: the same drive again
    const char letter = Cp437Upper(answer[0]);
    if (letter == 'X') {
      options[opt::kFieldsToPrint] = std::string(kNewFieldsToPrint);
      SaveOptions(dos, options);  // the defaults, onto the program drive
    } else {
      options[opt::kProgramDrive] = std::string{letter, ':'};
      options[opt::kDataDrive] = options[opt::kProgramDrive];
    }
  }
  ReadOptionsFile(dos, options);
  return options;
}

void ReadOptionsFile(Dos& dos, Options& options) {
  DosFile file = dos.Open(OptionsPath(options), OpenMode::kInput);
  std::string line;
  // A file with fewer lines leaves the remaining options as they were.
  for (int i = 1; i <= kOptionCount && file.ReadLine(line); ++i) {
    // The value is the line without its first and last character (the quotes).
    options[i] = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
  }
  file.Close();
  options.Derive();
}

void SaveOptions(Dos& dos, Options& options) {
  // OptionsPath joins drive and file name directly, so a bare "C" would become part of the name.
  // The caller's options keep the added colon.
  if (options[opt::kProgramDrive].size() == 1) options[opt::kProgramDrive] += ':';
  std::string contents;
  // Quotes inside a value are not escaped; they survive because ReadOptionsFile strips only the
  // outermost characters.
  for (int i = 1; i <= kOptionCount; ++i) contents += '"' + options[i] + "\"\r\n";
  // A FileError is not caught here, so a failed save reaches the caller.
  dos.WriteFileAtomically(OptionsPath(options), contents);
}

}  // namespace ox5
