#include "platform/keys.h"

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
}  // namespace

std::uint8_t AltLetterScan(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (const LetterRow& row : kLetterRows) {
    const auto at = row.letters.find(letter);
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first_scan + at);
  }
  return 0;
}

}  // namespace ox5::key
