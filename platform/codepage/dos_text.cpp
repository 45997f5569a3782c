/*
 * Upper-cases, trims and formats DOS text, working on CP437 bytes directly and on Unicode by way
 * of the code page. The byte form of Cp437Upper holds the case pairs, and the string, code point
 * and UTF-8 forms all come down to it for accented letters. The trims treat only the blank as
 * padding, not tabs or NUL.
 */
#include "platform/codepage/dos_text.h"

#include <algorithm>

#include "platform/codepage/cp437.h"

namespace ox5 {

namespace {
// For a text of blanks only, the search gives npos, and npos + 1 wraps to 0, which yields an empty
// view. The result points into the caller's text.
std::string_view WithoutTrailingBlanks(std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); }
}  // namespace

std::uint8_t Cp437Upper(std::uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<std::uint8_t>(byte - 'a' + 'A');
  switch (byte) {
    case 0x81: return 0x9A;  // ü Ü
    case 0x82: return 0x90;  // é É
    case 0x84: return 0x8E;  // ä Ä
    case 0x86: return 0x8F;  // å Å
    case 0x87: return 0x80;  // ç Ç
    case 0x91: return 0x92;  // æ Æ
    case 0x94: return 0x99;  // ö Ö
    case 0xA4: return 0xA5;  // ñ Ñ
    default: return byte;
  }
}

std::string Cp437Upper(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = Cp437Upper(c);
  return out;
}

// Goes through the code page and back: é is byte 0x82, its capital is 0x90, and that shows as É.
char32_t AccentedUpper(char32_t c) {
  const int byte = UnicodeToCp437(c);
  if (byte < 0) return c;
  const std::uint8_t upper = Cp437Upper(static_cast<std::uint8_t>(byte));
  // An unchanged byte returns c itself, since mapping back would turn NUL into a blank.
  return upper == byte ? c : Cp437ToUnicode(upper);
}

std::string UpperHostText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Char c = DecodeUtf8Char(utf8);
    const bool decoded = c.status == Utf8Char::Status::kChar;
    // An undecodable byte counts as length 1, because the decoder reports 0 and the loop would
    // never end.
    const std::size_t length = decoded ? c.length : 1;
    if (decoded && UpperInCodePage(c.code) != c.code) {
      AppendUtf8(out, UpperInCodePage(c.code));
    } else {
      out.append(utf8.substr(0, length));
    }
    utf8.remove_prefix(length);
  }
  return out;
}

std::string TrimRight(std::string_view text) { return std::string(WithoutTrailingBlanks(text)); }

std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // The npos test must come first, as substr throws for a start beyond the end.
  return first == std::string_view::npos ? std::string() : std::string(WithoutTrailingBlanks(text.substr(first)));
}

std::string UpToBlank(std::string_view text) { return std::string(text.substr(0, text.find(' '))); }

bool AllBlanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string DottedName(std::string_view eleven_bytes) {
  // A text shorter than eight bytes is all name and has an empty extension. "README  TXT" splits
  // into "README" and "TXT" and gives "README.TXT".
  const std::size_t split = std::min<std::size_t>(8, eleven_bytes.size());
  const std::string_view ext = WithoutTrailingBlanks(eleven_bytes.substr(split));
  std::string name(WithoutTrailingBlanks(eleven_bytes.substr(0, split)));
  if (!ext.empty()) name.append(1, '.').append(ext);
  return name;
}

}  // namespace ox5
