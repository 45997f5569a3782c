// The entry browser: the main screen, the entry lines, moving through the catalog (roots never
// shown, prior, skip, last record, blank-only mode) and finding disks and files.
#include <gtest/gtest.h>

#include "tests/cat/cat_fixture.h"

namespace ox5 {
namespace {

constexpr std::uint8_t kAltP = 25, kAltS = 31, kAltD = 32, kAltF = 33, kAltB = 48;

std::string EntryName(HeadlessSession& s) { return s.Text(14, 1, 12); }

TEST(MainScreen, ShowsEveryFixedRow) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  EXPECT_TEXT(s, 10, 4, "(Enter # or first letters above for category or input a new category.)");
  EXPECT_TEXT(s, 12, 1, "    Name       Type    Size      Date               Diskname:\\Path");
  EXPECT_EQ(s.Text(13, 1, 13), std::string(12, '\xC4') + " ");
  EXPECT_EQ(s.Text(13, 42, 39), std::string(39, '\xC4'));
  EXPECT_TEXT(s, 16, 1, "Category:");
  EXPECT_TEXT(s, 17, 1, "Descrip.:");
  EXPECT_TEXT(s, 20, 1, "Hold  [Alt]  and press key indicated for one of the following functions:");
  EXPECT_TEXT(s, 21, 1, "  find Blank.   Categories, edit.    reName file/disk.   Skip disk.    Quit.");
  EXPECT_TEXT(s, 23, 1, "  find File.    Manual entry.          Repeat last.      Fkey memory.");
  // The free space in its columns whatever the test machine's disk holds: the unit at 8.
  EXPECT_NE(std::string("kMGT").find(s.Text(25, 8, 1)), std::string::npos) << s.Row(25);
  EXPECT_TEXT(s, 25, 9, " free on disk.");
  EXPECT_TEXT(s, 25, 29, "Catalog - OX5-FILE");
  EXPECT_EQ(s.Attr(25, 29), Options().highlight_attr());
  EXPECT_EQ(s.cursor_row(), 16);
  EXPECT_EQ(s.cursor_col(), 11);
}

TEST(Browsing, PgDnShowsEveryEntryInCatalogOrderButNoRootDirectory) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  struct Shown {
    const char* name;
    const char* location;
  } order[] = {
      {"WORK       ", "WORK:\\"},         {"REPORT  .DOC", "WORK:\\"},        {"SHEET   .WKS", "WORK:\\"},
      {"GAME    .BAS", "WORK:\\"},        {"GAMES       ", "WORK:\\GAMES\\"}, {"PACMAN  .COM", "WORK:\\GAMES\\"},
      {"GAME    .BAS", "WORK:\\GAMES\\"}, {"SPARE      ", "SPARE:\\"},        {"README  .TXT", "SPARE:\\"},
  };
  for (const Shown& e : order) {
    s.Extended(key::kPgDn);
    s.RunToInput();
    EXPECT_TEXT(s, 14, 1, e.name);
    EXPECT_EQ(TrimRight(s.Text(14, 42, 38)), e.location) << e.name;
  }
  s.Extended(key::kPgDn);
  s.RunToInput();
  EXPECT_TEXT(s, 18, 34, "LAST RECORD");
  EXPECT_EQ(s.Attr(18, 34), Options().highlight_attr());
  EXPECT_TEXT(s, 14, 1, "README  .TXT");
}

TEST(Browsing, EntryLinesOfDiskPathAndFile) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  s.Extended(key::kPgDn);
  s.RunToInput();
  EXPECT_EQ(s.Text(14, 1, 41), "WORK           Disk- Hard dsk  01-01-80  ");
  s.Extended(key::kPgDn);
  s.RunToInput();
  EXPECT_EQ(s.Text(14, 1, 41), "REPORT  .DOC   File      1234  03-01-85  ");
  for (int i = 0; i < 3; ++i) s.Extended(key::kPgDn);
  s.RunToInput();
  EXPECT_EQ(s.Text(14, 1, 41), "GAMES          Path     40000  01-01-80  ");
  s.Extended(key::kPgDn);
  s.RunToInput();
  EXPECT_EQ(s.Text(14, 1, 41), "PACMAN  .COM   File   1.7E+07  01-01-80  ");
  EXPECT_EQ(s.Attr(14, 79), Options().normal_attr());
}

TEST(Browsing, PriorStepsToThePreviousSiblingOrParentAndNeverToARoot) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  for (int i = 0; i < 4; ++i) s.Extended(key::kPgDn);  // GAME.BAS, the last file of the root
  s.RunToInput();
  ASSERT_EQ(EntryName(s), "GAME    .BAS");
  // From the first file of the root directory to the disk.
  const char* expected[] = {"SHEET   .WKS", "REPORT  .DOC", "WORK       "};
  for (const char* name : expected) {
    s.Extended(kAltP);
    s.RunToInput();
    EXPECT_TEXT(s, 14, 1, name);
  }
  s.Extended(key::kPgUp);  // reported as Alt-P
  s.RunToInput();
  EXPECT_TEXT(s, 14, 1, "This is the header record for the catalog.");
  s.Extended(kAltP);
  s.RunToInput();
  EXPECT_TEXT(s, 18, 34, "FIRST RECORD");
  s.Type("\r");
  EXPECT_TEXT(s, 18, 34, std::string(12, ' '));
}

TEST(Browsing, SkipGoesToTheNextPathOrDisk) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  s.Extended(key::kPgDn);
  s.Extended(key::kPgDn);  // REPORT.DOC
  s.Extended(kAltS);
  s.RunToInput();
  EXPECT_TEXT(s, 14, 1, "GAMES       ");
  s.Extended(kAltS);
  s.RunToInput();
  EXPECT_TEXT(s, 14, 1, "SPARE      ");
  s.Extended(kAltS);
  s.RunToInput();
  EXPECT_TEXT(s, 18, 34, "LAST RECORD");
  EXPECT_TEXT(s, 14, 1, "SPARE      ");
}

TEST(Browsing, BlankOnlyModeSkipsDescribedEntriesForwardButNotBack) {
  Fixture f;
  f.builder.Describe(f.sheet, "OLD", "described");
  f.builder.Describe(f.games, "OLD", "described");
  CatSession cs(f.builder);
  auto& s = cs.session();
  s.Extended(key::kPgDn);
  s.Extended(key::kPgDn);  // REPORT.DOC
  s.Extended(kAltB);       // on, and on to the next blank entry
  s.RunToInput();
  EXPECT_TEXT(s, 11, 25, "Displaying blank entries only");
  EXPECT_TEXT(s, 21, 1, "cancel");
  EXPECT_TEXT(s, 14, 1, "GAME    .BAS");
  s.Extended(key::kPgDn);
  s.RunToInput();
  EXPECT_TEXT(s, 14, 1, "PACMAN  .COM");
  s.Extended(kAltP);
  s.RunToInput();
  EXPECT_TEXT(s, 14, 1, "GAMES       ");  // Prior shows described entries too
  s.Extended(kAltB);                      // off, and on to the next entry, described or not
  s.RunToInput();
  EXPECT_TEXT(s, 11, 25, std::string(29, ' '));
  EXPECT_TEXT(s, 21, 1, "  find");
  EXPECT_TEXT(s, 14, 1, "PACMAN  .COM");
  s.Extended(kAltP);
  s.Extended(kAltB);  // on again: GAMES is passed
  s.RunToInput();
  EXPECT_TEXT(s, 14, 1, "PACMAN  .COM");
}

// A root holding one file, then six folders each inside the one before (10 records): the
// deepest folder's location walks back through every level, and the folder can be described.
TEST(Browsing, AFolderSixDeepShowsItsWholeLocationAndIsDescribed) {
  CatalogBuilder b;
  b.Describe(0, "Header", "OX5-FILE.dta catalog header record.");
  const int disk = b.AddDisk("WORK");
  b.AddFile(b.AddPath(disk, "", 0), "ONE", "TXT");
  int deepest = 0;
  for (int level = 1; level <= 6; ++level) deepest = b.AddPath(disk, "D" + std::to_string(level), level);
  ASSERT_EQ(b.record_count(), 10);
  CatSession cs(b);
  auto& s = cs.session();
  Forward(s, 7);
  EXPECT_TEXT(s, 14, 1, "D5          ");
  EXPECT_EQ(TrimRight(s.Text(14, 42, 38)), "WORK:\\D1\\D2\\D3\\D4\\D5\\");
  Forward(s, 1);
  EXPECT_TEXT(s, 14, 1, "D6          ");
  EXPECT_EQ(TrimRight(s.Text(14, 42, 38)), "WORK:\\D1\\D2\\D3\\D4\\D5\\D6\\");
  EXPECT_EQ(TrimRight(s.Row(25).substr(0, 28)).find("Data file"), std::string::npos) << s.Row(25);
  s.Type("DEEP\rsix down\r");
  EXPECT_TEXT(s, 18, 34, "LAST RECORD");
  cs.End();
  const DescriptionText d = DescriptionOfRecord(cs.Catalog(), deepest);
  EXPECT_EQ(TrimRight(d.category), "DEEP");
  EXPECT_EQ(TrimRight(d.description), "six down");
}

// A disk whose root is empty (a blank floppy) is passed like any other: PgDn and Enter go on
// to the next disk, or to "LAST RECORD" with the disk kept when it is the last.
TEST(Browsing, AnEmptyRootMovesOnToTheNextDiskOrTheLastRecord) {
  struct Case {
    const char* name;
    bool blank_last;    // the empty disk is the last of the catalog
    bool described;     // it has a description, and blank-only mode is on
    const char* keys;   // after the empty disk is shown
    const char* shown;  // on row 14 then
    bool last_record;
  } cases[] = {
      {"PgDn to the next disk", false, false, nullptr, "SPARE      ", false},
      {"Enter to the next disk", false, false, "\r\r", "SPARE      ", false},
      {"PgDn at the end", true, false, nullptr, "BLANK      ", true},
      {"Enter at the end", true, false, "\r\r", "BLANK      ", true},
      {"blank-only at the end", true, true, nullptr, "BLANK      ", true},
  };
  for (const Case& c : cases) {
    CatalogBuilder b;
    b.Describe(0, "Header", "OX5-FILE.dta catalog header record.");
    const auto add_blank = [&] {
      const int blank = b.AddDisk("BLANK", 1);
      b.AddPath(blank, "", 0);
      if (c.described) b.Describe(blank, "FLOPPY", "nothing on it");
    };
    if (!c.blank_last) add_blank();
    b.AddFile(b.AddPath(b.AddDisk("SPARE"), "", 0), "README", "TXT");
    if (c.blank_last) add_blank();
    CatSession cs(b);
    auto& s = cs.session();
    Forward(s, c.blank_last ? 3 : 1);
    ASSERT_EQ(EntryName(s).substr(0, 11), "BLANK      ") << c.name;
    if (c.described) s.Extended(kAltB);
    if (c.keys) {
      s.Type(c.keys);
    } else {
      Forward(s, 1);
    }
    EXPECT_TEXT(s, 14, 1, c.shown) << c.name;
    EXPECT_EQ(s.Text(18, 34, 11) == "LAST RECORD", c.last_record) << c.name << "\n" << s.Screen();
    EXPECT_EQ(s.cursor_row(), 16) << c.name;
  }
}

TEST(FindFile, PartOfANameMatchesNameOrExtensionAWholeNameOnlyItself) {
  struct Case {
    const char* typed;
    std::vector<const char*> matches;
  } cases[] = {
      {"BAS\r", {"GAME    .BAS", "GAME    .BAS"}},
      {"GAME.BAS\r", {"GAME    .BAS", "GAME    .BAS"}},
      {"GAME\r", {"GAME    .BAS", "GAME    .BAS"}},  // the path GAMES is no file
      {"REP\r", {"REPORT  .DOC"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    CatSession cs(f.builder);
    auto& s = cs.session();
    s.Extended(kAltF);
    s.RunToInput();
    EXPECT_TEXT(s, 18, 15, "Enter all or part of file name:  ");
    s.Type(c.typed);
    for (const char* name : c.matches) {
      EXPECT_TEXT(s, 14, 1, name) << c.typed;
      EXPECT_TEXT(s, 18, 13, "Find next, Use this one, or Esc: ");
      s.Type("F");
    }
    EXPECT_TEXT(s, 18, 26, "No match.  Press") << c.typed;
    s.Type("\r");
    // After matches were shown the header is current.
    EXPECT_TEXT(s, 14, 1, "This is the header record for the catalog.") << c.typed;
  }
}

// Accented letters typed in small letters reach the field as the code page's capitals, as
// the short names of accented host names hold them.
TEST(FindFile, AccentedLettersAreTypedInTheCodePagesUpperCase) {
  Fixture f;
  f.builder.AddFile(f.work_root, "R\x90S~JKJH", "PDF", 3);
  CatSession cs(f.builder);
  auto& s = cs.session();
  s.Extended(kAltF);
  s.Type("r\x82s");
  EXPECT_EQ(s.Text(18, 48, 4), "R\x90S ");
  s.Type("\r");
  EXPECT_EQ(s.Text(14, 1, 12), "R\x90S~JKJH.PDF");
  EXPECT_TEXT(s, 18, 13, "Find next, Use this one, or Esc: ");
}

TEST(FindFile, UseThisOneMakesTheFileCurrentWithItsLocation) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  s.Extended(kAltF);
  s.Type("GAME.BAS\rFU");
  EXPECT_TEXT(s, 14, 1, "GAME    .BAS");
  EXPECT_EQ(TrimRight(s.Text(14, 42, 38)), "WORK:\\GAMES\\");
  EXPECT_EQ(s.cursor_row(), 16);
  s.Extended(key::kPgDn);
  s.RunToInput();
  EXPECT_TEXT(s, 14, 1, "SPARE      ");
}

TEST(FindDisk, ScrollsTheDiskNamesAndFindsByFirstLetters) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  s.Extended(kAltD);
  s.RunToInput();
  EXPECT_TEXT(s, 18, 30, "Disk name:  WORK       ");
  EXPECT_TEXT(s, 19, 15, "Enter name or press  \x18 and \x19 to scroll disk names.");
  s.Extended(key::kDown);
  s.RunToInput();
  EXPECT_TEXT(s, 18, 42, "SPARE      ");
  s.Extended(key::kDown);  // past the last disk: the first again
  s.RunToInput();
  EXPECT_TEXT(s, 18, 42, "WORK       ");
  s.Extended(key::kUp);  // before the first: the last disk remembered
  s.RunToInput();
  EXPECT_TEXT(s, 18, 42, "SPARE      ");
  s.Type("WO\r");
  EXPECT_TEXT(s, 14, 1, "WORK       ");
  EXPECT_TEXT(s, 18, 30, std::string(30, ' '));
  EXPECT_TEXT(s, 19, 15, std::string(64, ' '));
}

// Scrolling waits for a key at every disk: it goes on as long as the user scrolls, round the
// chain again and again, and is no walk of the catalog that could run away.
TEST(FindDisk, ScrollingRoundTheChainManyTimesIsNoDamage) {
  Fixture f;  // 12 records
  CatSession cs(f.builder);
  auto& s = cs.session();
  s.Extended(kAltD);
  for (int i = 0; i < 201; ++i) s.Extended(key::kDown);
  s.RunToInput();
  EXPECT_TEXT(s, 18, 42, "SPARE      ") << s.Screen();
  EXPECT_EQ(TrimRight(s.Row(24)), "");
  s.Type("\r");
  EXPECT_TEXT(s, 14, 1, "SPARE      ");
}

TEST(FindDisk, AnEmptyAnswerKeepsTheDiskShownAndAnUnknownNameOffersTheLast) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  s.Extended(kAltD);
  s.Extended(key::kDown);
  s.RunToInput();
  s.Extended(key::kCtrlEnd);  // the field emptied
  s.Type("\r");
  EXPECT_TEXT(s, 14, 1, "SPARE      ");
  s.Extended(kAltD);
  s.Type("NONE\r");
  EXPECT_TEXT(s, 18, 42, "SPARE      ");  // asked again with the last disk
  s.Key(key::Ascii(key::kEsc));
  s.RunToInput();
  EXPECT_TEXT(s, 14, 1, "SPARE      ");
}

}  // namespace
}  // namespace ox5
