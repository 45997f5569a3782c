#pragma once
// DOS file names as the file services parse and compare them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ox5 {

// A name as its directory entry holds it: 8 base bytes and 3 extension bytes, blank-padded.
// In a search pattern "?" stands for any byte (also a padding blank).
using FcbName = std::array<char, 11>;

// The next character of UTF-8 text (host names are UTF-8); a byte that does not start a
// well-formed sequence stands alone for U+FFFD.
char32_t NextUtf8(std::string_view text, std::size_t& i);

// True for the bytes DOS accepts in a file name (CP437 bytes from 80h up included).
bool IsDosNameByte(unsigned char byte);

// The DOS normalisation of one path component: letters upper-cased, blanks before the dot
// and after the extension ignored ("PACMAN  .COM" is "PACMAN.COM"), the base cut to 8 and
// the extension to 3 characters as DOS does. With wildcards allowed, "*" and "?" may appear.
// std::nullopt for a name DOS refuses (empty, two dots, a blank inside, a refused character).
std::optional<std::string> NormalizeDosName(std::string_view component, bool allow_wildcards);

// The 8 + 3 form of a normalised name; "*" fills the rest of its part with "?".
// "." and ".." (the entries of a subdirectory) keep their dots in the base.
FcbName ToFcbName(std::string_view name);

// Whether a name in 8 + 3 form matches a pattern in 8 + 3 form.
bool FcbMatches(const FcbName& pattern, const FcbName& name);

// A volume label from host text (UTF-8): CP437 bytes ("_" where CP437 has no glyph), letters
// upper-cased as the code page does it (é as É), blank-padded or cut to 11. std::nullopt when
// it is all blanks.
std::optional<std::array<char, 11>> LabelFromText(std::string_view utf8);

// A device label as /dev/disk/by-label names it, with its "\xHH" escapes undone.
std::string UnescapeDeviceLabel(std::string_view name);

}  // namespace ox5
