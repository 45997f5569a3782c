// Making the name and extension patterns of a search text, and matching file records.
#include "catalog/search_pattern.h"

namespace ox5 {

namespace {
// A "*" at position p makes positions p to the end "?": what was typed after it is dropped.
std::string Widened(std::string_view part, std::size_t width) {
  std::string out = PadRight(part, width);
  const std::size_t star = out.find('*');
  if (star != std::string::npos) out.replace(star, std::string::npos, width - star, '?');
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

}  // namespace ox5
