// OX5-SORT's screens a user sees most, each compared cell by cell with its reference in
// tests/screens/sort/.
#include <gtest/gtest.h>

#include <functional>

#include "tests/sort/sort_fixture.h"
#include "tests/sort/sort_session.h"
#include "tests/support/screen_reference.h"

namespace ox5 {
namespace {

// The name serves both as the reference to compare with and as the text printed when a case fails.
struct ScreenCase {
  const char* name;
  const char* title;
  std::function<void(SortSession&)> steps;  // from the main menu
};

// Every case gets a session of its own, so the keys and sorting of one case can't carry over into
// the next, and the cases can be reordered or extended freely.
TEST(SortWholeScreens, EachScreenEqualsItsReference) {
  const ScreenCase cases[] = {
      {"sort/main_menu", "OX5-SORT: the main menu", [](SortSession&) {}},
      {"sort/range", "OX5-SORT: sorted by file name, the start of the range", [](SortSession& s) { s.Answer({"1"}); }},
      {"sort/catalog_question", "OX5-SORT: the name of the catalog to sort",
       [](SortSession& s) {
         s.Answer({"1", "\r", "\r"});
       }},
      {"sort/output_menu", "OX5-SORT: after the sort, the output menu",
       [](SortSession& s) {
         s.SortBy('1');
         s.Answer({"\r"});
       }},
      {"sort/group_menu", "OX5-SORT: the report to disk, what a change of the sorted field does",
       [](SortSession& s) {
         s.SortBy('1');
         s.Answer({"\r", "3"});
       }},
      {"sort/settings", "OX5-SORT: the print settings of a report into W:OUT.TXT",
       [](SortSession& s) {
         s.SortBy('1');
         // The first two answers are those of the group menu case above, so this case starts where
         // that one stops: "1" answers the group menu, "W" gives the drive and "OUT.TXT\r" the
         // file name.
         s.Answer({"\r", "3", "1", "W", "OUT.TXT\r"});
       }},
  };
  for (const ScreenCase& c : cases) {
    SortSession s(fixture::ThreeDisks(), {{opt::kFieldsToPrint, "125"},
                                          {opt::kLeftMargin, "1"},
                                          {opt::kTopMargin, "1"},
                                          {opt::kLinesPerPage, "60"},
                                          {opt::kLinesPerInch, "6"},
                                          {opt::kCharsPerInch, "12"},
                                          {opt::kPauseDefault, "N"}});
    c.steps(s);
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports all the
    // screens that differ.
    EXPECT_TRUE(MatchesScreen(s.session(), c.name, c.title)) << c.name;
  }
}

}  // namespace
}  // namespace ox5
