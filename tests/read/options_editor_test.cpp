// The options editor: both pages, moving between fields, what is stored for what was typed,
// the colour chart, the frame character, and the save question.
#include <gtest/gtest.h>

#include "read/options_editor.h"
#include "tests/read/examine_fixture.h"

namespace ox5 {
namespace {

// Option line n of the options file on C:, without its quotes.
std::string SavedOption(ReadSession& rs, int n) {
  // Reads the file anew into Options of its own, so the result is what was saved and not what the
  // running program holds in memory.
  Dos dos(rs.drives());
  Options options;
  ReadOptionsFile(dos, options);
  return options[n];
}

// The keys are queued first and the program then runs until it waits for input, so checks after
// this call see the screen with all of them handled.
void Press(ReadSession& rs, std::uint8_t scan, int times = 1) {
  for (int i = 0; i < times; ++i) rs->Extended(scan);
  rs->RunToInput();
}

// The name is cut at its first dot, so LIST.TXT.OLD becomes LIST and not LIST.TXT. An empty drive
// stays empty and does not become a lone colon.
TEST(NormaliseNamesAndDrives, NamesLoseTheirExtensionDrivesGetAColon) {
  Options o;
  o[opt::kReadProgram] = "MYREAD.EXE";
  o[opt::kListingName] = "LIST.TXT.OLD";
  o[opt::kCatalogName] = "CAT";
  o[opt::kProgramDrive] = "B";
  o[opt::kDataDrive] = "";
  NormaliseNamesAndDrives(o);
  EXPECT_EQ(o[opt::kReadProgram], "MYREAD");
  EXPECT_EQ(o[opt::kListingName], "LIST");
  EXPECT_EQ(o[opt::kCatalogName], "CAT");
  EXPECT_EQ(o[opt::kProgramDrive], "B:");
  EXPECT_EQ(o[opt::kDataDrive], "");
}

TEST(ModifyOptions, PageOneShowsItsRowsAndUpOnTheFirstFieldStaysThere) {
  ReadSession rs;
  rs.ToMainMenu();
  rs->Type("9");
  EXPECT_EQ(rs->Text(3, 5, 73), PadRight("File names:", 73));
  EXPECT_EQ(rs->Attr(3, 5), Options().highlight_attr());
  EXPECT_EQ(rs->Text(4, 5, 71), PadRight("  'Disk Read' program ......... OX5-READ", 71));
  EXPECT_EQ(rs->Text(10, 5, 48), "Printer codes (see Orbinex and printer manuals):");
  EXPECT_EQ(rs->Text(21, 5, 32), "  Data drive .................. ");
  EXPECT_EQ(rs->Text(23, 25, 32), " Press PgDn for more options.   ");
  // The text starts with a space in column 25, so column 32 is the first letter of the highlighted
  // PgDn.
  EXPECT_EQ(rs->Attr(23, 32), Options().highlight_attr());
  EXPECT_EQ(rs->cursor_row(), 4);
  // The labels start in column 5 and are 32 characters wide, which puts the fields in column 37.
  EXPECT_EQ(rs->cursor_col(), 37);
  Press(rs, key::kUp);
  EXPECT_EQ(rs->cursor_row(), 4);
  Press(rs, key::kDown);
  EXPECT_EQ(rs->cursor_row(), 5);
  Press(rs, key::kUp);
  EXPECT_EQ(rs->cursor_row(), 4);
}

TEST(ModifyOptions, EscWithoutAChangeReturnsWithoutTheQuestion) {
  ReadSession rs;
  rs.ToMainMenu();
  rs->Type("9\x1b");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
}

// A catalog name with "*" or "?" is asked again, as it was; nothing is changed by it.
TEST(ModifyOptions, ACatalogNameWithAWildcardIsAskedAgain) {
  ReadSession rs;
  rs.ToMainMenu();
  rs->Type("9");
  Press(rs, key::kDown, 4);  // the data files field
  EXPECT_EQ(rs->cursor_row(), 8);
  rs->Extended(key::kCtrlEnd);
  rs->Type("MY*\r");
  // The refused name leaves the cursor on its row with the old name back. An accepted one would
  // have moved on to the next field.
  EXPECT_EQ(rs->cursor_row(), 8);
  EXPECT_EQ(rs->Text(8, 37, 8), "OX5-FILE");
  rs->Type("\x1b");  // nothing changed: no save question
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  EXPECT_EQ(SavedOption(rs, opt::kCatalogName), "OX5-FILE");
}

TEST(ModifyOptions, ANameLosesItsExtensionAndADriveLetterGetsItsColonWhenSaved) {
  ReadSession rs({.drives = "ABC"});
  // Drive B needs a catalog of that name. A name without a file would leave the catalog on C in
  // use, and the menu title would not change.
  WriteCatalogFiles(rs.HostDir('B') / "OX5-FILE", CatalogBuilder().Bytes());
  rs.ToMainMenu();
  rs->Type("9MYREAD.EXE\r");
  // Enter has already moved to the second field, so 14 more steps reach the sixteenth.
  Press(rs, key::kDown, 14);  // the data drive field
  EXPECT_EQ(rs->cursor_row(), 21);
  // One letter fills the field and moves on without Enter. It is typed in lower case and saved as
  // "B:".
  rs->Type("b");  // the last field of page 1: page 2 follows
  EXPECT_EQ(rs->Text(3, 5, 14), "Screen colors:");
  rs->Type("\x1b");
  EXPECT_EQ(rs->Text(25, 30, 20), "Save changes? (Y/N) ");
  rs->Type("Y");
  EXPECT_EQ(SavedOption(rs, opt::kReadProgram), "MYREAD");
  EXPECT_EQ(SavedOption(rs, opt::kDataDrive), "B:");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  EXPECT_EQ(rs->Text(25, 31, 19), "Catalog: B:OX5-FILE");
}

TEST(ModifyOptions, PageTwoShowsTheColourChartAndKeepsAColourAcrossPages) {
  ReadSession rs;
  rs.ToMainMenu();
  rs->Type("9");
  Press(rs, key::kPgDn);
  std::string chart;
  for (int colour = 0; colour < 16; ++colour) {
    // Each number is right-aligned in three columns, so 16 colours take 48.
    chart += (colour < 10 ? "  " : " ") + std::to_string(colour);
  }
  EXPECT_EQ(rs->Text(3, 20, 48), chart);
  // Colour 12 starts at column 20 + 3 * 12 = 56, and its last digit is in column 58. The attribute
  // there is the colour number itself, that colour on black.
  EXPECT_EQ(rs->Attr(3, 20 + 3 * 12 + 2), 12);
  EXPECT_EQ(rs->Attr(3, 20 + 3 * 9 + 2), 9);
  EXPECT_EQ(rs->Text(4, 5, 34), "  Foreground color number .....  7");
  EXPECT_EQ(rs->Text(20, 5, 67), "   1-file name 2-disk name 3-path 4-size 5-date 6-category 7-descr.");
  EXPECT_EQ(rs->Text(23, 25, 31), "Press PgUp for previous screen.");

  rs->Type("14\r");
  Press(rs, key::kPgUp);
  EXPECT_EQ(rs->Text(3, 5, 11), "File names:");
  Press(rs, key::kPgDn);
  EXPECT_EQ(rs->Text(4, 37, 2), "14");
}

TEST(ModifyOptions, TheFrameCharacterShowsBesideItsFieldAndRightEditsItAgain) {
  ReadSession rs;
  rs.ToMainMenu();
  rs->Type("9");
  Press(rs, key::kPgDn);
  // Three fields down from row 4 is row 8, as the fields are not all on adjoining rows.
  Press(rs, key::kDown, 3);
  ASSERT_EQ(rs->cursor_row(), 8);
  rs->Type("205\r");
  // 205 is 0xCD. The character appears as soon as the field is taken, and Enter moves to the next
  // field in row 10.
  EXPECT_EQ(rs->Text(8, 41, 1), "\xCD");
  EXPECT_EQ(rs->cursor_row(), 10);
  Press(rs, key::kUp);
  // The first digit typed replaces the old 205, so the field holds 66, which is "B".
  rs->Type("66");
  rs->Extended(key::kRight);
  rs->Type("\r");
  EXPECT_EQ(rs->Text(8, 41, 1), "B");
  EXPECT_EQ(rs->cursor_row(), 8) << "ended with Right: the same field again";
  rs->Type("999\r");
  EXPECT_EQ(rs->Text(8, 41, 1), " ") << "999 is no character";
}

TEST(ModifyOptions, AnswersOtherThanYesKeepTheChangesForTheRunWithoutSavingThem) {
  ReadSession rs;
  rs.ToMainMenu();
  rs->Type("9");
  Press(rs, key::kPgDn);
  rs->Type("14\x1b");  // Esc leaves the field without taking its text
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.") << "nothing changed";

  rs->Type("9");
  Press(rs, key::kPgDn);
  rs->Type("14\r\x1b");
  // Leaving the question this way keeps the 14 just taken, and the next Esc asks again.
  rs->Extended(key::kUp);  // a navigation key at the question: page 2 again
  rs->RunToInput();
  EXPECT_EQ(rs->cursor_row(), 4);
  EXPECT_EQ(rs->Text(4, 37, 2), "14");
  rs->Type("\x1bN");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  // 0x0E is foreground 14 on background 0. N refuses only the saving, so the file still has " 7"
  // while the menu is drawn in the new colour.
  EXPECT_EQ(rs->Attr(7, 19), 0x0E) << "the new foreground colour is in effect";
  EXPECT_EQ(SavedOption(rs, opt::kForeground), " 7") << "but not saved";
}

// Eight columns can be printed: the long name's digit 8 with the seven others.
TEST(ModifyOptions, FieldsToPrintTakesEightDigitsAndExplainsTheEighth) {
  ReadSession rs;
  rs.ToMainMenu();
  rs->Type("9");
  Press(rs, key::kPgDn);
  EXPECT_EQ(rs->Text(21, 5, 63), "   8-long name (the 8.3 name where there is none), printed last");
  // Twelve fields below the first is the last one of page 2.
  Press(rs, key::kDown, 12);
  ASSERT_EQ(rs->cursor_row(), 19);
  // Enter on the last field brings the question without Esc, because the field has changed. The
  // page stays visible under it, so all eight digits can be checked before Y saves them.
  rs->Type("12345678\r");  // the last field: the save question follows
  EXPECT_EQ(rs->Text(19, 37, 8), "12345678");
  rs->Type("Y");
  EXPECT_EQ(SavedOption(rs, opt::kFieldsToPrint), "12345678");
}

}  // namespace
}  // namespace ox5
