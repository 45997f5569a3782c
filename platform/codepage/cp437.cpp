/*
 * Translates between CP437 bytes, Unicode code points, UTF-8 and plain ASCII. One 256-entry glyph
 * table serves both directions: indexed by byte on the way to Unicode, searched by value on the
 * way back. Text conversions are loops over the single-character functions, with AppendUtf8 as the
 * encoder and DecodeUtf8Char as the decoder. The functions keep no state between calls, so they
 * can be called in any order.
 */
#include "platform/codepage/cp437.h"

#include <array>

namespace ox5 {

namespace {
// Code page 437 byte by byte: the glyph the PC's character generator shows for it.
// Byte 0 shows as a blank; 1-31 and 127 are the graphic characters, not control codes.
constexpr std::array<char32_t, 256> kCp437 = {
    // 0x00
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    // 0x10
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 0x20
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 0x80
    U'Ç',
    U'ü',
    U'é',
    U'â',
    U'ä',
    U'à',
    U'å',
    U'ç',
    U'ê',
    U'ë',
    U'è',
    U'ï',
    U'î',
    U'ì',
    U'Ä',
    U'Å',
    U'É',
    U'æ',
    U'Æ',
    U'ô',
    U'ö',
    U'ò',
    U'û',
    U'ù',
    U'ÿ',
    U'Ö',
    U'Ü',
    U'¢',
    U'£',
    U'¥',
    U'₧',
    U'ƒ',
    U'á',
    U'í',
    U'ó',
    U'ú',
    U'ñ',
    U'Ñ',
    U'ª',
    U'º',
    U'¿',
    U'⌐',
    U'¬',
    U'½',
    U'¼',
    U'¡',
    U'«',
    U'»',
    // 0xB0: shades, then single and double box drawing
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'╡',
    U'╢',
    U'╖',
    U'╕',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'╜',
    U'╛',
    U'┐',
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'╞',
    U'╟',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'╧',
    U'╨',
    U'╤',
    U'╥',
    U'╙',
    U'╘',
    U'╒',
    U'╓',
    U'╫',
    U'╪',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'▌',
    U'▐',
    U'▀',
    // 0xE0: Greek letters and mathematics
    U'α',
    U'ß',
    U'Γ',
    U'π',
    U'Σ',
    U'σ',
    U'µ',
    U'τ',
    U'Φ',
    U'Θ',
    U'Ω',
    U'δ',
    U'∞',
    U'φ',
    U'ε',
    U'∩',
    U'≡',
    U'±',
    U'≥',
    U'≤',
    U'⌠',
    U'⌡',
    U'÷',
    U'≈',
    U'°',
    U'∙',
    U'·',
    U'√',
    U'ⁿ',
    U'²',
    U'■',
    U'\u00A0',
};

// What a terminal that can show only ASCII draws for each byte from 0x80 on: the nearest
// plain letter, or a line, corner or block of the same shape.
constexpr std::string_view kAsciiHigh =
    "CueaaaaceeeiiiAA"   // 0x80
    "EaAooouuyOUcLYPf"   // 0x90
    "aiounNao?--%%!<>"   // 0xA0
    "###|++++++|+++++"   // 0xB0
    "++++-++++++++=++"   // 0xC0: corners and tees as "+", horizontals as "-" and "="
    "+++++++++++#####"   // 0xD0
    "aBgpSsmtPTOd8pen"   // 0xE0
    "=+><||/~o..vn2# ";  // 0xF0

// What an ASCII-only terminal draws for 1-31 and 127.
constexpr std::string_view kAsciiLow = " @@****o#o#??##*><|!PS_|^v><L-^v";

}  // namespace

// The size of the code point picks one to four bytes. The lead byte carries the length mark and
// the top bits, and each following byte carries six more. For é, U+00E9, the second branch gives
// 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
void AppendUtf8(std::string& out, char32_t c) {
  auto byte = [&out](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
  const auto u = static_cast<std::uint32_t>(c);
  if (u < 0x80) {
    byte(u);
  } else if (u < 0x800) {
    byte(0xC0 | (u >> 6));
    byte(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    byte(0xE0 | (u >> 12));
    byte(0x80 | ((u >> 6) & 0x3F));
    byte(0x80 | (u & 0x3F));
  } else {
    byte(0xF0 | (u >> 18));
    byte(0x80 | ((u >> 12) & 0x3F));
    byte(0x80 | ((u >> 6) & 0x3F));
    byte(0x80 | (u & 0x3F));
  }
}

char32_t Cp437ToUnicode(std::uint8_t byte) { return kCp437[byte]; }

int UnicodeToCp437(char32_t c) {
  // NUL needs its own answer because the table shows byte 0 as a blank and so holds no U+0000.
  if (c == U'\0') return 0;
  // The search starts at 1 so that a blank comes back as 0x20, not as byte 0, which has the same
  // glyph. Control codes such as a line feed are not in the table and give -1.
  for (int b = 1; b < 256; ++b)
    if (kCp437[static_cast<std::size_t>(b)] == c) return b;
  return -1;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // The cast to an unsigned byte keeps bytes from 0x80 on inside the table where char is signed.
  for (char b : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(b)));
  return out;
}

// Reads bytes[0] unconditionally, so the caller must pass at least one byte. The failure results
// leave length at 0, so a loop over text has to choose its own step after one.
Utf8Char DecodeUtf8Char(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Utf8Char::Status::kChar, lead, 1};
  std::size_t need = 0;
  char32_t c = 0;
  // C0 and C1 are left out because they could only start two-byte forms of characters below 0x80.
  // Leads above F4 would lie beyond U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4, c = lead & 0x07;
  } else {
    return {};
  }
  for (std::size_t i = 1; i < need; ++i) {
    // The end is tested before each continuation byte, so E2 82 alone is incomplete, while E2 41
    // is malformed at its second byte.
    if (i == bytes.size()) return {Utf8Char::Status::kIncomplete};
    const auto b = static_cast<unsigned char>(bytes[i]);
    if ((b & 0xC0) != 0x80) return {};
    // Each continuation byte appends six bits: C3 A9 starts with 3, and (3 << 6) | 0x29 gives E9.
    c = (c << 6) | (b & 0x3F);
  }
  return {Utf8Char::Status::kChar, c, need};
}

std::string Utf8Shown(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Char d = DecodeUtf8Char(bytes.substr(i));
    // The smallest code point that needs this many bytes. The decoder checks only the lead and the
    // continuation marks, so E0 80 80 arrives here as code 0 with length 3 and is refused for
    // being below 0x800.
    const char32_t least = d.length == 2 ? 0x80 : d.length == 3 ? 0x800 : d.length == 4 ? 0x10000 : 0;
    const bool sound = d.status == Utf8Char::Status::kChar && d.code >= least &&
                       !(d.code >= 0xD800 && d.code <= 0xDFFF) && d.code <= 0x10FFFF;
    if (sound) {
      out.append(bytes.substr(i, d.length));
      i += d.length;
    } else {
      // The replacement mark in UTF-8. Only one input byte is skipped, so decoding resumes at the
      // very next byte and a good character after a broken one is kept. A cut-off E2 82 gives two
      // marks.
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

// All or nothing: the first character that fails to decode or has no CP437 byte discards what was
// converted so far. As line feeds and tabs have no glyph in the table, text holding them gives
// nullopt; an empty text gives an empty string.
std::optional<std::string> Utf8ToCp437(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char d = DecodeUtf8Char(text.substr(i));
    if (d.status != Utf8Char::Status::kChar) return std::nullopt;
    const int byte = UnicodeToCp437(d.code);
    if (byte < 0) return std::nullopt;
    out.push_back(static_cast<char>(byte));
    i += d.length;
  }
  return out;
}

// 0x20 to 0x7E pass through unchanged. The high table starts at 0x80, so é, byte 0x82, takes its
// entry 2, "e". Byte 0x7F lies in neither table and is answered by itself.
char Cp437ToAscii(std::uint8_t byte) {
  if (byte >= 0x80) return kAsciiHigh[byte - 0x80];
  if (byte == 0x7F) return '^';
  if (byte < 0x20) return kAsciiLow[byte];
  return static_cast<char>(byte);
}

bool IsCp437AccentedLetter(std::uint8_t byte) {
  // The gap from 0x9B to 0x9F holds the currency signs and ƒ, and A6h onward starts with the
  // ordinal marks, so neither counts as a letter here.
  return (byte >= 0x80 && byte <= 0x9A) || (byte >= 0xA0 && byte <= 0xA5) || byte == 0xE1;
}

}  // namespace ox5
