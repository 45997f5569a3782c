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
      {"*.*", "????????", "???"},     {"*", "????????", "   "},
      {"READ", "READ    ", "   "},    {"READ.*", "READ    ", "???"},
      {"A?C.TXT", "A?C     ", "TXT"}, {"AB*CD", "AB??????", "   "},
      {"LONGNAMES.TXT", "LONGNAME", "TXT"}, {"A.B.C", "A       ", "B.C"},
      {"", "        ", "   "},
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
      {"*.*", "ANYTHING", "   ", true},  {"*", "READ    ", "   ", true},
      {"*", "READ    ", "ME ", false},   {"READ", "READ    ", "   ", true},
      {"READ", "READ    ", "ME ", false},  {"READ.*", "READ    ", "ME ", true},
      {"READ.*", "READ    ", "   ", true}, {"READ", "READER  ", "   ", false},
      {"A?C.TXT", "AXY     ", "TXT", true}, {"A?C.TXT", "A       ", "TXT", true},
      {"A?C.TXT", "BBC     ", "TXT", false}, {"A?C.TXT", "ABC     ", "DOC", false},
      {"AB*CD", "ABXYZ   ", "   ", true},  {"AB*CD", "ABXYZ   ", "TXT", false},
      {"LONGNAMES.TXT", "LONGNAME", "TXT", true},
  };
  for (const Case& c : cases) {
    const SearchPattern p = MakeSearchPattern(c.text);
    EXPECT_EQ(PatternMatches(p.name, c.name) && PatternMatches(p.ext, c.ext), c.match)
        << c.text << " against " << c.name << "." << c.ext;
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
