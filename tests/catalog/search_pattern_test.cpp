// The name and extension patterns made from a search text, and matching file records.
#include <gtest/gtest.h>

#include "catalog/search_pattern.h"

namespace ox5 {
namespace {

TEST(SearchPattern, MadeFromTheTextAsTyped) {
  struct Case {
    const char* text;
    const char* name;
    const char* ext;
  } cases[] = {
      {"*.*", "????????", "???"},           {"*", "????????", "   "},       {"READ", "READ    ", "   "},
      {"READ.*", "READ    ", "???"},        {"A?C.TXT", "A?C     ", "TXT"}, {"AB*CD", "AB??????", "   "},
      {"LONGNAMES.TXT", "LONGNAME", "TXT"}, {"A.B.C", "A       ", "B.C"},   {"", "        ", "   "},
  };
  for (const Case& c : cases) {
    const SearchPattern p = MakeSearchPattern(c.text);
    EXPECT_EQ(p.name, c.name) << c.text;
    EXPECT_EQ(p.ext, c.ext) << c.text;
  }
}

TEST(SearchPattern, MatchesNameAndExtensionFields) {
  struct Case {
    const char* text;
    const char* name;
    const char* ext;
    bool match;
  } cases[] = {
      {"*.*", "ANYTHING", "   ", true},
      {"*", "READ    ", "   ", true},
      {"*", "READ    ", "ME ", false},
      {"READ", "READ    ", "   ", true},
      {"READ", "READ    ", "ME ", false},
      {"READ.*", "READ    ", "ME ", true},
      {"READ.*", "READ    ", "   ", true},
      {"READ", "READER  ", "   ", false},
      {"A?C.TXT", "AXY     ", "TXT", true},
      {"A?C.TXT", "A       ", "TXT", true},
      {"A?C.TXT", "BBC     ", "TXT", false},
      {"A?C.TXT", "ABC     ", "DOC", false},
      {"AB*CD", "ABXYZ   ", "   ", true},
      {"AB*CD", "ABXYZ   ", "TXT", false},
      {"LONGNAMES.TXT", "LONGNAME", "TXT", true},
  };
  for (const Case& c : cases) {
    const SearchPattern p = MakeSearchPattern(c.text);
    EXPECT_EQ(PatternMatches(p.name, c.name) && PatternMatches(p.ext, c.ext), c.match)
        << c.text << " against " << c.name << "." << c.ext;
  }
}

TEST(SearchPattern, LongNamesMatchWithTheWildcardsOfAShell) {
  struct Case {
    const char* text;
    const char* long_name;
    bool match;
  } cases[] = {
      {"Long File*", "Long File Name With Spaces 37.txt", true},
      {"long file*", "Long File Name With Spaces 37.txt", true},  // A-Z in either case
      {"Long File", "Long File Name With Spaces 37.txt", false},  // no "*": the whole name
      {"*spaces*", "Long File Name With Spaces 37.txt", true},
      {"*.txt", "Long File Name With Spaces 37.txt", true},
      {"*.TXT", "archive.tar.txt", true},  // "*" takes dots too
      {"*.tar", "archive.tar.txt", false},
      {"*", "", true},
      {"*", ".profile", true},
      {"?", "", false},
      {"*.*", "Makefile", false},  // a dot must be there
      {"report ??.txt", "report 37.txt", true},
      {"report ??.txt", "report 7.txt", false},  // "?" is one character
      {"caf?.txt", "caf\xC3\xA9.txt", true},     // one character of two bytes
      {"caf?.txt", "caf\xC3\xA9\xC3\xA9.txt", false},
      {"CAF\xC3\x89*", "caf\xC3\xA9.txt", true},  // é and É: both in the code page
      {"R\xC3\x89SUM\xC3\x89*", "r\xC3\xA9sum\xC3\xA9.pdf", true},
      {"r\xC3\xA9sum\xC3\xA9*", "R\xC3\x89SUM\xC3\x89.PDF", true},
      {"\xC3\x80*", "\xC3\xA0 faire", false},  // À is not in it: à is only à
      {"tr\xC3\xA8s*", "tr\xC3\xA8s_long_directory_name_here", true},
      {"*a*b*c", "xaybzc", true},
      {"*a*b*c", "xaybzcd", false},
      {"a**b", "ab", true},
      {"*aab", "aaaab", true},                          // "*" gives back what it took
      {"\xE2\x82\xAC*", "\xE2\x82\xAC 100.txt", true},  // a character no 8.3 name can hold
      {"bad\xFF*", "bad\xFFname", true},                // a byte that is no UTF-8 matches itself
      {"bad?name", "bad\xFFname", true},
      {"caf\xC3\xA9.txt", "caf\xE9.txt", true},  // ... as its Latin-1 letter
      {"CAF\xC3\x89.TXT", "caf\xE9.txt", true},
      {"caf?.txt", "caf\xE9.txt", true},
      {"caf\xC3\xA8.txt", "caf\xE9.txt", false},
      {"[abc]*.txt", "Banana.txt", true},  // a class, either case
      {"[!abc]*", "banana", false},
      {"[^abc]*", "dates", true},
      {"file[0-9].txt", "file7.txt", true},
      {"file[0-9].txt", "fileX.txt", false},
      {"file[0-9].txt", "file10.txt", false},  // one character
      {"[]x]", "]", true},                     // "]" first is a member
      {"*[*", "a[b", true},                    // never closed: itself
      {"[ab", "[ab", true},
      {"*[ab]", "xyzB", true},  // "*" gives back before a class
      {"*b?", "abbc", true},    // the next "b" after a failed one
      {"*B",
       "a\xC3\xA9"
       "b",
       true},  // skipping a character of two bytes
      {"*\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", true},
      {"*\xC3\xA9x", "\xC3\xA9\xC3\xA9y", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LongNameMatches(MakeLongNamePattern(c.text), c.long_name), c.match)
        << c.text << " against " << c.long_name;
  }
}

TEST(SearchPattern, OnlyFileRecordsMatch) {
  const SearchPattern every = MakeSearchPattern("*.*");
  Record file;
  file.set_kind(kind::kFile);
  EXPECT_TRUE(FileMatches(every, file));
  for (const char k : {kind::kHeader, kind::kDisk, kind::kPath, kind::kFree, '\0'}) {
    Record other;
    other.set_kind(k);
    EXPECT_FALSE(FileMatches(every, other)) << k;
  }
}

}  // namespace
}  // namespace ox5
