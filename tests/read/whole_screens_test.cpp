// OX5-READ's screens a user sees most, each compared cell by cell with its reference in
// tests/screens/read/.
#include <gtest/gtest.h>

#include <functional>

#include "tests/read/examine_fixture.h"
#include "tests/support/screen_reference.h"

namespace ox5 {
namespace {

// Two disks: GAMES with a described file in its root and a GAMES path, WORK with one file.
CatalogBuilder Catalog() {
  CatalogBuilder c;
  // Index 0 is the catalog's header record, so this description belongs to the catalog itself and
  // not to a disk or file.
  c.Describe(0, "Header", "OX5-FILE.dta catalog header record.");
  const int games = c.AddDisk("GAMES", 5, 360);
  // An empty name at level 0 is the root. The last argument equals the sizes of the path's own
  // files, here 1200 + 100 = 1300, so change it together with them.
  const int root = c.AddPath(games, "", 0, 1300);
  // AddFile returns the new record's index, which Describe needs to attach the text to that file.
  c.Describe(c.AddFile(root, "PACMAN", "COM", 1200, fixture::kMarch85), "Games", "Eat the dots");
  c.AddFile(root, "README", "TXT", 100, fixture::kJune90);
  c.AddFile(c.AddPath(games, "SAVE", 1, 20), "S1", "SAV", 20, fixture::kJune90);
  const int work = c.AddDisk("WORK", 2, 720);
  c.AddFile(c.AddPath(work, "", 0, 10), "A", "TXT", 10, fixture::kJune90);
  return c;
}

struct ScreenCase {
  const char* name;
  const char* title;
  // Each function gets a session whose program has not started yet, so it must begin with Start or
  // ToMainMenu.
  std::function<void(ReadSession&)> steps;  // from the program's start to the screen
};

TEST(ReadWholeScreens, EachScreenEqualsItsReference) {
  const ScreenCase cases[] = {
      {"read/configuration", "OX5-READ: the configuration screen at its start", [](ReadSession& rs) { rs.Start(); }},
      {"read/main_menu", "OX5-READ: the main menu", [](ReadSession& rs) { rs.ToMainMenu(); }},
      {"read/read_disk", "OX5-READ: Read a disk, the drive question",
       [](ReadSession& rs) {
         rs.ToMainMenu();
         rs->Type("1");
       }},
      {"read/examine_disks", "OX5-READ: Examine catalog, the disk list",
       [](ReadSession& rs) {
         rs.ToMainMenu();
         rs->Type("5");
       }},
      {"read/examine_paths", "OX5-READ: Examine catalog, the paths of disk GAMES",
       [](ReadSession& rs) {
         rs.ToMainMenu();
         // "5" opens the disk list without Enter; the "\r" then takes the entry the list opens on,
         // GAMES.
         rs->Type("5\r");
       }},
      {"read/examine_files", "OX5-READ: Examine catalog, the files of the root of GAMES",
       [](ReadSession& rs) {
         rs.ToMainMenu();
         // The second "\r" takes the first path of GAMES, its root, which holds PACMAN.COM and
         // README.TXT.
         rs->Type("5\r\r");
       }},
      {"read/find", "OX5-READ: Find all occurrences, the file name question",
       [](ReadSession& rs) {
         rs.ToMainMenu();
         rs->Type("6");
       }},
      {"read/options", "OX5-READ: Modify program options, the first page",
       [](ReadSession& rs) {
         rs.ToMainMenu();
         rs->Type("9");
       }},
      {"read/exit", "OX5-READ: the exit screen after Q",
       [](ReadSession& rs) {
         rs.ToMainMenu();
         rs->Type("Q");
       }},
  };
  for (const ScreenCase& c : cases) {
    // A new session for each case keeps keys typed for one screen from affecting the next.
    ReadSession rs;
    // The catalog must be written before the steps run, because they start the program that reads
    // it.
    fixture::WriteCatalog(rs, Catalog());
    c.steps(rs);
    EXPECT_TRUE(MatchesScreen(rs.session(), c.name, c.title)) << c.name;
  }
}

}  // namespace
}  // namespace ox5
