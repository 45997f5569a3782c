// Examine catalog, the disk list: two columns of 19 disks in name order, the cursor read back
// from the screen, paging, and the printed list of disks.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/read/examine_fixture.h"

namespace ox5 {
namespace {

using fixture::WriteCatalog;

// Two digits with a leading zero make name order equal number order up to 99. From 100 on it would
// break: DISK100 sorts before DISK11.
std::string Numbered(std::string_view stem, int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return std::string(stem) + text;
}

// A catalog of count disks DISK00, DISK01, ... each with a root path holding one file.
CatalogBuilder Disks(int count) {
  CatalogBuilder c;
  for (int i = count - 1; i >= 0; --i) {  // added in reverse: the list sorts them
    const int disk = c.AddDisk(Numbered("DISK", i), 5, 360);
    // The file carries its disk's number, so a test can tell from the files screen which disk was
    // opened: DISK20 holds FILE20.TXT.
    c.AddFile(c.AddPath(disk, "", 0), Numbered("FILE", i), "TXT", 100);
  }
  return c;
}

// The session runs on to its next wait for input once after the last key, so that checks made
// after Press see the screen with the keys handled.
void Press(ReadSession& rs, std::uint8_t scan, int times = 1) {
  for (int i = 0; i < times; ++i) rs->Extended(scan);
  rs->RunToInput();
}

// The cursor is recognised by its colour alone. Pass the first column of an entry, 1 on the left
// or 42 on the right; the comparison holds for a session that runs with the default colours.
bool Selected(ReadSession& rs, int row, int col) { return rs->Attr(row, col) == Options().reverse_attr(); }

TEST(ExamineDiskList, NoDisksShowsTheMessageThenTheMenu) {
  ReadSession rs;
  rs.ToMainMenu();
  rs->Type("5");
  EXPECT_EQ(rs->Text(12, 30, 19), "No DISKs in catalog");
  rs->Type("\r");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
}

// BETA is added first but must be listed second. Its path count of 2 includes the root.
TEST(ExamineDiskList, ShowsItsFrameAndTheEntriesInNameOrder) {
  ReadSession rs;
  CatalogBuilder c;
  const int beta = c.AddDisk("BETA", 2, 1234);
  c.AddPath(beta, "", 0);
  c.AddPath(beta, "GAMES", 1);
  c.AddDisk("ALPHA", 9, 0);  // a type code outside the table
  WriteCatalog(rs, c);
  rs.ToMainMenu();
  rs->Type("5");

  EXPECT_EQ(rs->Text(1, 28, 25), "Names of Disks in Catalog");
  // The headings stand above and below the list. With the rules on rows 3 and 23, rows 4 to 22 are
  // left for 19 entries in each column.
  for (int row : {2, 24}) {
    EXPECT_EQ(rs->Text(row, 1, 38), "Disk name   Paths     Free   Disk Type");
    EXPECT_EQ(rs->Text(row, 42, 38), "Disk name   Paths     Free   Disk Type");
    EXPECT_EQ(rs->Attr(row, 1), Options().highlight_attr());
  }
  // 39 + 1 + 39 characters make 79, and the crossing falls in column 40, where the vertical bar
  // between the two columns runs.
  const std::string rule = std::string(39, '\xCD') + '\xD8' + std::string(39, '\xCD');
  EXPECT_EQ(rs->Text(3, 1, 79), rule);
  EXPECT_EQ(rs->Text(23, 1, 79), rule);
  EXPECT_EQ(rs->Text(12, 40, 1), "\xB3");
  EXPECT_EQ(rs->Text(25, 10, 59), " Select disk & press \x11\xC4\xC4\xD9or PgUp/PgDn or P to Print or ESC.");
  EXPECT_EQ(rs->Attr(25, 10), Options().reverse_attr());

  // An entry is 38 characters wide: 11 for the name, 6 for the paths, 8 for the free space and 13
  // for the unit and type.
  EXPECT_EQ(rs->Text(4, 1, 38),
            "ALPHA      "
            "     0"
            "       0"
            "k  Unknown.  ");
  EXPECT_EQ(rs->Text(5, 1, 38),
            "BETA       "
            "     2"
            "    1234"
            "k  SS, 9 Sec.");
  EXPECT_TRUE(Selected(rs, 4, 1));
  EXPECT_FALSE(Selected(rs, 5, 1));
}

// 38 is exactly two columns of 19, the largest catalog without a second page: DISK18 ends the left
// column, DISK19 starts the right one and DISK37 ends it.
TEST(ExamineDiskList, ThirtyEightDisksFillOnePageAndTheCursorStopsAtItsEnd) {
  ReadSession rs;
  WriteCatalog(rs, Disks(38));
  rs.ToMainMenu();
  rs->Type("5");
  EXPECT_EQ(rs->Text(22, 1, 11), "DISK18     ");
  EXPECT_EQ(rs->Text(4, 42, 11), "DISK19     ");
  EXPECT_EQ(rs->Text(22, 42, 11), "DISK37     ");

  // 18 steps lead from DISK00 to DISK18 on row 22; the 19th crosses to DISK19.
  Press(rs, key::kDown, 19);  // the bottom of the left column continues at the top of the right
  EXPECT_TRUE(Selected(rs, 4, 42));
  Press(rs, key::kDown, 18);
  ASSERT_TRUE(Selected(rs, 22, 42));
  const std::string page = rs->Screen();
  Press(rs, key::kDown);
  Press(rs, key::kPgDn);
  EXPECT_EQ(rs->Screen(), page);
  EXPECT_EQ(rs->Attr(22, 42), Options().reverse_attr());
  Press(rs, key::kPgUp);  // the first page has none before it
  EXPECT_EQ(rs->Screen(), page);
  // From DISK37, 18 steps reach DISK19 and the 19th reaches DISK18. Landing there also shows that
  // PgUp left the cursor where it was.
  Press(rs, key::kUp, 19);  // up from the top of the right column: the bottom of the left
  EXPECT_TRUE(Selected(rs, 22, 1));
}

// With 40 disks the second page holds just DISK38 and DISK39, and the rows below must be cleared
// of the first page's names.
TEST(ExamineDiskList, FurtherDisksFollowOnTheNextPageAndPgUpComesBack) {
  ReadSession rs;
  WriteCatalog(rs, Disks(40));
  rs.ToMainMenu();
  rs->Type("5");
  Press(rs, key::kPgDn);
  EXPECT_EQ(rs->Text(4, 1, 11), "DISK38     ");
  EXPECT_EQ(rs->Text(5, 1, 11), "DISK39     ");
  EXPECT_EQ(rs->Text(6, 1, 11), std::string(11, ' '));
  EXPECT_TRUE(Selected(rs, 4, 1));
  Press(rs, key::kPgUp);
  EXPECT_EQ(rs->Text(4, 1, 11), "DISK00     ");
  // From DISK00, 37 steps end on DISK37, the last entry of the page, so the single Down after them
  // is the one that turns it.
  Press(rs, key::kDown, 37);  // Down past the last disk of the page turns it
  Press(rs, key::kDown);
  EXPECT_EQ(rs->Text(4, 1, 11), "DISK38     ");
}

TEST(ExamineDiskList, TheCursorOnABlankCellMovesUpToTheLastEntry) {
  ReadSession rs;
  WriteCatalog(rs, Disks(21));  // the right column holds DISK19 and DISK20
  rs.ToMainMenu();
  rs->Type("5");
  // Nine steps lead from row 4 to row 13. Tab then aims at row 13 of the right column, which is
  // blank because DISK20 stands on row 5, so the cursor goes up to that row.
  Press(rs, key::kDown, 9);
  rs->Keys("\t");
  rs->RunToInput();
  EXPECT_TRUE(Selected(rs, 5, 42));
  EXPECT_FALSE(Selected(rs, 13, 42));
  EXPECT_FALSE(Selected(rs, 13, 1));
  // Shift-Tab keeps the corrected row: it leads to row 5 on the left, not back to row 13 where Tab
  // was pressed.
  rs->Extended(key::kShiftTab);
  rs->RunToInput();
  EXPECT_TRUE(Selected(rs, 5, 1));
}

TEST(ExamineDiskList, ADiskWithOnlyItsRootOpensItsFilesAndEscReturnsToTheDiskList) {
  ReadSession rs;
  WriteCatalog(rs, Disks(21));
  rs.ToMainMenu();
  rs->Type("5");
  // Tab moves from DISK00 to DISK19 on the same row, and Down goes on to DISK20. As its root is
  // the only path, Enter goes straight to the files without the paths screen.
  rs->Keys("\t");
  Press(rs, key::kDown);  // DISK20, in the right-hand column
  rs->Type("\r");
  EXPECT_EQ(rs->Text(1, 8, 32), "Contents of DISK20     \\root.dir");
  EXPECT_EQ(rs->Text(4, 1, 12), "FILE20  .TXT");
  rs->Type("\x1b");
  EXPECT_EQ(rs->Text(25, 16, 45), "Print: directory Label, disk Insert or None: ");
  // N declines to print. No paths screen was shown on the way in, so the disk list comes next.
  rs->Type("N");
  EXPECT_EQ(rs->Text(1, 28, 25), "Names of Disks in Catalog");
  EXPECT_TRUE(Selected(rs, 4, 1)) << "the disk list starts again at its first page";
  rs->Type("\x1b");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
}

// A disk with no path record at all, not even a root, gives the same message as a path without
// files.
TEST(ExamineDiskList, ADiskWithoutPathsShowsNoFiles) {
  ReadSession rs;
  CatalogBuilder c;
  c.AddDisk("BARE");
  WriteCatalog(rs, c);
  rs.ToMainMenu();
  rs->Type("5\r");
  EXPECT_EQ(rs->Text(12, 30, 21), "No FILEs in directory");
}

// The printed list of disks and the printer-error handling.

std::string Heading(int page) {
  // Only the page number varies. The date is part of the expected text, so these tests depend on
  // the session's clock standing at that day.
  return "     Listing of Disks in the OX5-FILE Catalog at 06-15-1990          Page " + std::to_string(page) +
         " \r\n"
         "\r\n"
         "      Disk Name  Disk Type   Free                Description\r\n"
         "     ----------- ---------- ------ --------------------------------------------\r\n";
}

// The printout is in name order too. 1234.4 is printed as 1234K, the description is cut to 44
// characters, and a missing one is filled with 44 blanks. The lower-case p works like the P of the
// other tests.
TEST(ExaminePrintedDiskList, PrintsEachDiskWithTypeFreeSpaceAndDescription) {
  ReadSession rs;
  CatalogBuilder c;
  const int beta = c.AddDisk("BETA", 9, 0);
  c.AddPath(beta, "", 0);
  const int alpha = c.AddDisk("ALPHA", 2, 1234.4);
  c.Describe(alpha, "SYSTEM", "First disk of the set, the one that boots the machine");
  WriteCatalog(rs, c);
  rs.ToMainMenu();
  rs->Type("5");
  const std::string before = rs->Screen();
  rs->Type("p");
  const std::string description = "First disk of the set, the one that boots the machine";
  EXPECT_EQ(rs->printed(), Heading(1) + "     ALPHA       SS, 9 Sec.  1234K " + description.substr(0, 44) + "\r\n" +
                               "     BETA        Unknown.       0K " + std::string(44, ' ') + "\r\n");
  EXPECT_EQ(rs->Screen(), before);
}

// 55 disks, D00 to D54, are one more than a page takes. D54 alone follows the second heading, and
// the single form feed shows that none is sent after the last page.
TEST(ExaminePrintedDiskList, FiftyFourDisksFillAPageThenAFormFeedAndTheNextHeading) {
  ReadSession rs;
  CatalogBuilder c;
  for (int i = 54; i >= 0; --i) c.AddDisk(Numbered("D", i), 5, 10);
  WriteCatalog(rs, c);
  rs.ToMainMenu();
  rs->Type("5P");
  const std::string printed = rs->printed();
  const std::size_t feed = printed.find('\f');
  ASSERT_NE(feed, std::string::npos);
  EXPECT_EQ(printed.find('\f', feed + 1), std::string::npos);
  EXPECT_EQ(printed.substr(feed + 1),
            Heading(2) + "     " + PadRight("D54", 11) + " Fixed Disk    10K " + std::string(44, ' ') + "\r\n");
  // A printed line has 35 characters before the description, 44 for it and 2 for the line end, 81
  // in all, so this is the start of the last line before the form feed.
  EXPECT_EQ(printed.substr(feed - 81, 9), "     D53 ");
}

// A session whose printer is a file in a folder that exists only when the test makes it.
struct PrinterSession {
  // Starts a second session on the drives of rs, with another printer, and answers the
  // configuration question. The tests write the catalog through rs before they construct this.
  // With no printer given, output goes to lpt1.prn in a folder that does not exist yet, so
  // printing fails until TurnOn.
  explicit PrinterSession(ReadSession& rs, std::string printer = {})
      : folder(rs.HostDir('C').parent_path() / "printer") {
    // A copy, so the printer set here does not reach the drives that rs holds.
    DriveMap drives = rs.drives();
    drives.printer = printer.empty() ? (folder / "lpt1.prn").string() : printer;
    session = std::make_unique<HeadlessSession>(drives, [](Pc& pc) { return ReadProgram(pc).Run(); });
    session->RunToInput();
    session->Type("Y");
  }
  void TurnOn() { std::filesystem::create_directory(folder); }
  // Removes the printed file along with the folder, so read the output before calling this.
  void TurnOff() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  std::unique_ptr<HeadlessSession> session;
};

TEST(ExaminePrintedDiskList, APrinterThatFailsAsksToTurnItOnThenPrintsFromTheStart) {
  ReadSession rs;
  CatalogBuilder c;
  c.AddDisk("ONE", 5, 5);
  WriteCatalog(rs, c);
  PrinterSession ps(rs);
  HeadlessSession& s = *ps.session;
  s.Type("5P");
  EXPECT_EQ(s.Text(25, 24, 30), "TURN ON PRINTER AND PRESS \x11\xC4\xC4\xD9");
  // 0x80 is the blink bit of a text-mode attribute, here added to the normal colour.
  EXPECT_EQ(s.Attr(25, 24), Options().normal_attr() | 0x80);
  s.Type("x");  // a character: the key-only field takes none
  EXPECT_EQ(s.Text(25, 24, 25), "TURN ON PRINTER AND PRESS");

  ps.TurnOn();
  s.Type("\r");
  const std::string list = Heading(1) + "     ONE         Fixed Disk     5K " + std::string(44, ' ') + "\r\n";
  // The file holds one complete list and nothing before it: Enter repeats the whole printout.
  EXPECT_EQ(FileText(ps.folder / "lpt1.prn"), list);
  EXPECT_EQ(s.Text(25, 10, 20), " Select disk & press");

  ps.TurnOff();
  s.Type("P");
  EXPECT_EQ(s.Text(25, 24, 25), "TURN ON PRINTER AND PRESS");
  // Esc gives up printing and goes to the main menu, not back to the disk list.
  s.Type("\x1b");
  EXPECT_EQ(s.Text(19, 22, 30), "Press #, first letter or Fkey.");
}

// The free space of a modern disk is wider than its column: a blank stays before it.
TEST(ExaminePrintedDiskList, AWideFreeSpaceKeepsABlankBeforeIt) {
  ReadSession rs;
  CatalogBuilder c;
  // Eight digits do not fit the six-character column. With the blank kept in front, the number
  // takes nine, and the rest of the line moves right by three.
  c.AddDisk("BIG", 5, 84249664);
  WriteCatalog(rs, c);
  PrinterSession ps(rs);
  ps.TurnOn();
  ps.session->Type("5P");
  const std::string printed = FileText(ps.folder / "lpt1.prn");
  EXPECT_NE(printed.find("     BIG         Fixed Disk 84249664K "), std::string::npos) << printed;
}

// A print command that cannot run is named with its status; it is no printer to turn on.
TEST(ExaminePrintedDiskList, APrintCommandThatCannotRunIsNamedWithItsStatus) {
  // A printer setting that starts with a bar is a command. The message names its first word only,
  // without arguments, so "exit 3" is shown as "exit". 127 is the shell's status for a command it
  // cannot find.
  const struct {
    std::string command;
    std::string shown;
  } cases[] = {
      {"|ox5-no-such-command -o raw", "print command \"ox5-no-such-command\" ended with status 127 (not found)"},
      {"|exit 3", "print command \"exit\" ended with status 3"},
  };
  for (const auto& c : cases) {
    ReadSession rs;
    CatalogBuilder builder;
    builder.AddDisk("ONE", 5, 5);
    WriteCatalog(rs, builder);
    PrinterSession ps(rs, c.command);
    HeadlessSession& s = *ps.session;
    s.Type("5P");
    EXPECT_EQ(s.Text(12, Screen::CentredColumn(c.shown), static_cast<int>(c.shown.size())), c.shown) << s.Screen();
    EXPECT_EQ(s.Text(11, 30, 20), "Nothing was printed:");
    // Enter only dismisses the message: the main menu follows, with no second attempt to print.
    s.Type("\r");
    EXPECT_EQ(s.Text(19, 22, 30), "Press #, first letter or Fkey.") << c.command;
  }
}

}  // namespace
}  // namespace ox5
