// The host names of the catalog's files and directories where the user looks: row 24 of
// Examine's paths and files screens and of Find's pages. Every other cell of those screens is
// what it is without long names.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "catalog/long_names.h"
#include "tests/read/examine_fixture.h"

namespace ox5 {
namespace {

using fixture::WriteCatalog;

// Disk STICK: the root with DOC~ANKS.PDF and PLAIN.TXT; PHO~TO5S with IMG~ABCD.JPG and
// KEEP.TXT; PHO~TO5S\RAW with A.RAW. All but PLAIN.TXT, KEEP.TXT, RAW and A.RAW have host names.
struct StickCatalog {
  CatalogBuilder c;
  LongNames names;
  StickCatalog() {
    const int disk = c.AddDisk("STICK");
    const int root = c.AddPath(disk, "", 0);
    Name(c.AddFile(root, "DOC~ANKS", "PDF", 1000), "DOC~ANKSPDF", root, "Bank – März.pdf");
    c.AddFile(root, "PLAIN", "TXT", 10);
    const int photos = c.AddPath(disk, "PHO~TO5S", 1);
    Name(photos, "PHO~TO5S    ", disk, "Photos 2024", kind::kPath);
    c.AddFile(photos, "KEEP", "TXT", 5);
    Name(c.AddFile(photos, "IMG~ABCD", "JPG", 2000), "IMG~ABCDJPG", photos, "写真 1.jpg");
    c.AddFile(c.AddPath(disk, "RAW", 2), "A", "RAW", 3);
  }
  void Name(int index, std::string field, int parent, std::string host, char kind = kind::kFile) {
    names.Set(index, {kind, std::move(field), parent, std::move(host)});
  }
  void Write(ReadSession& rs, bool with_names) const {
    WriteCatalog(rs, c);
    if (with_names) std::ofstream(rs.HostDir('C') / "OX5-FILE.DTL") << FormatLongNames(names);
  }
};

// The characters the terminal draws over a row (the glyphs of its host text), "" for none.
std::u32string Drawn(ReadSession& rs, int row) {
  const HostTextOverlay* host = rs->pc().video.HostTextAt(row);
  std::u32string text;
  if (host) {
    for (const std::u32string& g : host->text.glyphs) text += g;
  }
  return text;
}

// Two runs of the same keys, on the catalog without and with its long names.
struct Pair {
  StickCatalog stick;
  ReadSession plain, named;
  Pair() {
    stick.Write(plain, false);
    stick.Write(named, true);
    plain.ToMainMenu();
    named.ToMainMenu();
  }
  void Type(std::string_view keys) {
    plain->Type(keys);
    named->Type(keys);
  }
  void Extended(std::uint8_t scan) {
    plain->Extended(scan);
    named->Extended(scan);
    plain->RunToInput();
    named->RunToInput();
  }
  // Every cell (text and attribute) but those of row 24 is the same in both runs, and row 24
  // is blank without long names.
  void ExpectOnlyRow24Differs() {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (row == 24) continue;
      EXPECT_EQ(named->Row(row), plain->Row(row)) << "row " << row << "\n" << named->Screen();
      for (int col = 1; col <= kScreenCols; ++col) {
        ASSERT_EQ(named->Attr(row, col), plain->Attr(row, col)) << "row " << row << " col " << col;
      }
    }
    EXPECT_EQ(plain->Row(24), std::string(80, ' '));
  }
};

TEST(LongNamesShown, ExaminePathsRowTwentyFourHasTheSelectedPathByItsHostNames) {
  Pair p;
  p.Type("5\r");  // STICK: its paths screen
  ASSERT_EQ(p.named->Text(1, 23, 28), "Subdirectories on Disk STICK");
  p.ExpectOnlyRow24Differs();
  EXPECT_EQ(p.named->Row(24), std::string(80, ' '));  // the root has no host name

  p.Extended(key::kDown);  // \PHO~TO5S
  p.ExpectOnlyRow24Differs();
  EXPECT_EQ(p.named->Text(24, 1, 24), "Long path: \\Photos 2024 ");
  EXPECT_EQ(p.named->Attr(24, 1), Options().highlight_attr());
  EXPECT_EQ(p.named->Attr(24, 12), Options().normal_attr());
  EXPECT_EQ(Drawn(p.named, 24), U"\\Photos 2024");

  p.Extended(key::kDown);  // \PHO~TO5S\RAW: its own 8.3 name under a named directory
  EXPECT_EQ(p.named->Text(24, 1, 28), "Long path: \\Photos 2024\\RAW ");
  p.Extended(key::kDown);  // below the last line: the selection stays on RAW
  EXPECT_EQ(p.named->Text(24, 1, 28), "Long path: \\Photos 2024\\RAW ");
}

TEST(LongNamesShown, ExamineFilesRowTwentyFourHasTheSelectedFileByItsHostName) {
  Pair p;
  p.Type("5\r");
  p.Extended(key::kDown);
  p.Type("\r");  // the files of \PHO~TO5S: IMG~ABCD.JPG, KEEP.TXT
  ASSERT_EQ(p.named->Text(4, 1, 12), "IMG~ABCD.JPG");
  p.ExpectOnlyRow24Differs();
  // The cells hold the code page's form; the terminal draws the characters themselves.
  EXPECT_EQ(p.named->Row(24), "Long name: ???? 1.jpg" + std::string(59, ' '));
  EXPECT_EQ(Drawn(p.named, 24), U"写真 1.jpg");

  p.Extended(key::kDown);  // KEEP.TXT has none
  p.ExpectOnlyRow24Differs();
  EXPECT_EQ(p.named->Row(24), std::string(80, ' '));
  EXPECT_EQ(Drawn(p.named, 24), U"");
  p.Extended(key::kDown);  // below the last file
  EXPECT_EQ(p.named->Row(24), std::string(80, ' '));
  p.Extended(key::kUp);
  p.Extended(key::kUp);
  EXPECT_EQ(p.named->Text(24, 12, 10), "???? 1.jpg");
}

TEST(LongNamesShown, FindRowTwentyFourPairsEachNamedMatchOfThePageWithItsHostName) {
  Pair p;
  p.Type("6*.*\r");
  ASSERT_EQ(p.named->Text(1, 18, 18), "Location(s) of *.*");
  p.ExpectOnlyRow24Differs();
  const std::string expected = "Long names: DOC~ANKS.PDF = Bank ? M\x84rz.pdf | IMG~ABCD.JPG = ???? 1.jpg";
  EXPECT_EQ(p.named->Row(24), expected + std::string(80 - expected.size(), ' '));
  EXPECT_EQ(Drawn(p.named, 24), U"DOC~ANKS.PDF = Bank – März.pdf | IMG~ABCD.JPG = 写真 1.jpg");

  p.plain.End();
  p.named->Type("\r");  // the end of the list: back to the menu
  EXPECT_EQ(p.named->Text(19, 22, 30), "Press #, first letter or Fkey.");
}

TEST(LongNamesShown, FindCutsTheRowAtColumnSeventyNineAndNamesEachPageAnew) {
  ReadSession rs;
  CatalogBuilder c;
  LongNames names;
  const int root = c.AddPath(c.AddDisk("MANY"), "", 0);
  for (int i = 1; i <= 22; ++i) {
    const int file = c.AddFile(root, "F" + std::to_string(100 + i), "DAT");
    if (i == 1 || i == 22) {
      names.Set(file, {kind::kFile, PadRight("F" + std::to_string(100 + i), 8) + "DAT", root,
                       "File number " + std::to_string(i) + " with a name far longer than the row has room for.dat"});
    }
  }
  WriteCatalog(rs, c);
  std::ofstream(rs.HostDir('C') / "OX5-FILE.DTL") << FormatLongNames(names);
  rs.ToMainMenu();
  rs->Type("6*.DAT\r");
  const std::string cut = "Long names: F101.DAT = File number 1 with a name far longer than the row has ro";
  ASSERT_EQ(cut.size(), 79u);
  EXPECT_EQ(rs->Row(24), cut + " ");
  rs->Type("\r");  // page 2: F122 alone
  EXPECT_EQ(rs->Text(3, 1, 12), "F122    .DAT");
  EXPECT_EQ(rs->Text(24, 1, 35), "Long names: F122.DAT = File number ");
}

TEST(LongNamesShown, TheExitScreenAddsTheLongNameFileOnARowOfItsOwn) {
  for (const bool with_names : {false, true}) {
    ReadSession rs;
    StickCatalog().Write(rs, with_names);
    rs.ToMainMenu();
    rs->Type("q");
    ASSERT_TRUE(rs->finished());
    EXPECT_EQ(rs->Text(12, 25, 31), "Remember to back up your files:");
    EXPECT_EQ(rs->Row(13), PadRight(std::string(25, ' ') + "OX5-FILE.DTA and OX5-FILE.DT2", 80));
    EXPECT_EQ(rs->Row(14),
              with_names ? PadRight(std::string(25, ' ') + "OX5-FILE.DTL (the long names)", 80) : std::string(80, ' '));
    EXPECT_EQ(rs->Row(15), std::string(80, ' '));
    EXPECT_EQ(rs->cursor_row(), with_names ? 16 : 15);  // after an empty line
  }
}

}  // namespace
}  // namespace ox5
