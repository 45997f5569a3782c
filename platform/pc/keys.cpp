#include "platform/pc/keys.h"

#include <array>
#include <string_view>

namespace ox5::key {

namespace {
// The letter keys by rows of the PC keyboard, with the scan code of each row's first key:
// Alt + a letter reports the scan code of the key itself.
struct LetterRow {
  std::string_view letters;
  std::uint8_t first_scan;
};
constexpr LetterRow kLetterRows[] = {
    {"QWERTYUIOP", 16},
    {"ASDFGHJKL", 30},
    {"ZXCVBNM", 44},
};
// Names of the extended codes that are not ranges (F-keys and Alt-letters are computed).
struct ScanName {
  std::uint8_t scan;
  std::string_view name;
};
constexpr ScanName kScanNames[] = {
    {15, "Shift-Tab"},  {71, "Home"},       {72, "Up"},          {73, "PgUp"},       {75, "Left"},
    {77, "Right"},      {79, "End"},        {80, "Down"},        {81, "PgDn"},       {82, "Ins"},
    {83, "Del"},        {115, "Ctrl-Left"}, {116, "Ctrl-Right"}, {117, "Ctrl-End"},  {118, "Ctrl-PgDn"},
    {119, "Ctrl-Home"}, {130, "Alt--"},     {131, "Alt-="},      {132, "Ctrl-PgUp"}, {133, "F11"},
    {134, "F12"},       {135, "Shift-F11"}, {136, "Shift-F12"},  {137, "Ctrl-F11"},  {138, "Ctrl-F12"},
    {139, "Alt-F11"},   {140, "Alt-F12"},   {141, "Ctrl-Up"},    {145, "Ctrl-Down"}, {146, "Ctrl-Ins"},
    {147, "Ctrl-Del"},  {151, "Alt-Home"},  {152, "Alt-Up"},     {153, "Alt-PgUp"},  {155, "Alt-Left"},
    {157, "Alt-Right"}, {159, "Alt-End"},   {160, "Alt-Down"},   {161, "Alt-PgDn"},  {162, "Alt-Ins"},
    {163, "Alt-Del"},
};

// F1-F10 alone and with Shift, Ctrl and Alt: four runs of ten codes.
struct FunctionKeyRun {
  std::uint8_t first_scan;
  std::string_view prefix;
};
constexpr FunctionKeyRun kFunctionKeyRuns[] = {{59, ""}, {84, "Shift-"}, {94, "Ctrl-"}, {104, "Alt-"}};

std::string ExtendedName(std::uint8_t scan) {
  for (const ScanName& s : kScanNames)
    if (s.scan == scan) return std::string(s.name);
  for (const FunctionKeyRun& run : kFunctionKeyRuns)
    if (scan >= run.first_scan && scan < run.first_scan + 10)
      return std::string(run.prefix) + "F" + std::to_string(scan - run.first_scan + 1);
  if (scan >= 120 && scan <= 129) return "Alt-" + std::to_string((scan - 119) % 10);
  for (const LetterRow& row : kLetterRows)
    if (scan >= row.first_scan && scan < row.first_scan + row.letters.size())
      return std::string("Alt-") + row.letters[scan - row.first_scan];
  return {};
}

std::string AsciiName(std::uint8_t c) {
  switch (c) {
    case kBackspace: return "Backspace";
    case kTab: return "Tab";
    case kEnter: return "Enter";
    case kEsc: return "Esc";
    case ' ': return "Space";
    default: break;
  }
  if (c >= 1 && c <= 26) return std::string("Ctrl-") + static_cast<char>('A' + c - 1);
  if (c >= 28 && c <= 31) return std::string("Ctrl-") + "\\]^_"[c - 28];
  return std::string(1, static_cast<char>(c));
}
}  // namespace

std::string Name(Key key) { return key.extended() ? ExtendedName(key.scan) : AsciiName(key.ascii); }

std::uint8_t AltLetterScan(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (const LetterRow& row : kLetterRows) {
    const auto at = row.letters.find(letter);
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first_scan + at);
  }
  return 0;
}

}  // namespace ox5::key
