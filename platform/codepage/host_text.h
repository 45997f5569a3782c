#pragma once
// Host text on the 80 x 25 screen: a name from the host (UTF-8, possibly with characters CP437
// lacks, possibly not UTF-8 at all) laid out one character a cell, as a terminal draws it.
// The cells hold its CP437 form, which the program and a headless test read back; each cell
// also keeps the characters a terminal that can draw them shows there.
#include <string>
#include <string_view>
#include <vector>

namespace ox5 {

struct HostTextCells {
  // One CP437 byte a cell: the character's own byte where CP437 has it, else '?'.
  std::string cp437;
  // The same cells as drawn: a character with the marks that combine with it, U+FFFD for a
  // byte that is no UTF-8 or a control character, and nothing in the right half of a wide one.
  std::vector<std::u32string> glyphs;
  bool operator==(const HostTextCells&) const = default;
};

// text laid out in at most width cells; what does not fit is cut (a wide character that would
// take the last cell and one more is left out).
HostTextCells LayOutHostText(std::string_view text, int width);

// text as CP437 bytes for a file or printer of the code page: one byte a character, '?' where
// CP437 has none; marks that combine are left out.
std::string HostTextInCp437(std::string_view text);

// text as UTF-8 for a text printer or text file: itself, with U+FFFD for each byte that is no
// UTF-8 and for each control character.
std::string HostTextInUtf8(std::string_view text);

}  // namespace ox5
