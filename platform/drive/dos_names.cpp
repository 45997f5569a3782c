/*
 * Turns name text into the forms DOS compares. A path component goes through NormalizeDosName,
 * which checks its bytes against one table and gives upper-cased "NAME.EXT" text or refuses it;
 * ToFcbName lays that text out as 11 padded bytes, and FcbMatches compares a pattern with a name
 * in that form. ToFcbName checks nothing and leaves the case of letters alone, so names are
 * normalised first. Labels take another way: LabelFromText decodes host text with NextUtf8 and
 * maps it to 11 code-page bytes.
 */
#include "platform/drive/dos_names.h"

#include <algorithm>
#include <cstdlib>

#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"

namespace ox5 {

namespace {
// Which bytes DOS accepts in a file name: none below 21h, not DEL, not "*+,./:;<=>?[\]|,
// and every CP437 byte from 80h up.
constexpr std::array<bool, 256> kDosNameBytes = [] {
  std::array<bool, 256> accepted{};
  for (std::size_t b = 0x21; b < 256; ++b) accepted[b] = b != 0x7F;
  for (char c : std::string_view("\"*+,./:;<=>?[\\]|")) accepted[static_cast<unsigned char>(c)] = false;
  return accepted;
}();

// One part (base or extension) of a name; false when DOS refuses a byte of it.
bool NormalizePart(std::string_view part, std::size_t width, bool allow_wildcards, std::string& out) {
  // The whole part is checked before the cut to width, so a refused byte in ninth place still
  // refuses the name.
  for (char c : part) {
    const bool wildcard = c == '*' || c == '?';
    if (!(IsDosNameByte(static_cast<unsigned char>(c)) || (allow_wildcards && wildcard))) {
      return false;
    }
  }
  // As DOS upper-cases a name: in code-page terms, so "été~ek7l" names ÉTÉ~EK7L.
  for (char c : part.substr(0, width)) out += Cp437Upper(c);
  return true;
}

void FillPart(std::string_view part, char* field, std::size_t width) {
  std::fill(field, field + width, ' ');
  for (std::size_t i = 0; i < part.size() && i < width; ++i) {
    if (part[i] == '*') {
      std::fill(field + i, field + width, '?');
      return;
    }
    field[i] = part[i];
  }
}
}  // namespace

// The caller keeps i below text.size(). Each call moves i on by at least one byte, so a loop over
// the text ends.
char32_t NextUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t extra = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    extra = 1, c = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    extra = 2, c = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    extra = 3, c = lead & 0x07u;
  } else {
    ++i;
    return U'\uFFFD';
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    // A cut-off or broken sequence uses up its lead byte alone, so the byte after it is decoded
    // afresh: C3 41 gives U+FFFD, then "A".
    if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    c = (c << 6) | (byte(i + k) & 0x3Fu);
  }
  i += extra + 1;
  return c;
}

bool IsDosNameByte(unsigned char byte) { return kDosNameBytes[byte]; }

std::optional<std::string> NormalizeDosName(std::string_view component, bool allow_wildcards) {
  const std::size_t dot = component.find('.');
  const std::string base = TrimRight(component.substr(0, dot));
  const std::string ext = dot == std::string_view::npos ? std::string() : TrimRight(component.substr(dot + 1));
  // "." and ".." have an empty base and are refused here, which is why ToFcbName takes them as
  // they stand.
  if (base.empty() || ext.find('.') != std::string::npos) return std::nullopt;
  std::string name;
  if (!NormalizePart(base, 8, allow_wildcards, name)) return std::nullopt;
  if (!ext.empty()) {
    name += '.';
    if (!NormalizePart(ext, 3, allow_wildcards, name)) return std::nullopt;
  }
  return name;
}

FcbName ToFcbName(std::string_view name) {
  FcbName fcb;
  if (name == "." || name == "..") {
    fcb.fill(' ');
    std::copy(name.begin(), name.end(), fcb.begin());
    return fcb;
  }
  const std::size_t dot = name.find('.');
  FillPart(name.substr(0, dot), fcb.data(), 8);
  FillPart(dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1), fcb.data() + 8, 3);
  return fcb;
}

bool FcbMatches(const FcbName& pattern, const FcbName& name) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

std::optional<std::array<char, 11>> LabelFromText(std::string_view utf8) {
  std::array<char, 11> label;
  label.fill(' ');
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size() && n < label.size();) {
    const char32_t c = NextUtf8(utf8, i);
    if (c == U'\n' || c == U'\r') break;
    const int byte = c < 0x80 ? static_cast<int>(c) : UnicodeToCp437(c);
    // Control characters become "_" as well: a tab in the text gives "_".
    label[n++] = byte < 0x20 ? '_' : Cp437Upper(static_cast<char>(byte));
  }
  if (AllBlanks({label.data(), label.size()})) return std::nullopt;
  return label;
}

std::string UnescapeDeviceLabel(std::string_view name) {
  std::string text;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name.substr(i, 2) == "\\x" && i + 4 <= name.size()) {
      const std::string hex(name.substr(i + 2, 2));
      char* end = nullptr;
      const long value = std::strtol(hex.c_str(), &end, 16);
      // Both characters must have been used up by the conversion, otherwise the backslash is kept
      // as plain text: "A\x20B" becomes "A B", while "\x4G" stays as it is.
      if (end == hex.c_str() + 2) {
        text += static_cast<char>(value);
        i += 3;
        continue;
      }
    }
    text += name[i];
  }
  return text;
}

}  // namespace ox5
