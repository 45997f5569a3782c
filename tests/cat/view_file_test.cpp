// Alt-V: the drive choice, text files page by page and tokenized programs listed, on files of
// the mapped drives; afterwards the catalog is opened again and the entry comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/cat/cat_fixture.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;
constexpr std::uint8_t kAltV = 47;

void WriteHost(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

struct ViewedFile {
  const char* name;
  const char* ext;
  double size;
};

// Disk DOCS with one root directory holding the files in order (PgDn 2 is the first).
CatalogBuilder Catalog(std::initializer_list<ViewedFile> files) {
  CatalogBuilder b;
  b.Describe(0, "Header", "OX5-FILE.dta catalog header record.");
  const int root = b.AddPath(b.AddDisk("DOCS"), "", 0);
  for (const ViewedFile& f : files) b.AddFile(root, f.name, f.ext, f.size);
  return b;
}

// A tokenized program: the 255 mark, then each line as link, number and token bytes and a
// 0, then the end mark.
std::string Program(const std::vector<std::pair<int, std::string>>& lines) {
  std::string bytes = "\xFF";
  for (const auto& [number, tokens] : lines) {
    bytes += std::string("\x01\x01", 2);
    bytes += static_cast<char>(number & 0xFF);
    bytes += static_cast<char>(number >> 8);
    bytes += tokens;
    bytes += '\0';
  }
  return bytes + std::string(2, '\0');
}

TEST(ViewText, PagesWithFormFeedsTabsAndLongLinesThenTheEntryComesBack) {
  std::string text = "first\fline\r\n\tTabbed\r\n" + std::string(200, 'x') + "\r\nafter long\n";
  for (int i = 1; i <= 20; ++i) text += "line " + std::to_string(i) + "\r\n";
  CatSession cs(Catalog({{"LONG", "TXT", 0}}));
  auto& s = cs.session();
  WriteHost(cs.HostDir('C') / "LONG.TXT", text);
  Forward(s, 2);
  s.Extended(kAltV);
  s.RunToInput();
  EXPECT_TEXT(s, 1, 32, "C:\\LONG    .TXT");  // 40 less half of its 15 characters, rounded
  EXPECT_TEXT(s, 3, 1, "first line ");
  EXPECT_TEXT(s, 4, 1, "        Tabbed ");
  EXPECT_EQ(s.Text(5, 1, 80), std::string(79, 'x') + " ");  // cut at column 79
  EXPECT_TEXT(s, 8, 1, "after long");                       // the long line took three rows
  EXPECT_TEXT(s, 20, 1, "line 12 ");
  EXPECT_TEXT(s, 25, 23, "Press");
  EXPECT_NE(s.Row(25).find("to continue, Esc to end"), std::string::npos);
  EXPECT_TEXT(s, 23, 33, "              ");
  s.Type("\r");
  EXPECT_TEXT(s, 3, 1, "line 13");
  EXPECT_TEXT(s, 10, 1, "line 20");
  EXPECT_TEXT(s, 23, 33, "<End of File> ");
  s.Type("\r");
  EXPECT_TEXT(s, 12, 5, "Name");
  EXPECT_TEXT(s, 14, 1, "LONG    .TXT");
  EXPECT_EQ(s.cursor_row(), 16);
  // Esc ends on the first page.
  s.Extended(kAltV);
  s.Type("\x1b");
  EXPECT_TEXT(s, 14, 1, "LONG    .TXT");
}

TEST(ViewText, AnEmptyFileAndEveryByteValueAreShownSafely) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  CatSession cs(Catalog({{"EMPTY", "TXT", 0}, {"ALL", "BIN", 256}, {"MARK", "COM", 3}, {"TEXT", "BAS", 9}}));
  auto& s = cs.session();
  WriteHost(cs.HostDir('C') / "EMPTY.TXT", "");
  WriteHost(cs.HostDir('C') / "ALL.BIN", all);
  WriteHost(cs.HostDir('C') / "MARK.COM", "\xFF\x01\x02");
  WriteHost(cs.HostDir('C') / "TEXT.BAS", "10 PRINT\r\n");
  Forward(s, 2);
  s.Extended(kAltV);
  s.RunToInput();
  EXPECT_EQ(s.Text(3, 1, 80), std::string(80, ' '));
  EXPECT_TEXT(s, 23, 33, "<End of File> ");
  s.Type("\r");
  Forward(s, 1);
  s.Extended(kAltV);
  s.RunToInput();
  // Line 1 ends at the LF (byte 10), line 2 at the CR (byte 13); the rest is one line.
  EXPECT_EQ(s.Text(3, 1, 9), all.substr(0, 9));
  EXPECT_EQ(s.Text(4, 1, 2), "\v ");  // the form feed as a blank
  EXPECT_EQ(s.Text(5, 1, 79), all.substr(14, 79));
  EXPECT_TEXT(s, 23, 33, "<End of File> ");
  s.Type("\r");
  // A file starting with 255 that is no .BAS, and a .BAS saved as text: both are text.
  for (const char* first : {"\xFF", "10 PRINT"}) {
    Forward(s, 1);
    s.Extended(kAltV);
    s.RunToInput();
    EXPECT_TEXT(s, 3, 1, first);
    EXPECT_EQ(s.Row(2).find("Saved in binary"), std::string::npos);
    s.Type("\r");
  }
}

TEST(ViewFile, AFileNotOnTheDriveAsksForTheDriveWhichIsRememberedForItsDirectory) {
  CatSession cs(Catalog({{"ONE", "TXT", 0}, {"TWO", "TXT", 0}}));
  auto& s = cs.session();
  WriteHost(cs.HostDir('A') / "ONE.TXT", "one\r\n");
  WriteHost(cs.HostDir('A') / "TWO.TXT", "two\r\n");
  Forward(s, 2);
  s.Extended(kAltV);
  s.RunToInput();
  EXPECT_TEXT(s, 18, 23, "ONE     .TXT is not on drive C:");
  EXPECT_TEXT(s, 19, 15, "Check to see that you have loaded the correct disk.");
  EXPECT_TEXT(s, 12, 18, "Which drive contains the disk DOCS:? ");
  EXPECT_TEXT(s, 13, 28, "(Press Esc to abort.)");
  s.Type("b");  // not there either
  EXPECT_TEXT(s, 18, 23, "ONE     .TXT is not on drive B:");
  s.Type("a");
  EXPECT_TEXT(s, 3, 1, "one");
  s.Type("\r");
  Forward(s, 1);
  s.Extended(kAltV);  // the same directory: drive A without a question
  s.RunToInput();
  EXPECT_TEXT(s, 1, 32, "A:\\TWO     .TXT");
  s.Type("\r");
  EXPECT_TEXT(s, 14, 1, "TWO     .TXT");
  // Esc at the question gives up.
  fs::remove(cs.HostDir('A') / "TWO.TXT");
  s.Extended(kAltV);
  s.Type("\x1b");
  EXPECT_TEXT(s, 14, 1, "TWO     .TXT");
  EXPECT_TEXT(s, 12, 5, "Name");
}

// Without frames the notice clears the screen, and the question that follows it keeps the
// notice: nothing of the main screen is left behind either.
TEST(ViewFile, WithoutFramesTheNoticeAndTheQuestionStandOnACleanScreen) {
  Options options;
  options[opt::kFrameChar] = "0";
  CatSession cs(Catalog({{"ONE", "TXT", 0}}), {.options = options});
  auto& s = cs.session();
  Forward(s, 2);
  s.Extended(kAltV);
  s.RunToInput();
  EXPECT_TEXT(s, 18, 23, "ONE     .TXT is not on drive C:");
  EXPECT_TEXT(s, 19, 15, "Check to see that you have loaded the correct disk.");
  EXPECT_TEXT(s, 12, 18, "Which drive contains the disk DOCS:? ");
  EXPECT_TEXT(s, 13, 28, "(Press Esc to abort.)");
  for (int row : {1, 8, 10, 11, 14, 15, 16, 17, 20, 21, 22, 23, 24, 25}) {
    EXPECT_EQ(s.Row(row), std::string(80, ' ')) << "row " << row << "\n" << s.Screen();
  }
  s.Type("\x1b");
  EXPECT_TEXT(s, 14, 1, "ONE     .TXT");
}

TEST(ViewFile, ANameReachingOutOfItsDirectoryIsRefusedOnTheMainScreen) {
  CatSession cs(Catalog({{"..\\C\\TAR", "TXT", 4}}), {.expect_clean = false});
  auto& s = cs.session();
  WriteHost(cs.HostDir('C') / "TAR.TXT", "secret\r\n");
  Forward(s, 2);
  s.Extended(kAltV);
  s.RunToInput();
  EXPECT_NE(s.Row(24).find("BAD FILE NAME IN 620 "), std::string::npos) << s.Row(24);
  EXPECT_TEXT(s, 12, 5, "Name");
  EXPECT_EQ(s.Screen().find("secret"), std::string::npos);
  s.Type("\r");
  EXPECT_TEXT(s, 14, 1, "..\\C\\TAR.TXT");
}

TEST(ViewFile, ADiskOrPathIsNotAFile) {
  CatSession cs(Catalog({{"ONE", "TXT", 0}}));
  auto& s = cs.session();
  Forward(s, 1);
  s.Extended(kAltV);
  s.RunToInput();
  EXPECT_TEXT(s, 18, 35, "NOT A FILE");
  s.Type("\r");
  EXPECT_TEXT(s, 18, 35, "          ");
  EXPECT_TEXT(s, 14, 1, "DOCS");
}

TEST(ViewFile, TheCatalogDiskIsAskedForBackWhenItsFileIsGone) {
  CatSession cs(Catalog({{"ONE", "TXT", 0}}));
  auto& s = cs.session();
  WriteHost(cs.HostDir('C') / "ONE.TXT", "one\r\n");
  Forward(s, 2);
  s.Extended(kAltV);
  s.RunToInput();
  const fs::path dta = cs.HostDir('C') / "OX5-FILE.DTA";
  fs::rename(dta, cs.HostDir('A') / "AWAY");
  s.Type("\r");
  EXPECT_TEXT(s, 24, 18, "Put the OX5-FILE.DTA disk back in drive C");
  fs::rename(cs.HostDir('A') / "AWAY", dta);
  s.Type("\r");
  EXPECT_TEXT(s, 14, 1, "ONE     .TXT");
}

TEST(ListProgram, ATokenizedProgramIsListedPageByPage) {
  std::vector<std::pair<int, std::string>> lines = {
      {10, std::string("\x91 \"HI:\x81\"", 8)},   // PRINT "HI:<129>"
      {20, std::string("\x3A\x8F\xD9 note", 8)},  // ' note
      {30, std::string("\x89 \x0E\x40\x9C", 5)},  // GOTO 40000
  };
  for (int n = 40; n < 80; ++n) lines.push_back({n, std::string("\x12", 1)});
  const std::string program = Program(lines);
  CatSession cs(Catalog({{"PROG", "BAS", static_cast<double>(program.size())}}));
  auto& s = cs.session();
  WriteHost(cs.HostDir('C') / "PROG.BAS", program);
  Forward(s, 2);
  s.Extended(kAltV);
  s.RunToInput();
  EXPECT_TEXT(s, 1, 32, "C:\\PROG    .BAS");
  EXPECT_TEXT(s, 2, 31, "(Saved in binary)");
  EXPECT_TEXT(s, 4, 1, "10 PRINT \"HI:\x81\" ");
  EXPECT_TEXT(s, 5, 1, "20 ' note ");
  EXPECT_TEXT(s, 6, 1, "30 GOTO 40000 ");
  EXPECT_TEXT(s, 22, 1, "55 1 ");
  EXPECT_TEXT(s, 25, 21, "Press");
  s.Type("\r");
  EXPECT_TEXT(s, 4, 1, "56 1");
  s.Type("\r");
  EXPECT_TEXT(s, 8, 1, "79 1");
  EXPECT_TEXT(s, 25, 28, "End of file.  Press Esc.");
  s.Type("x");  // a field of width 0 takes no character
  EXPECT_TEXT(s, 25, 28, "End of file.  Press Esc.");
  s.Type("\x1b");
  EXPECT_TEXT(s, 14, 1, "PROG    .BAS");
}

TEST(ListProgram, ABadByteStopsWithItsMessageAndAKeyEndsTheListing) {
  const std::string bad = Program({{10, std::string("\x91\x05", 2)}});
  const std::string good = Program({{10, std::string("\x91", 1)}});
  CatSession cs(
      Catalog({{"BAD", "BAS", static_cast<double>(bad.size())}, {"GOOD", "BAS", static_cast<double>(good.size())}}));
  auto& s = cs.session();
  WriteHost(cs.HostDir('C') / "BAD.BAS", bad);
  WriteHost(cs.HostDir('C') / "GOOD.BAS", good);
  Forward(s, 2);
  s.Extended(kAltV);
  s.RunToInput();
  EXPECT_TEXT(s, 25, 17, "Error in file. Line =  9135. ASC = 5 Press Esc.");
  EXPECT_EQ(s.Row(4), std::string(80, ' '));  // the line it stopped in is not shown
  s.Type("\r");
  EXPECT_TEXT(s, 14, 1, "BAD     .BAS");
  Forward(s, 1);
  s.Extended(kAltV);
  s.Keys("z");  // pressed before the listing is drawn
  s.RunToInput();
  EXPECT_TEXT(s, 14, 1, "GOOD    .BAS");
  EXPECT_EQ(s.Row(25).find("End of file"), std::string::npos);
}

TEST(ListProgram, AProgramOf40000BytesIsListedAsItsFirst32000) {
  std::vector<std::pair<int, std::string>> lines;
  for (int n = 1; n <= 800; ++n) lines.push_back({n, std::string(45, 'A')});  // 50 bytes a line
  const std::string program = Program(lines);
  ASSERT_EQ(program.size(), 40003u);
  CatSession cs(Catalog({{"BIG", "BAS", 40000}}));
  auto& s = cs.session();
  WriteHost(cs.HostDir('C') / "BIG.BAS", program);
  Forward(s, 2);
  s.Extended(kAltV);
  s.RunToInput();
  std::string last;
  for (int pages = 0; s.Row(25).find("End of file") == std::string::npos && pages < 100; ++pages) {
    for (int row = 4; row <= 22; ++row) {
      if (s.Text(row, 1, 1) != " ") last = s.Text(row, 1, 4);
    }
    s.Type("\r");
  }
  for (int row = 4; row <= 22; ++row) {
    if (s.Text(row, 1, 1) != " ") last = s.Text(row, 1, 4);
  }
  // Bytes 2-32000 hold lines 1-639 and the start of line 640.
  EXPECT_EQ(last, "640 ");
  EXPECT_EQ(s.Text(4, 1, 1) == " " ? "" : "listed", "listed");
  s.Type("\x1b");
  EXPECT_TEXT(s, 14, 1, "BIG     .BAS");
}

}  // namespace
}  // namespace ox5
