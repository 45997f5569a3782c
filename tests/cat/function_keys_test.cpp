// Function-key memory: recording a category and description into Alt-F1 ... Alt-F10, the
// labels on row 24, recall with acceptance, and Esc with a recall waiting.
#include <gtest/gtest.h>

#include "kit/screen.h"
#include "tests/cat/cat_fixture.h"

namespace ox5 {
namespace {

TEST(FunctionKeys, RecordingFillsTheMemoryAndDrawsItsLabel) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 2);                // REPORT.DOC
  s.Extended(key::kAltF1 + 2);  // Alt-F3
  s.RunToInput();
  EXPECT_TEXT(s, 18, 22, "Recording input to function key F3");
  EXPECT_EQ(s.Attr(18, 22), Options().highlight_attr());
  EXPECT_EQ(s.cursor_row(), 16);
  s.Type("GAMES\rArcade\r");
  EXPECT_TEXT(s, 24, 17, "3GAMES ");
  EXPECT_EQ(s.Attr(24, 17), Options().normal_attr());
  EXPECT_EQ(s.Attr(24, 18), Options().reverse_attr());
  EXPECT_TEXT(s, 24, 24, " ");
  EXPECT_TEXT(s, 14, 1, "SHEET   .WKS");

  // Recall on the next entry: two Enter presses accept it.
  s.Extended(key::kAltF1 + 2);
  s.RunToInput();
  EXPECT_TEXT(s, 16, 11, "GAMES     ");
  EXPECT_TEXT(s, 17, 11, "Arcade ");
  EXPECT_TEXT(s, 18, 15, "Press " + std::string(kEnterSymbol) + " twice to accept or Esc to clear F3");
  s.Type("\r\r");
  EXPECT_TEXT(s, 14, 1, "GAME    .BAS");
  cs.End();
  const CatalogBytes bytes = cs.Catalog();
  EXPECT_EQ(DescriptionOfRecord(bytes, f.sheet).category, "GAMES     ");
  EXPECT_EQ(TrimRight(DescriptionOfRecord(bytes, f.sheet).description), "Arcade");
  EXPECT_EQ(cs.Violations(), "");
}

TEST(FunctionKeys, AltF10sLabelStartsAtColumn73WithTheDigitZero) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 1);
  s.Extended(key::kAltF10);
  s.Type("BUSINESS\rletters\r");
  EXPECT_TEXT(s, 24, 73, "0BUSIN ");
  EXPECT_EQ(s.Attr(24, 78), Options().reverse_attr());
}

TEST(FunctionKeys, EscWithARecallWaitingEmptiesTheMemoryAndRecordsItAnew) {
  Fixture f;
  f.builder.Describe(f.sheet, "OWN", "own text");
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 2);
  s.Extended(key::kAltF1);
  s.Type("TOOLS\rhammer\r");
  EXPECT_TEXT(s, 24, 1, "1TOOLS ");
  s.Extended(key::kAltF1);  // recall on SHEET.WKS
  s.Key(key::Ascii(key::kEsc));
  s.RunToInput();
  EXPECT_TEXT(s, 24, 1, std::string(8, ' '));
  EXPECT_TEXT(s, 18, 22, "Recording input to function key F1");
  EXPECT_TEXT(s, 17, 11, "own text ");
  EXPECT_EQ(s.cursor_row(), 16);
  EXPECT_TEXT(s, 16, 11, "OWN       ");
  // Esc while recording only stops it.
  s.Key(key::Ascii(key::kEsc));
  s.RunToInput();
  EXPECT_TEXT(s, 18, 15, std::string(50, ' '));
  EXPECT_TEXT(s, 14, 1, "SHEET   .WKS");
  s.Key(key::Ascii(key::kEsc));  // now the program menu
  s.RunToInput();
  EXPECT_TEXT(s, 10, 35, "1 Read Disks");
}

}  // namespace
}  // namespace ox5
