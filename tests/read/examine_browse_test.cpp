// Examine catalog, below the disk list: the paths screen with its hidden record indexes read
// back from the cells, and the files screen with descriptions and Find on an edited name.
#include <gtest/gtest.h>

#include <cstdio>

#include "read/examine.h"
#include "tests/read/examine_fixture.h"

namespace ox5 {
namespace {

using fixture::WriteCatalog;

TEST(HiddenIndexValue, TheDigitsAfterTheLastBlank) {
  struct Case {
    const char* cells;
    int value;
  } cases[] = {{"   42", 42}, {"12345", 12345}, {"0  42", 42}, {"1   7", 7}, {"     ", 0}};
  for (const Case& c : cases) EXPECT_EQ(HiddenIndexValue(c.cells), c.value) << c.cells;
}

// GAMES, its SAVE, then a chain of directories L1\L2\...\L11 and a SAVE under another parent.
struct TreeCatalog {
  CatalogBuilder c;
  int deep = 0;  // the path record of level 11
  TreeCatalog() {
    const int disk = c.AddDisk("TREE", 5, 100);
    c.AddFile(c.AddPath(disk, "", 0, 300), "ROOT", "TXT", 300);
    c.AddFile(c.AddPath(disk, "GAMES", 1, 2048), "PACMAN", "COM", 2048);
    c.AddFile(c.AddPath(disk, "SAVE", 2), "GAMES", "SAV");
    for (int level = 1; level <= 11; ++level) {
      const int path = c.AddPath(disk, "L" + std::to_string(level), level);
      if (level == 11) {
        deep = path;
        c.AddFile(path, "DEEP", "DAT", 7);
      }
    }
  }
};

TEST(ExaminePaths, ListsTheRootAndEveryPathWithItsFullTextCountsAndHiddenIndex) {
  ReadSession rs;
  TreeCatalog t;
  WriteCatalog(rs, t.c);
  rs.ToMainMenu();
  rs->Type("5\r");
  EXPECT_EQ(rs->Text(1, 23, 27), "Subdirectories on Disk TREE");
  EXPECT_EQ(rs->Text(2, 1, 4), "Path");
  EXPECT_EQ(rs->Text(3, 1, 16), "Lvl    Path Name");
  EXPECT_EQ(rs->Text(3, 62, 18), "# Files      Bytes");
  EXPECT_EQ(rs->Attr(3, 62), Options().highlight_attr());
  EXPECT_EQ(rs->Text(25, 9, 64), " Select path to see files or PgDn for more paths or ESC to exit.");

  EXPECT_EQ(rs->Text(4, 1, 2), " 0");
  EXPECT_EQ(rs->Text(4, 8, 9), "\\root.dir");
  EXPECT_EQ(rs->Text(4, 64, 16), "    1        300");
  EXPECT_EQ(rs->Text(5, 1, 2), " 1");
  EXPECT_EQ(rs->Text(5, 8, 6), "\\GAMES");
  EXPECT_EQ(rs->Text(5, 64, 16), "    1       2048");
  EXPECT_EQ(rs->Text(6, 8, 12), "\\GAMES\\SAVE ");
  // Root, GAMES, SAVE, then L1 on row 7 ... L11 on row 17.
  EXPECT_EQ(rs->Text(16, 1, 3), " 10");
  EXPECT_EQ(rs->Text(17, 1, 3), " 11");
  EXPECT_EQ(rs->Text(17, 8, 40), "\\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9\\L10\\L11     ");

  // The record index stands in columns 3-7 in the background colour.
  const std::string index = std::to_string(t.deep);
  const int at = 8 - static_cast<int>(index.size());
  EXPECT_EQ(rs->Text(17, at, static_cast<int>(index.size())), index);
  EXPECT_EQ(rs->Attr(17, at), 0x00);
  EXPECT_EQ(rs->Attr(17, 2), Options().normal_attr());
}

TEST(ExaminePaths, ChoosingALineOpensTheFilesOfTheIndexReadBackFromTheScreen) {
  ReadSession rs;
  TreeCatalog t;
  WriteCatalog(rs, t.c);
  rs.ToMainMenu();
  rs->Type("5\r");
  EXPECT_EQ(rs->Attr(4, 8), Options().reverse_attr());
  for (int i = 0; i < 13; ++i) rs->Extended(key::kDown);  // row 17, below level 9
  rs->Type("\r");
  EXPECT_EQ(rs->Text(1, 8, 60),
            "Contents of TREE       \\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9\\L10\\L11" + std::string(2, ' '));
  EXPECT_EQ(rs->Text(4, 1, 12), "DEEP    .DAT");

  rs->Type("\x1bN");  // leaving the files of a disk with several paths: its paths again
  EXPECT_EQ(rs->Text(1, 23, 27), "Subdirectories on Disk TREE");
  rs->Extended(key::kDown);
  rs->Type("\r");
  EXPECT_EQ(rs->Text(1, 8, 29), "Contents of TREE       \\GAMES");
  rs->Type("\x1bN\x1b");  // Esc on the paths screen: the disk list
  EXPECT_EQ(rs->Text(1, 28, 25), "Names of Disks in Catalog");
}

// A level above 9 shows its last digit in column 3, beside a four-digit hidden index: only
// the hidden cells are the index.
TEST(ExaminePaths, ALevelAboveNineBesideAFourDigitIndexOpensThatPath) {
  ReadSession rs;
  CatalogBuilder c;
  const int disk = c.AddDisk("DEEP");
  const int root = c.AddPath(disk, "", 0);
  for (int i = 0; i < 1000; ++i) c.AddFile(root, "F" + std::to_string(i), "TXT");
  int deep = 0;
  for (int level = 1; level <= 11; ++level) deep = c.AddPath(disk, "L" + std::to_string(level), level);
  c.AddFile(deep, "BOTTOM", "DAT");
  ASSERT_GE(deep, 1000);
  WriteCatalog(rs, c);
  rs.ToMainMenu();
  rs->Type("5\r");
  ASSERT_EQ(rs->Text(15, 1, 3), " 11");
  for (int i = 0; i < 11; ++i) rs->Extended(key::kDown);  // row 15
  rs->Type("\r");
  EXPECT_EQ(rs->Text(1, 8, 60),
            "Contents of DEEP       \\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9\\L10\\L11" + std::string(2, ' '));
  EXPECT_EQ(rs->Text(4, 1, 12), "BOTTOM  .DAT");
}

// A path as long as the paths screen shows (cut at column 63) moves the files screen's title
// left so that it stays on row 1.
TEST(ExaminePaths, TheTitleOfALongPathStaysOnItsRow) {
  ReadSession rs;
  CatalogBuilder c;
  const int disk = c.AddDisk("LONGPATH");
  c.AddPath(disk, "", 0);
  int deep = 0;
  for (int level = 1; level <= 7; ++level)
    deep = c.AddPath(disk, std::string(8, static_cast<char>('A' + level - 1)), level);
  c.AddFile(deep, "BOTTOM", "DAT");
  WriteCatalog(rs, c);
  rs.ToMainMenu();
  rs->Type("5\r");
  for (int i = 0; i < 7; ++i) rs->Extended(key::kDown);
  rs->Type("\r");
  const std::string shown =
      "\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\G";  // as the paths screen cut it
  EXPECT_EQ(rs->Row(1), " Contents of LONGPATH   " + shown) << rs->Screen();
  EXPECT_EQ(rs->Row(2), std::string(80, ' '));
  EXPECT_EQ(rs->Text(4, 1, 12), "BOTTOM  .DAT");
}

TEST(ExaminePaths, MorePathsThanAPageFollowOnTheNextPageWithTheirFullText) {
  ReadSession rs;
  CatalogBuilder c;
  const int disk = c.AddDisk("MANY");
  c.AddPath(disk, "", 0);
  c.AddPath(disk, "TOP", 1);
  for (int i = 1; i <= 24; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "SUB%02d", i);
    c.AddFile(c.AddPath(disk, name, 2), name, "TXT");
  }
  WriteCatalog(rs, c);
  rs.ToMainMenu();
  rs->Type("5\r");
  EXPECT_EQ(rs->Text(23, 8, 10), "\\TOP\\SUB18");
  rs->Extended(key::kPgDn);
  rs->RunToInput();
  EXPECT_EQ(rs->Text(4, 8, 10), "\\TOP\\SUB19");
  EXPECT_EQ(rs->Text(9, 8, 10), "\\TOP\\SUB24");
  rs->Extended(key::kDown);
  rs->Type("\r");
  EXPECT_EQ(rs->Text(1, 8, 33), "Contents of MANY       \\TOP\\SUB20");
  EXPECT_EQ(rs->Text(4, 1, 12), "SUB20   .TXT");
  rs->Type("\x1bN");
  EXPECT_EQ(rs->Text(4, 8, 9), "\\root.dir") << "the paths screen starts again at page 1";
  rs->Extended(key::kPgDn);
  rs->Extended(key::kPgUp);
  rs->RunToInput();
  EXPECT_EQ(rs->Text(4, 8, 9), "\\root.dir");
  rs->Extended(key::kPgUp);  // no page before the first
  rs->RunToInput();
  EXPECT_EQ(rs->Text(4, 8, 9), "\\root.dir");
}

// One disk with a root path holding the given catalog's files.
struct FilesCatalog {
  CatalogBuilder c;
  int root = 0;
  FilesCatalog() : c() {
    const int disk = c.AddDisk("FILES", 5, 100);
    root = c.AddPath(disk, "", 0);
  }
};

TEST(ExamineFiles, ShowsEachFileInNameOrderWithSizeDateAndItsDescription) {
  ReadSession rs;
  FilesCatalog f;
  const int read_me = f.c.AddFile(f.root, "READ", "ME", 1500, fixture::kMarch85);
  const int zeta = f.c.AddFile(f.root, "ZETA", "", 12345678, fixture::kJune90);
  f.c.AddFile(f.root, "ALPHA", "BAS", 10);
  f.c.Describe(read_me, "DOCS", "How to start: a description long enough to run past column 80");
  const int freed = f.c.Describe(zeta, "GONE", "a freed record");
  f.c.description(freed).set_kind(kind::kFree);
  WriteCatalog(rs, f.c);
  rs.ToMainMenu();
  rs->Type("5\r");
  EXPECT_EQ(rs->Text(1, 8, 32), "Contents of FILES      \\root.dir");
  EXPECT_EQ(rs->Text(3, 1, 56), "Filename Ext     Bytes   Created   Category  Description");
  EXPECT_EQ(rs->Text(25, 6, 69), " Select a file to see all the disks it is on in catalog or press Esc.");
  EXPECT_EQ(rs->Text(4, 1, 34), "ALPHA   .BAS        10  01-01-80  ");
  const std::string described = "DOCS       How to start: a description long enough to run past column 80";
  EXPECT_EQ(rs->Row(5),
            "READ    .ME "
            "      1500"
            "  03-01-85  " +
                described.substr(0, 46));
  EXPECT_EQ(rs->Row(6),
            "ZETA    .   "
            "  12345678"
            "  06-15-90" +
                std::string(48, ' '));
  EXPECT_EQ(rs->Text(7, 1, 80), std::string(80, ' ')) << "a long description does not wrap";
  // The cursor field is the line editor on the first file's name.
  EXPECT_EQ(rs->Attr(4, 1), Options().reverse_attr());
  EXPECT_EQ(rs->cursor_row(), 4);
}

TEST(ExamineFiles, EnterOnAnEditedNameFindsTheEditedName) {
  ReadSession rs;
  FilesCatalog f;
  f.c.AddFile(f.root, "SHOWN", "TXT");
  f.c.AddFile(f.root, "OTHER", "TXT", 5);
  WriteCatalog(rs, f.c);
  rs.ToMainMenu();
  rs->Type("5\r");
  rs->Extended(key::kDown);  // SHOWN.TXT
  rs->Type("OTHER.TXT\r");
  EXPECT_EQ(rs->Text(1, 18, 24), "Location(s) of OTHER.TXT");
  EXPECT_EQ(rs->Text(3, 1, 12), "OTHER   .TXT");
  EXPECT_EQ(rs->Text(4, 1, 12), std::string(12, ' '));
  rs->Type("\r");
  EXPECT_EQ(rs->Text(1, 8, 32), "Contents of FILES      \\root.dir") << "the files again";
  EXPECT_EQ(rs->Text(4, 1, 12), "OTHER   .TXT");
  rs->Type("\r");  // Enter on the name as shown, trailing blanks and all
  EXPECT_EQ(rs->Text(3, 1, 12), "OTHER   .TXT");
}

TEST(ExamineFiles, EveryFileOfALongPathCanBeReachedPageByPage) {
  ReadSession rs;
  FilesCatalog f;
  for (int i = 5001; i >= 1; --i) {  // a folder of a camera card, in reverse order
    char name[8];
    std::snprintf(name, sizeof name, "F%04d", i);
    f.c.AddFile(f.root, name, "TXT");
  }
  WriteCatalog(rs, f.c);
  rs.ToMainMenu();
  rs->Type("5\r");
  EXPECT_EQ(rs->Text(4, 1, 12), "F0001   .TXT");
  EXPECT_EQ(rs->Text(23, 1, 12), "F0020   .TXT");
  for (int page = 0; page < 260; ++page) rs->Extended(key::kPgDn);
  rs->RunToInput();
  EXPECT_EQ(rs->Text(4, 1, 12), "F5001   .TXT");
  EXPECT_EQ(rs->Text(5, 1, 12), std::string(12, ' '));
  rs->Extended(key::kPgDn);  // nothing after the last page
  rs->Extended(key::kPgUp);
  rs->RunToInput();
  EXPECT_EQ(rs->Text(4, 1, 12), "F4981   .TXT");
  for (int row = 4; row < 23; ++row) rs->Extended(key::kDown);
  rs->Extended(key::kDown);  // Down on the last row: the next page
  rs->RunToInput();
  EXPECT_EQ(rs->Text(4, 1, 12), "F5001   .TXT");
}

TEST(ExamineFiles, DownOnTheLastRowOfTheLastPageLeavesTheList) {
  ReadSession rs;
  FilesCatalog f;
  f.c.AddFile(f.root, "ONLY", "TXT");
  WriteCatalog(rs, f.c);
  rs.ToMainMenu();
  rs->Type("5\r");
  for (int row = 4; row <= 23; ++row) rs->Extended(key::kDown);
  rs->RunToInput();
  EXPECT_EQ(rs->Text(25, 16, 45), "Print: directory Label, disk Insert or None: ");
}

TEST(ExamineFiles, APathWithoutFilesShowsTheMessage) {
  ReadSession rs;
  CatalogBuilder c;
  const int disk = c.AddDisk("EMPTY");
  c.AddPath(disk, "", 0);
  WriteCatalog(rs, c);
  rs.ToMainMenu();
  rs->Type("5\r");
  EXPECT_EQ(rs->Text(12, 30, 21), "No FILEs in directory");
  rs->Type("\r");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
}

}  // namespace
}  // namespace ox5
