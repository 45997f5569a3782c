// Making the name and extension patterns of a search text, and matching file records.
#include "catalog/search_pattern.h"

#include "platform/cp437.h"

namespace ox5 {

namespace {
// A "*" at position p makes positions p to the end "?": what was typed after it is dropped.
std::string Widened(std::string_view part, std::size_t width) {
  std::string out = PadRight(part, width);
  const std::size_t star = out.find('*');
  if (star != std::string::npos) out.replace(star, std::string::npos, width - star, '?');
  return out;
}

// A character in upper case as the code page makes it: a-z, and the accented letters whose
// capital the code page has (é as É).
char32_t UpperInCodePage(char32_t c) {
  if (c < 0x80) return c >= U'a' && c <= U'z' ? c - (U'a' - U'A') : c;
  const int byte = UnicodeToCp437(c);
  if (byte < 0) return c;
  const std::uint8_t upper = Cp437Upper(static_cast<std::uint8_t>(byte));
  return upper == byte ? c : Cp437ToUnicode(upper);
}

// The characters of a name, each in upper case. A byte that is no UTF-8 (a host name in
// another encoding, kept as its bytes) stands for its Latin-1 character, the most common
// such encoding: "caf\xe9" is found as "café", and by "caf?".
std::u32string FoldedChars(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char d = DecodeUtf8Char(text.substr(i));
    const bool decoded = d.status == Utf8Char::Status::kChar;
    out.push_back(UpperInCodePage(decoded ? d.code : static_cast<unsigned char>(text[i])));
    i += decoded ? d.length : 1;
  }
  return out;
}
}  // namespace

SearchPattern MakeSearchPattern(std::string_view search_text) {
  const std::size_t dot = search_text.find('.');
  const std::string_view name = search_text.substr(0, dot);
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : search_text.substr(dot + 1);
  return {Widened(name, 8), Widened(ext, 3)};
}

bool PatternMatches(std::string_view pattern, std::string_view field) {
  const std::size_t q = pattern.find('?');
  if (q == std::string_view::npos) return pattern == field;
  return pattern.substr(0, q) == field.substr(0, q);
}

bool FileMatches(const SearchPattern& pattern, const Record& record) {
  return record.kind() == kind::kFile && PatternMatches(pattern.name, record.file_name()) &&
         PatternMatches(pattern.ext, record.file_ext());
}

LongNamePattern MakeLongNamePattern(std::string_view search_text) { return {FoldedChars(search_text)}; }

bool LongNameMatches(const LongNamePattern& pattern, std::string_view long_name) {
  const std::u32string& p = pattern.chars;
  const std::u32string n = FoldedChars(long_name);
  // On a mismatch the latest "*" takes one more character and the rest is tried again there.
  std::size_t i = 0, j = 0, star = std::u32string::npos, resume = 0;
  while (j < n.size()) {
    if (i < p.size() && p[i] == U'*') {
      star = i++;
      resume = j;
    } else if (i < p.size() && (p[i] == U'?' || p[i] == n[j])) {
      ++i;
      ++j;
    } else if (star != std::u32string::npos) {
      i = star + 1;
      j = ++resume;
    } else {
      return false;
    }
  }
  while (i < p.size() && p[i] == U'*') ++i;
  return i == p.size();
}

}  // namespace ox5
