#pragma once
// Code page 437, the PC's character set, against Unicode.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ox5 {

// The Unicode character a CP437 byte shows (0 shows as a blank; 1-31 and 127 as their glyphs).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The CP437 byte of a Unicode character, or -1 when CP437 has none.
int UnicodeToCp437(char32_t c);
// One Unicode character (up to U+10FFFF) appended as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
// CP437 bytes as UTF-8 text, glyph for glyph.
std::string Cp437ToUtf8(std::string_view bytes);
// The first character of UTF-8 bytes (not empty): its code point and its length in bytes;
// kIncomplete when the bytes end inside it, kMalformed when they are no UTF-8 there.
struct Utf8Char {
  enum class Status { kChar, kIncomplete, kMalformed };
  Status status = Status::kMalformed;
  char32_t code = 0;
  std::size_t length = 0;
};
Utf8Char DecodeUtf8Char(std::string_view bytes);
// Bytes as UTF-8 text to show: UTF-8 (shortest forms, no surrogates) as it is, every other
// byte as the replacement mark U+FFFD.
std::string Utf8Shown(std::string_view bytes);
// UTF-8 text as CP437 bytes; nullopt when it is no UTF-8 or holds a character CP437 lacks.
std::optional<std::string> Utf8ToCp437(std::string_view text);
// The upper case of the code page: Cp437Upper (platform/dos_text.h).
// The accented letters of the code page (80h-9Ah, A0h-A5h, and ß), which name fields take.
bool IsCp437AccentedLetter(std::uint8_t byte);
// The ASCII character that best resembles a CP437 byte, for terminals that show only ASCII.
char Cp437ToAscii(std::uint8_t byte);

}  // namespace ox5
