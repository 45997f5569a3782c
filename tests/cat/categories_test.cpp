// The category list: the choice rule of the entry editor, the grid's highlighted prefixes,
// the sort with blanks last; and the grid and its editor on the screen.
#include <gtest/gtest.h>

#include "cat/categories.h"
#include "tests/cat/cat_fixture.h"

namespace ox5 {
namespace {

CategoryList ListOf(std::initializer_list<const char*> names) {
  CategoryList list;
  int i = 1;
  for (const char* name : names) list.Set(i++, name);
  return list;
}

TEST(CategoryList, ChoosesByNumberAndByFirstLetters) {
  CategoryList list = ListOf({"BUSINESS", "GAMES", "GARDEN", "123ABC"});
  list.Set(7, "TOOLS");
  struct Case {
    const char* typed;
    const char* chosen;
  } cases[] = {
      {"7", "TOOLS     "},  {"07", "TOOLS     "},  {"2A", "GAMES     "},
      {"GA", "GAMES     "}, {"GAR", "GARDEN    "}, {"123", "123ABC    "},
      {"NEW", "NEW"},       {"33", "33"},          {"", ""},
      {"9", "          "},  // an empty slot chosen by number
  };
  for (const Case& c : cases) EXPECT_EQ(list.Choose(c.typed), c.chosen) << c.typed;
}

TEST(CategoryList, HighlightsOneLetterMoreThanTheCategoryBeforeShares) {
  const CategoryList list = ListOf({"BUSINESS", "GAMES", "GARDEN", "GARDEN"});
  EXPECT_EQ(list.HighlightLength(1), 1);
  EXPECT_EQ(list.HighlightLength(2), 1);
  EXPECT_EQ(list.HighlightLength(3), 3);
  EXPECT_EQ(list.HighlightLength(4), 10);  // all ten characters shared: at most 10
  EXPECT_EQ(list.HighlightLength(5), 0);   // blank
}

TEST(CategoryList, SortsAscendingWithBlankEntriesLast) {
  CategoryList list = ListOf({"BETA", "ALPHA", "", "GAMMA"});
  list.Set(32, "\x84LTER");  // a CP437 letter sorts after ASCII
  list.Set(20, " LEADING");
  list.Sort();
  EXPECT_EQ(list[1], "ALPHA     ");
  EXPECT_EQ(list[2], "BETA      ");
  EXPECT_EQ(list[3], "GAMMA     ");
  EXPECT_EQ(list[4], "\x84LTER     ");
  for (int i = 5; i <= 32; ++i) EXPECT_EQ(list[i][0], ' ') << i;
}

TEST(CategoryGrid, ShowsNumbersAndHighlightsThePrefixThatPicksEachCategory) {
  Fixture f;
  CatSession cs(f.builder, {.options = WithCategories({"GAMES", "GARDEN"})});
  auto& s = cs.session();
  EXPECT_TEXT(s, 1, 5, " 1  GAMES     ");
  EXPECT_TEXT(s, 2, 5, " 2  GARDEN    ");
  EXPECT_TEXT(s, 1, 23, " 9            ");
  EXPECT_TEXT(s, 8, 59, "32  ");
  const auto hi = Options().highlight_attr(), normal = Options().normal_attr();
  EXPECT_EQ(s.Attr(1, 9), hi);
  EXPECT_EQ(s.Attr(1, 10), normal);
  EXPECT_EQ(s.Attr(2, 11), hi);  // GAR
  EXPECT_EQ(s.Attr(2, 12), normal);
}

// An empty category between two others (and the empty ones from 4 on): every number and
// every letter of the grid is in the normal colour but the first letter of each category.
TEST(CategoryGrid, NumbersAfterAnEmptyCategoryStayInTheNormalColour) {
  Fixture f;
  CatSession cs(f.builder, {.options = WithCategories({"GAMES", "", "TOOLS"})});
  auto& s = cs.session();
  const auto hi = Options().highlight_attr(), normal = Options().normal_attr();
  for (int row = 1; row <= 8; ++row) {
    for (int col = 5; col <= 76; ++col) {
      const bool first_letter = col == 9 && (row == 1 || row == 3);
      EXPECT_EQ(s.Attr(row, col), first_letter ? hi : normal) << "row " << row << " column " << col;
    }
  }
  EXPECT_TEXT(s, 3, 5, " 3  TOOLS     ");
}

TEST(CategoryEditor, SortsTheEditedListAndWritesItToTheOptionsFile) {
  Fixture f;
  CatSession cs(f.builder, {.options = WithCategories({"BETA", "ALPHA", "", "GAMMA"})});
  auto& s = cs.session();
  s.Extended(46);  // Alt-C
  s.RunToInput();
  EXPECT_TEXT(s, 9, 10, " Press Alt-C when done. Categories will be re-sorted.");
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 9);
  // Down the column to category 5, which gets a name, then Tab to 13 and Shift-Tab back.
  s.Type("\r\r\r\r");
  s.Type("DELTA");
  s.Extended(key::kTab);
  s.RunToInput();
  EXPECT_EQ(s.cursor_row(), 5);
  EXPECT_EQ(s.cursor_col(), 27);
  s.Extended(46);
  s.RunToInput();
  EXPECT_TEXT(s, 1, 9, "ALPHA     ");
  EXPECT_TEXT(s, 2, 9, "BETA      ");
  EXPECT_TEXT(s, 3, 9, "DELTA     ");
  EXPECT_TEXT(s, 4, 9, "GAMMA     ");
  EXPECT_TEXT(s, 5, 9, "          ");
  EXPECT_TEXT(s, 9, 10, std::string(60, ' '));
  Options saved;
  {
    Dos dos(cs->pc().dos.drives());
    ReadOptionsFile(dos, saved);
  }
  EXPECT_EQ(saved[17], "ALPHA     ");
  EXPECT_EQ(saved[20], "GAMMA     ");
  EXPECT_EQ(saved[21], "          ");
  EXPECT_EQ(saved[opt::kCatalogName], "OX5-FILE");
}

TEST(CategoryEditor, AltCInTheFirstFieldEndsAtOnceAndKeepsTheList) {
  Fixture f;
  CatSession cs(f.builder, {.options = WithCategories({"ONE", "TWO"})});
  cs->Extended(46);
  cs->Type("XYZ");  // typed, then dropped by Alt-C
  cs->Extended(46);
  cs->RunToInput();
  EXPECT_TEXT(cs.session(), 1, 9, "ONE       ");
  EXPECT_TEXT(cs.session(), 2, 9, "TWO       ");
}

}  // namespace
}  // namespace ox5
