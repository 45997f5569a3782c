#pragma once
// Text as DOS and the catalog keep it: CP437 bytes in fixed fields padded with blanks. The one
// upper case, the trims and the NAME.EXT of an 8 + 3 name, for every program and tool.
#include <cstdint>
#include <string>
#include <string_view>

namespace ox5 {

// The upper case of a CP437 byte as the PC's upper-case table gives it: a-z as A-Z, and each
// accented small letter whose capital the code page has as that capital (é as É, ü as Ü, ñ as
// Ñ); a letter without a capital in the code page (à, ê, ÿ) and every other byte unchanged.
std::uint8_t Cp437Upper(std::uint8_t byte);
inline char Cp437Upper(char byte) { return static_cast<char>(Cp437Upper(static_cast<std::uint8_t>(byte))); }
std::string Cp437Upper(std::string_view bytes);

// The same upper case for a Unicode character: a-z, and the accented letters whose capital
// the code page has; every other character unchanged. Inline for the loops over names.
char32_t AccentedUpper(char32_t c);
inline char32_t UpperInCodePage(char32_t c) {
  if (c < 0x80) return c >= U'a' && c <= U'z' ? c - (U'a' - U'A') : c;
  return AccentedUpper(c);
}
// Host text (UTF-8) in that upper case, character by character; bytes that are no UTF-8 are
// kept as they are ("café" as "CAFÉ", "à" stays).
std::string UpperHostText(std::string_view utf8);

// A field's text without its trailing blanks ("DISK1      " as "DISK1").
std::string TrimRight(std::string_view text);
// Without leading and trailing blanks.
std::string TrimBlanks(std::string_view text);
// The text up to its first blank ("MY DIR      " as "MY").
std::string UpToBlank(std::string_view text);
// True for an empty text or one of blanks only.
bool AllBlanks(std::string_view text);

// "NAME.EXT" of an 8 + 3 name (a file's name and extension fields, a directory entry, a
// label): each part without its trailing blanks, the dot only when the extension is not
// blank. A blank inside a part stays: "MY FILE TXT" is "MY FILE.TXT" and "MYDISK VOL1"
// "MYDISK V.OL1", as the directory search gives them. The one way every screen, listing,
// report and tool makes the short form of a name.
std::string DottedName(std::string_view eleven_bytes);

}  // namespace ox5
