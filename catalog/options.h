#pragma once
// The program options file OX5-PGM.DTA: 61 lines, each a value in double quotes, CR LF.
// Every program holds the options as one table of texts indexed 1-61.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace ox5 {

inline constexpr int kOptionCount = 61;
inline constexpr std::string_view kOptionsFileName = "OX5-PGM.DTA";
// The options file shares the catalogs' extension: lists of catalogs leave out every name
// that begins like it.
inline bool IsOptionsFileName(std::string_view name) { return name.substr(0, 7) == "OX5-PGM"; }

namespace opt {  // option line numbers
inline constexpr int kReadProgram = 1;
inline constexpr int kCatProgram = 2;
inline constexpr int kSortProgram = 3;
inline constexpr int kFindProgram = 4;
inline constexpr int kCatalogName = 5;
inline constexpr int kListingName = 6;
inline constexpr int kPrinter17Cpi = 7;
inline constexpr int kPrinter12Cpi = 8;
inline constexpr int kPrinter10Cpi = 9;
inline constexpr int kPrinter8Lpi = 10;
inline constexpr int kPrinter6Lpi = 11;
inline constexpr int kProgramDrive = 12;
inline constexpr int kDataDrive = 13;
inline constexpr int kForeground = 14;
inline constexpr int kBackground = 15;
inline constexpr int kHighlight = 16;
inline constexpr int kFirstCategory = 17;  // 17..48
inline constexpr int kLastCategory = 48;
inline constexpr int kFrameChar = 49;
inline constexpr int kToneFrequency = 50;
inline constexpr int kToneDuration = 51;
inline constexpr int kPrinterInit = 52;
inline constexpr int kPrinterSuperscript = 53;
inline constexpr int kPrinterSuperscriptSpacing = 54;
inline constexpr int kLeftMargin = 55;
inline constexpr int kTopMargin = 56;
inline constexpr int kLinesPerPage = 57;
inline constexpr int kLinesPerInch = 58;
inline constexpr int kCharsPerInch = 59;
inline constexpr int kPauseDefault = 60;
inline constexpr int kFieldsToPrint = 61;
}  // namespace opt

// The value of a numeric text as the number conversion reads it: blanks skipped wherever
// they stand, a sign, digits, a point and an exponent (E or D), up to the first other
// character ("12abc" is 12); anything that is not a number, or overflows a double, reads as 0.
double NumericValue(std::string_view text);

// Whether a catalog name holds a wildcard ("*" or "?"): such a name is refused where it is
// typed, since the directory search would match another catalog by it and the name itself
// could never be opened.
bool HasWildcard(std::string_view name);
// A number as the number-to-text conversion prints it: a leading blank for the sign of a
// positive number ("7" -> " 7", -3 -> "-3"), no trailing blank. Whole numbers and numbers
// from 10^7 up are printed as whole numbers; others with seven significant digits and no
// zero before the point (" .5").
std::string NumberText(double value);

class Options {
 public:
  Options();  // the defaults of the loading algorithm, derived settings computed

  std::string& operator[](int line) { return lines_.at(line); }
  const std::string& operator[](int line) const { return lines_.at(line); }

  // Derived settings; Derive() recomputes them from the lines.
  void Derive();
  int foreground = 7, background = 0, highlight = 15;
  std::uint8_t normal_attr() const;
  std::uint8_t highlight_attr() const;
  std::uint8_t reverse_attr() const;
  int frame_char = 0;
  bool frames_on() const { return frame_char != 999 && frame_char != 0 && frame_char != 32; }
  bool fast_output() const { return frame_char != 999; }
  int tone_hz = 0;  // 0: no tone
  double tone_ticks = 0;
  int click_base_hz() const { return 5 * tone_hz; }

  // "C:" for the program drive and the data drive; the current drive when the option is empty.
  std::string ProgramDrive(const Dos& dos) const;
  std::string DataDrive(const Dos& dos) const;

 private:
  std::array<std::string, kOptionCount + 1> lines_;  // [0] unused
};

// Asks "Enter drive containing OX5-PGM.DTA (X if not available): " and returns the answer
// (one upper-case character, or "" for Enter alone). Filled in by the program's screen.
using AskOptionsDrive = std::function<std::string()>;

// The fields a sorted report prints when the options file is made by the "X" answer: file
// name, disk, directory, size, date and category, 66 characters, so a first report fits the
// screen. A file read from disk keeps its own list, an empty one too.
inline constexpr std::string_view kNewFieldsToPrint = "123456";

// The loading algorithm: search the program drive, ask for the drive while the file is not
// found ("X" saves the defaults there, with kNewFieldsToPrint), read up to 61 lines, derive.
Options LoadOptions(Dos& dos, const AskOptionsDrive& ask_drive);
// Reads the options file on the options' program drive into options (no search, no question).
void ReadOptionsFile(Dos& dos, Options& options);
// "B" becomes "B:"; the file is written to a temporary file and renamed over the old one.
void SaveOptions(Dos& dos, Options& options);

}  // namespace ox5
