// The printouts offered on leaving the files screen of Examine: the directory label in its two
// modes, with copies and the "<<more>>" row, and the disk insert, compared byte for byte.
#include <gtest/gtest.h>

#include <cstdio>

#include "read/printed_lists.h"
#include "tests/read/examine_fixture.h"

namespace ox5 {
namespace {

using fixture::WriteCatalog;

const std::string kInit = "\x1b@";  // option 52: CHR$(27)"@"
const std::string k17Cpi = "\x0f";  // option 7:  CHR$(15)
// The literal is split because a \x escape takes in every hex digit that follows: "\x1b0" in one
// piece would be read as a single character.
const std::string k8Lpi =
    "\x1b"
    "0";  // option 10: CHR$(27)"0"
const std::string kSuperscript =
    "\x1bS0\x1b"
    "3\x12";  // options 53 and 54

// Stores the codes as the CHR$ text a user would enter, while the k constants above hold the bytes
// expected at the printer, so a change to one needs the same change to the other. The last two
// options together make up kSuperscript.
void SetPrinterCodes(ReadSession& rs) {
  fixture::SetOptions(rs, {{opt::kPrinterInit, "CHR$(27)\"@\""},
                           {opt::kPrinter17Cpi, "CHR$(15)"},
                           {opt::kPrinter8Lpi, "CHR$(27)\"0\""},
                           {opt::kPrinterSuperscript, "CHR$(27)\"S0\""},
                           {opt::kPrinterSuperscriptSpacing, "CHR$(27)\"3\"CHR$(18)"}});
}

// DISK1 with a description and a root path holding the given files (in name order).
void WriteDisk(ReadSession& rs, const std::vector<std::string>& names, const std::string& described = {}) {
  CatalogBuilder c;
  const int disk = c.AddDisk("DISK1", 5, 360);
  c.Describe(disk, "", "Label disk");
  const int root = c.AddPath(disk, "", 0);
  for (const std::string& name : names) {
    // For a name without a dot, find gives npos, so the extension is empty and substr(0, npos)
    // below keeps the whole name, as for README.
    const std::size_t dot = name.find('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    const int file = c.AddFile(root, name.substr(0, dot), ext, 1500, fixture::kMarch85);
    // With the default empty argument no name matches, so no file gets a category or description.
    if (name == described) c.Describe(file, "DOCS", "Read me first");
  }
  WriteCatalog(rs, c);
}

std::string Line(const std::string& text) { return text + "\r\n"; }

// Keeps the padding after the last name too, since the printouts are compared with their trailing
// blanks: three names make 39 characters.
std::string Names(std::initializer_list<const char*> names) {
  std::string row;
  for (const char* n : names) row += PadRight(n, 13);
  return row;
}

const std::string kDiskLine = Line(
    "DISK1      "
    "   " +
    PadRight("Label disk", 49));
// The count of 3 is fixed in the text, so this suits only disks of three files.
const std::string kSummary =
    Line(std::string(64, '-')) + Line("FORMAT: Fixed Disk   NUMBER OF FILES: 3     FREE SPACE:  360 Kb");

TEST(LabelLayout, LinesPerLabelAndTheFirstLabelsCapacity) {
  struct Case {
    // The first two are the arguments, the last two the expected result. Five names go on a line,
    // so mode 2 holds 10 x 5 = 50; with 51 files one place is given up for "<<more>>" and 49 are
    // left.
    int mode, files, lines, capacity;
  } cases[] = {{1, 3, 15, 3}, {1, 75, 15, 75}, {1, 76, 15, 74}, {2, 50, 10, 50}, {2, 51, 10, 49}, {2, 60, 10, 49}};
  for (const Case& c : cases) {
    const LabelLayout layout = LabelLayoutFor(c.mode, c.files);
    EXPECT_EQ(layout.lines_per_label, c.lines) << c.mode << " " << c.files;
    EXPECT_EQ(layout.first_capacity, c.capacity) << c.mode << " " << c.files;
  }
}

TEST(DirectoryLabel, ThreeFilesInModeTwoFillTenLinesWithTheSummary) {
  ReadSession rs;
  SetPrinterCodes(rs);
  WriteDisk(rs, {"A.TXT", "B.COM", "README"});
  rs.ToMainMenu();
  // Item 5 and Enter open the first disk, Esc leaves its files and brings up the print question,
  // and L picks the label.
  rs->Type("5\r\x1bL");
  EXPECT_EQ(rs->Text(12, 22, 31), "1  Superscript, 12 LPI & 17 CPI");
  EXPECT_EQ(rs->Text(13, 22, 28), "2  8 Lines Per Inch & 17 CPI");
  EXPECT_EQ(rs->Text(15, 25, 30), "Prepare printer. Select 1 or 2");
  rs->Type("3");  // asked again
  EXPECT_EQ(rs->Text(15, 25, 30), "Prepare printer. Select 1 or 2");
  rs->Type("2");
  EXPECT_EQ(rs->Text(13, 30, 19), "Number of copies: 1");
  rs->Type("\r");
  // The disk line, one row of names and two summary rows make 4 lines, so 6 blank ones fill the
  // label to 10. The 8 lines per inch code and one more blank row then close the printout.
  EXPECT_EQ(rs->printed(), kInit + k17Cpi + k8Lpi + kDiskLine + Line(Names({"A.TXT", "B.COM", "README"})) + kSummary +
                               Line("") + Line("") + Line("") + Line("") + Line("") + Line("") + k8Lpi + Line(""));
  EXPECT_EQ(rs->Text(1, 28, 25), "Names of Disks in Catalog");
}

// No printer codes are set here, so the expected text holds rows alone.
TEST(DirectoryLabel, SixtyFilesInModeTwoPrintFortyNineNamesThenMore) {
  ReadSession rs;
  std::vector<std::string> names;
  for (int i = 1; i <= 60; ++i) {
    char name[8];
    // Two digits keep name order and number order the same, as WriteDisk expects.
    std::snprintf(name, sizeof name, "F%02d", i);
    names.push_back(name);
  }
  WriteDisk(rs, names);
  rs.ToMainMenu();
  rs->Type("5\r\x1bL2\r");
  std::string expected = Line(
      "DISK1      "
      "   " +
      PadRight("Label disk", 49));
  expected += Line(std::string(64, '='));  // 60 div 5 rows would not leave the label room
  for (int row = 0; row < 9; ++row) {
    std::string text;
    // Row 0 takes names[0] to names[4], and row 8 ends with names[44], which is F45.
    for (int k = 5 * row; k < 5 * row + 5; ++k) text += PadRight(names[k], 13);
    expected += Line(text);
  }
  // Four names follow the 45 above, which gives the 49 that LabelLayoutFor returns for mode 2 and
  // 60 files.
  expected += Line(Names({"F46", "F47", "F48", "F49"}) + "   <<more>>") + Line("");
  expected += Line(Names({"F50", "F51", "F52", "F53", "F54"}));
  expected += Line(Names({"F55", "F56", "F57", "F58", "F59"}));
  expected += Line(Names({"F60"}));
  expected += Line(std::string(64, '-')) + Line("FORMAT: Fixed Disk   NUMBER OF FILES: 60     FREE SPACE:  360 Kb");
  // Three rows of names and two of summary are already counted, so k starts at 5.
  for (int k = 5; k < 10; ++k) expected += Line("");
  expected += Line("");
  EXPECT_EQ(rs->printed(), expected);
}

TEST(DirectoryLabel, TwoCopiesStopAfterTheFirstUntilAKeyIsPressed) {
  ReadSession rs;
  SetPrinterCodes(rs);
  WriteDisk(rs, {"A.TXT", "B.COM", "README"});
  rs.ToMainMenu();
  rs->Type("5\r\x1bL1");
  rs->Type("2\r");
  std::string body =
      kInit + k17Cpi + k8Lpi + kDiskLine + kSuperscript + Line(Names({"A.TXT", "B.COM", "README"})) + kSummary;
  // Counting starts at 4 for the disk line, the row of names and the two summary rows, which
  // leaves 11 blank lines.
  for (int k = 4; k < 15; ++k) body += Line("");  // superscript labels are 15 lines
  EXPECT_EQ(rs->printed(), body);
  EXPECT_EQ(rs->Text(25, 29, 5), "press");
  rs->Type("\r");
  // The closing code and blank row of the first copy come only after the key. The second copy
  // repeats everything from kInit on and ends without another wait.
  EXPECT_EQ(rs->printed(), body + k8Lpi + Line("") + body + k8Lpi + Line(""));
}

TEST(DirectoryLabel, EscAtTheModeQuestionReturnsToTheMenu) {
  ReadSession rs;
  WriteDisk(rs, {"A.TXT"});
  rs.ToMainMenu();
  rs->Type("5\r\x1bL\x1b");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  EXPECT_EQ(rs->printed(), "");
}

std::string InsertHeading() {
  return Line("") + Line("Files for DISK1      ") + Line("") +
         Line("Filename Ext   --Size--     --Date--  Category   Description");
}

TEST(DiskInsert, WithEveryCodeEmptyItAsksForCompressedModeFirst) {
  ReadSession rs;
  WriteDisk(rs, {"A.TXT", "B.COM", "README"}, "B.COM");
  rs.ToMainMenu();
  rs->Type("5\r\x1bI");
  EXPECT_EQ(rs->Text(25, 18, 48), " Place printer in compressed mode and press \x11\xC4\xC4\xD9");
  EXPECT_EQ(rs->printed(), "");
  rs->Type("\r");
  std::string expected = InsertHeading();
  // A row with neither category nor description ends at the date, without padding.
  expected += Line("A       .TXT      1,500     03-01-85");
  expected += Line("B       .COM      1,500     03-01-85 DOCS       " + PadRight("Read me first", 49));
  // The dot is printed even without an extension, and three blanks stand in for it.
  expected += Line("README  .         1,500     03-01-85");
  // The three file rows count towards the length but the four heading rows do not, so 28 blank
  // rows follow.
  for (int k = 3; k <= 30; ++k) expected += Line("");  // five inches at 6 lines per inch
  EXPECT_EQ(rs->printed(), expected);
  EXPECT_EQ(rs->Text(1, 28, 25), "Names of Disks in Catalog");
}

TEST(DiskInsert, EscAtTheCompressedModeQuestionPrintsNothing) {
  ReadSession rs;
  WriteDisk(rs, {"A.TXT"});
  rs.ToMainMenu();
  rs->Type("5\r\x1bI\x1b");
  EXPECT_EQ(rs->printed(), "");
  // Esc here leads back to the disk names, whereas Esc at the label's mode question leads to the
  // main menu.
  EXPECT_EQ(rs->Text(1, 28, 25), "Names of Disks in Catalog");
}

TEST(DiskInsert, TheCompressedCodeAndEightLinesPerInchNeedNoQuestion) {
  ReadSession rs;
  SetPrinterCodes(rs);
  WriteDisk(rs, {"A.TXT"});
  rs.ToMainMenu();
  rs->Type("5\r\x1bI");
  // Although SetPrinterCodes also sets the init and superscript codes, the insert sends neither.
  std::string expected = k17Cpi + k8Lpi + InsertHeading() + Line("A       .TXT      1,500     03-01-85");
  for (int k = 1; k <= 40; ++k) expected += Line("");  // five inches at 8 lines per inch
  EXPECT_EQ(rs->printed(), expected);
}

TEST(PrintPrompt, OtherAnswersAskAgain) {
  ReadSession rs;
  WriteDisk(rs, {"A.TXT"});
  rs.ToMainMenu();
  // X is none of the offered letters, so the question stays until Esc leaves it.
  rs->Type("5\r\x1bX");
  EXPECT_EQ(rs->Text(25, 16, 45), "Print: directory Label, disk Insert or None: ");
  rs->Type("\x1b");
  EXPECT_EQ(rs->Text(1, 28, 25), "Names of Disks in Catalog");
}

}  // namespace
}  // namespace ox5
