// Find all occurrences: the list pages of every match, from the menu and from Examine.
#include <gtest/gtest.h>

#include "read/find.h"
#include "tests/read/examine_fixture.h"

namespace ox5 {
namespace {

using fixture::WriteCatalog;

// Disk ONE: the root with READ and READ.ME, GAMES with PACMAN.COM; disk TWO: READ.ME again.
CatalogBuilder TwoDisks() {
  CatalogBuilder c;
  const int one = c.AddDisk("ONE");
  // The third argument is the directory depth: 0 for the root, 1 for GAMES below it.
  const int root = c.AddPath(one, "", 0);
  c.AddFile(root, "READ", "ME", 1500, fixture::kMarch85);
  const int games = c.AddPath(one, "GAMES", 1);
  c.AddFile(games, "PACMAN", "COM", 40960, fixture::kJune90);
  // READ joins the root after GAMES has got its file, so its record follows PACMAN.COM. It also
  // has no date, which the list shows as 01/01/80.
  c.AddFile(root, "READ", "", 7);
  const int two = c.AddDisk("TWO");
  c.AddFile(c.AddPath(two, "DOCS.OLD", 1), "READ", "ME", 12);
  return c;
}

TEST(FindAllOccurrences, ListsEveryMatchInRecordOrderWithDiskSizeDateAndDirectory) {
  ReadSession rs;
  WriteCatalog(rs, TwoDisks());
  rs.ToMainMenu();
  rs->Type("6");
  EXPECT_EQ(rs->Text(12, 21, 24), "Name of file to locate: ");
  // The mask is typed in small letters and comes back in capitals in the title. Its * also accepts
  // an empty extension, so READ is found along with both READ.ME files.
  rs->Type("read.*\r");
  EXPECT_EQ(rs->Text(1, 18, 21), "Location(s) of READ.*");
  EXPECT_EQ(rs->Text(2, 1, 55), "File Name     Volume         Bytes  Created   Directory");
  EXPECT_EQ(rs->Attr(2, 1), Options().highlight_attr());
  EXPECT_EQ(rs->Text(3, 1, 59), "READ    .ME   ONE             1500  03/01/85  \\            ");
  EXPECT_EQ(rs->Text(4, 1, 59), "READ    .     ONE                7  01/01/80  \\            ");
  EXPECT_EQ(rs->Text(5, 1, 59), "READ    .ME   TWO               12  01/01/80  \\DOCS.OLD    ");
  // Three matches fill rows 3 to 5; a blank row 6 proves that PACMAN.COM was passed over.
  EXPECT_EQ(rs->Text(6, 1, 12), std::string(12, ' '));
  EXPECT_EQ(rs->Text(25, 29, 5), "press");
  rs->Type("\r");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
}

TEST(FindAllOccurrences, NoMatchSaysSoOnTheSearchingBox) {
  ReadSession rs;
  WriteCatalog(rs, TwoDisks());
  rs.ToMainMenu();
  rs->Type("6NOSUCH\r");
  EXPECT_EQ(rs->Text(14, 31, 17), "No matching files");
}

TEST(FindAllOccurrences, EscAtTheQuestionReturnsToTheMenu) {
  ReadSession rs;
  // No catalog is written here, since Esc leaves the question before a search starts.
  rs.ToMainMenu();
  rs->Type("6\x1b");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
}

TEST(FindAllOccurrences, TheTwentySecondMatchStartsASecondPageWithTheSameTitle) {
  ReadSession rs;
  CatalogBuilder c;
  const int root = c.AddPath(c.AddDisk("MANY"), "", 0);
  // Adding 100 gives every name the same length, F101 to F122, so the twelve-column comparisons
  // below fit each one.
  for (int i = 1; i <= 22; ++i) c.AddFile(root, "F" + std::to_string(100 + i), "DAT");
  WriteCatalog(rs, c);
  rs.ToMainMenu();
  rs->Type("6*.DAT\r");
  EXPECT_EQ(rs->Text(3, 1, 12), "F101    .DAT");
  // A page holds 21 matches, on rows 3 to 23: F101 is on row 3 and F121 on row 3 + 20 = 23. F122
  // has to wait for the next page.
  EXPECT_EQ(rs->Text(23, 1, 12), "F121    .DAT");
  EXPECT_EQ(rs->Text(24, 1, 12), std::string(12, ' '));
  rs->Type("\r");
  EXPECT_EQ(rs->Text(1, 18, 20), "Location(s) of *.DAT");
  EXPECT_EQ(rs->Text(3, 1, 12), "F122    .DAT");
  // A blank row 4 shows that the first page was cleared, as F102 stood there before.
  EXPECT_EQ(rs->Text(4, 1, 12), std::string(12, ' '));
  rs->Type("\r");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
}

TEST(FindAllOccurrences, EscAtAPageEndReturnsToTheMenu) {
  ReadSession rs;
  CatalogBuilder c;
  const int root = c.AddPath(c.AddDisk("MANY"), "", 0);
  for (int i = 1; i <= 30; ++i) c.AddFile(root, "F" + std::to_string(i), "DAT");
  WriteCatalog(rs, c);
  rs.ToMainMenu();
  // Thirty matches need a second page, so Esc is pressed with nine still to show and must bring
  // the menu instead of them.
  rs->Type("6*.*\r\x1b");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
}

}  // namespace
}  // namespace ox5
