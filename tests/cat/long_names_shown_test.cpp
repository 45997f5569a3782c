// The entry screen shows the host name of the entry on row 15, under the entry line, and the
// backup reminder names the long-name file when the catalog has one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalog/long_names.h"
#include "platform/pc/video.h"
#include "tests/cat/cat_fixture.h"

namespace ox5 {
namespace {

constexpr std::uint8_t kAltF = 33, kAltQ = 16;

void WriteLongNames(CatSession& cs, const Fixture& f) {
  LongNames names;
  names.Set(f.report, {kind::kFile, "REPORT  DOC", f.work_root, "Quarterly report – Q3 (final).doc"});
  names.Set(f.games, {kind::kPath, "GAMES       ", f.work, "Games & Toys"});
  std::ofstream(cs.HostDir('C') / "OX5-FILE.DTL") << FormatLongNames(names);
  cs.Restart();  // the catalog opened with its long names
}

TEST(LongNamesShownCat, RowFifteenHasTheEntrysHostNameAndNoOtherCellChanges) {
  Fixture f;
  CatSession plain(f.builder), named(f.builder);
  WriteLongNames(named, f);
  auto same_but_row_15 = [&] {
    // Row 25 from column 29: the free space of the disk is measured, not the same twice.
    for (int row = 1; row <= kScreenRows; ++row) {
      if (row == 15) continue;
      const int from = row == 25 ? 29 : 1;
      EXPECT_EQ(named->Text(row, from, 81 - from), plain->Text(row, from, 81 - from)) << "row " << row << "\n"
                                                                                      << named->Screen();
      for (int col = 1; col <= kScreenCols; ++col) ASSERT_EQ(named->Attr(row, col), plain->Attr(row, col)) << row;
    }
    EXPECT_EQ(plain->Row(15), std::string(80, ' '));
  };
  struct Step {
    int forward;           // PgDn presses to this entry
    const char* entry;     // row 14 from column 1
    std::string row_15;    // the cells of row 15
    std::u32string drawn;  // what the terminal draws over them
  } steps[] = {
      {2, "REPORT  .DOC", "Long name: Quarterly report ? Q3 (final).doc", U"Quarterly report – Q3 (final).doc"},
      {1, "SHEET   .WKS", "", U""},
      {2, "GAMES       ", "Long name: Games & Toys", U"Games & Toys"},
      {1, "PACMAN  .COM", "", U""},
  };
  for (const Step& step : steps) {
    Forward(plain.session(), step.forward);
    Forward(named.session(), step.forward);
    ASSERT_EQ(named->Text(14, 1, 12), step.entry);
    same_but_row_15();
    EXPECT_EQ(named->Row(15), PadRight(step.row_15, 80)) << step.entry;
    const HostTextOverlay* host = named->pc().video.HostTextAt(15);
    std::u32string drawn;
    if (host) {
      for (const std::u32string& g : host->text.glyphs) drawn += g;
    }
    EXPECT_EQ(drawn, step.drawn) << step.entry;
  }
}

TEST(LongNamesShownCat, FindFileShowsTheHostNameOfEachMatch) {
  Fixture f;
  CatSession cs(f.builder);
  WriteLongNames(cs, f);
  auto& s = cs.session();
  s.Extended(kAltF);
  s.Type("REP\r");
  EXPECT_TEXT(s, 14, 1, "REPORT  .DOC");
  EXPECT_TEXT(s, 15, 1, "Long name: Quarterly report");
  s.Type("\x1b");  // back to the header record: no name
  EXPECT_EQ(s.Row(15), std::string(80, ' '));
}

TEST(LongNamesShownCat, TheBackupReminderAddsTheLongNameFileOnARowOfItsOwn) {
  for (const bool with_names : {false, true}) {
    Fixture f;
    CatSession cs(f.builder);
    if (with_names) WriteLongNames(cs, f);
    auto& s = cs.session();
    s.Extended(kAltQ);
    s.Type("3");
    ASSERT_TRUE(s.finished()) << s.Screen();
    EXPECT_TEXT(s, 12, 13, "REMEMBER TO BACK UP YOUR FILES, OX5-FILE.DTA AND OX5-FILE.DT2");
    EXPECT_EQ(s.Row(13), with_names ? PadRight(std::string(40, ' ') + "AND OX5-FILE.DTL (THE LONG NAMES)", 80)
                                    : std::string(80, ' '));
  }
}

}  // namespace
}  // namespace ox5
