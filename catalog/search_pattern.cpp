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

// The characters of UTF-8 text, a-z as A-Z. A byte that is no UTF-8 stands for itself, as a
// code no character has.
std::u32string FoldedChars(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char d = DecodeUtf8Char(text.substr(i));
    const bool decoded = d.status == Utf8Char::Status::kChar;
    char32_t c = decoded ? d.code : 0x110000 + static_cast<unsigned char>(text[i]);
    if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
    out.push_back(c);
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
