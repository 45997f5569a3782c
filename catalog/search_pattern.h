#pragma once
// The file name pattern of every search for a file: a name with the wildcards "*" and "?" as
// typed, made into a name pattern and an extension pattern that are compared with the
// blank-padded name and extension fields of file records. OX5-READ's find screen and the
// ox5-find tool share it, so both find exactly the same files.
#include <string>
#include <string_view>

#include "catalog/records.h"

namespace ox5 {

// The name pattern (8 characters) and extension pattern (3) made from a search text.
struct SearchPattern {
  std::string name;
  std::string ext;
};

// Split at the first ".", blank-padded and cut to 8 and 3; a "*" turns its position and every
// later one into "?".
SearchPattern MakeSearchPattern(std::string_view search_text);
// Equal up to the pattern's first "?" (everything from there on is ignored), or equal
// throughout when it has none.
bool PatternMatches(std::string_view pattern, std::string_view field);
// A file record whose name and extension both match; no other kind of record ever does.
bool FileMatches(const SearchPattern& pattern, const Record& record);

// A long (host) name against a search text as typed, both UTF-8, with the wildcards of a
// shell, since a long name has no fixed fields: "*" stands for any characters (dots and blanks
// too, or none), "?" for exactly one character, "[...]" for one of the characters and ranges
// in the brackets ("[!...]" or "[^...]" for one not among them; a "[" never closed is itself).
// Both texts are folded by the same routine (the pattern once, as it is made; each name as it
// is read, in place): letters match in either case where the code page has both (A-Z, "é" and
// "É"), as the 8.3 names are upper-cased; any other character matches only itself ("à" is not
// "À"). A byte of the name that is no UTF-8 is the Latin-1 character of that byte.
struct LongNamePattern {
  std::u32string chars;  // in upper case
};
LongNamePattern MakeLongNamePattern(std::string_view search_text);
bool LongNameMatches(const LongNamePattern& pattern, std::string_view long_name);

}  // namespace ox5
