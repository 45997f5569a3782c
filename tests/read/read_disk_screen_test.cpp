// Reading a disk or directory tree into the catalog (main menu item 1), run headless on
// fixture trees mapped as drive A:. Each test reads back the closed catalog: the format check
// finds nothing, and its tree is the one the fixture says.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <ctime>
#include <fstream>
#include <regex>
#include <string>

#include "catalog/catalog_check.h"
#include "catalog/catalog_store.h"
#include "read/directory_table.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_files.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

class ReadDiskTest : public ::testing::Test {
 protected:
  // A file on drive A: with its contents' length as size, modified at noon of the date.
  void File(const std::string& relative, const std::string& contents, int year = 1990, int month = 6, int day = 15) {
    const fs::path path = rs_.HostDir('A') / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    Modified(path, year, month, day);
  }
  static void Modified(const fs::path& path, int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
  }
  // Directories listed with a fixed date too (their times moved as files were made).
  void DateDirectories() {
    for (const auto& entry : fs::recursive_directory_iterator(rs_.HostDir('A'))) {
      if (entry.is_directory() && !entry.is_symlink()) Modified(entry.path(), 1990, 6, 15);
    }
  }
  void Remove(const std::string& relative) { fs::remove_all(rs_.HostDir('A') / relative); }

  void Label(const std::string& label) {
    Dos dos(rs_.drives());
    LabelBuffer buffer;
    buffer.fill(' ');
    buffer[0] = 'A';
    buffer[1] = ':';
    std::copy(label.begin(), label.end(), buffer.begin() + 2);
    ASSERT_EQ(dos.VolumeLabel(buffer), 0);
  }

  // The main menu, then item 1: the drive question waits.
  void StartReading() {
    DateDirectories();
    rs_.ToMainMenu();
    rs_->Type("1");
    ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  }
  bool AtDriveQuestion() { return rs_->Text(12, 8, 17) == "Enter drive:\\path"; }
  bool AtPausePrompt() { return rs_->Text(25, 17, 45).find("to quit asking.") != std::string::npos; }
  // Reads MYDISK from A:\ with its subdirectories, up to the first full page of a listing.
  void ReadToFirstPause() {
    Label("MYDISK");
    StartReading();
    rs_->Type("A:\r");
    rs_->Type("\r");
    rs_->Type("Y");
    ASSERT_TRUE(AtPausePrompt()) << rs_->Screen();
  }

  // Reads MYDISK from A:\ as a new disk with its subdirectories, back at the drive question.
  void ReadMyDiskWhole() {
    Label("MYDISK");
    StartReading();
    rs_->Type("A:\\\r");
    rs_->Type("\r");
    rs_->Type("Y");
    ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  }

  // Reads a new disk from the drive question: no label, the name typed, the label left alone,
  // every subdirectory read.
  void ReadNewDisk(const std::string& drive, const std::string& name) {
    rs_->Type(drive + "\r");
    rs_->Type(name + "\r");
    ASSERT_EQ(rs_->Text(25, 18, 44), "Do you want to change the disk label (y/N)? ") << rs_->Screen();
    rs_->Type("N");
    ASSERT_EQ(rs_->Text(25, 16, 40), "Done.  Add sub-directories in this path?") << rs_->Screen();
    rs_->Type("Y");
    ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  }

  // Esc to the menu, "Q": the catalog is closed. Its check must be clean; returns its tree with
  // the disks' free space (the host's) left out.
  std::string TreeAfterQuit() {
    if (AtDriveQuestion()) rs_->Type("\x1b");
    rs_->Type("Q");
    EXPECT_TRUE(rs_->finished()) << rs_->Screen();
    const CatalogBytes bytes = ReadBackChecked(rs_.drives());
    return std::regex_replace(RenderTree(bytes), std::regex("free_kb [0-9]+"), "free_kb *");
  }

  ReadSession rs_;
};

std::string FileLine(const std::string& name, int size, const std::string& date = "06/15/90",
                     const std::string& long_name = "") {
  return "    FILE \"" + name + "\" size " + std::to_string(size) + " date " + date +
         " attr ---A category \"\" description \"\"" + (long_name.empty() ? "" : " long_name \"" + long_name + "\"") +
         "\n";
}

// Esc at the label question leaves the read of that disk: nothing merged, the label as it was.
TEST_F(ReadDiskTest, EscAtTheLabelQuestionAbandonsTheDisk) {
  File("README.TXT", "hello");
  StartReading();
  rs_->Type("A:\rMYDISK\r");
  ASSERT_EQ(rs_->Text(25, 18, 44), "Do you want to change the disk label (y/N)? ");
  rs_->Type("\x1b");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  EXPECT_EQ(TreeAfterQuit(), "CATALOG disks 0 paths 0 files 0\n");
  EXPECT_FALSE(fs::exists(rs_.HostDir('A') / ".ox5-label"));
}

TEST_F(ReadDiskTest, NewDiskListsEveryEntryAndReadsTheWholeTree) {
  File("README.TXT", "hello", 1985, 3, 1);
  File("Makefile", "all:");
  File("a long name.text", "x");
  File("GAMES/PACMAN.COM", "MZ");
  File("GAMES/SAVE/game1.sav", "s");
  StartReading();

  rs_->Type("A:\r");  // "A:" is the whole volume of A:
  EXPECT_EQ(rs_->Text(1, 1, 36), "Reading Disk:              Path: \\  ");
  EXPECT_EQ(rs_->Row(3).substr(0, 37), "ALO~H8F8.TEX   06/15/90          1   ");
  EXPECT_EQ(rs_->Row(4).substr(0, 37), "GAMES          06/15/90          0 -S");
  EXPECT_EQ(rs_->Row(5).substr(0, 37), "MAKEFILE       06/15/90          4   ");
  EXPECT_EQ(rs_->Row(6).substr(0, 37), "README.TXT     03/01/85          5   ");
  EXPECT_EQ(rs_->Text(7, 1, 80), std::string(80, ' '));
  EXPECT_EQ(rs_->Text(23, 25, 22), " Free space on drive C");
  EXPECT_EQ(rs_->Text(25, 11, 10), "Press \x11\xC4\xC4\xD9");

  rs_->Type("\r");  // the name of a disk without a label must be typed
  EXPECT_EQ(rs_->Text(1, 15, 11), std::string(11, ' '));
  rs_->Type("MYDISK\r");
  ASSERT_EQ(rs_->Text(25, 18, 44), "Do you want to change the disk label (y/N)? ");
  rs_->Type("Y");  // the name becomes the label
  rs_->Type("Y");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  {
    Dos dos(rs_.drives());
    LabelBuffer buffer;
    buffer.fill(' ');
    buffer[0] = 'A';
    buffer[1] = ':';
    ASSERT_EQ(dos.VolumeLabel(buffer), 0);
    EXPECT_EQ(std::string(buffer.begin() + 21, buffer.begin() + 32), "MYDISK     ");
  }

  EXPECT_EQ(TreeAfterQuit(),
            "CATALOG disks 1 paths 3 files 5\n"
            "DISK \"MYDISK\" type \"Fixed Disk\" free_kb *\n"
            "  PATH \"\\\" files 3 bytes 10\n" +
                FileLine("ALO~H8F8.TEX", 1, "06/15/90", "a long name.text") +
                FileLine("MAKEFILE", 4, "06/15/90", "Makefile") + FileLine("README.TXT", 5, "03/01/85") +
                "  PATH \"\\GAMES\" files 1 bytes 2\n" + FileLine("PACMAN.COM", 2) +
                "  PATH \"\\GAMES\\SAVE\" files 1 bytes 1\n" + FileLine("GAME1.SAV", 1, "06/15/90", "game1.sav"));
}

TEST_F(ReadDiskTest, ADiskWithoutSubdirectoriesIsNotAskedAboutThem) {
  File("ONE.TXT", "1");
  Label("FLOPPY");
  StartReading();
  rs_->Key(key::FunctionKey(1));  // F1 types "A:\" and Enter
  rs_->RunToInput();
  EXPECT_EQ(rs_->Text(1, 1, 25), "Reading Disk: FLOPPY     ");
  EXPECT_EQ(rs_->Text(3, 1, 12), "FLOPPY      ");  // the label entry is listed, not catalogued
  EXPECT_EQ(rs_->Text(3, 36, 2), "-V");
  rs_->Type("\r");  // the label is the name: no label question, and one path: no walk
  EXPECT_TRUE(AtDriveQuestion()) << rs_->Screen();
  EXPECT_EQ(TreeAfterQuit(),
            "CATALOG disks 1 paths 1 files 1\n"
            "DISK \"FLOPPY\" type \"Fixed Disk\" free_kb *\n"
            "  PATH \"\\\" files 1 bytes 1\n" +
                FileLine("ONE.TXT", 1));
}

TEST_F(ReadDiskTest, UpdateMarksSameChangedDeletedAndNewAndRemovesVanishedDirectories) {
  File("KEEP.DAT", "abc");
  File("LICENSE", "free");  // no extension: matched by its name text without a dot
  File("MAKEFILE", "all:");
  File("README.TXT", "hello");
  File("GAMES/PACMAN.COM", "MZ");
  File("GAMES/SAVE/G1.SAV", "s");
  File("GAMES/SAVE/DEEP/D1.SAV", "d");
  File("UTIL/ED.EXE", "e");
  ReadMyDiskWhole();

  File("README.TXT", "changed");
  Remove("MAKEFILE");
  File("NEW.DAT", "new!");
  Remove("GAMES/SAVE");  // with its subdirectory DEEP
  Remove("UTIL/ED.EXE");
  File("UTIL/NEWTOOL.EXE", "tool");  // after the removed subtree: the walk must reach it
  DateDirectories();

  rs_->Type("A:\\\r");
  rs_->Type("\r");
  EXPECT_EQ(rs_->Text(24, 20, 41), "That disk name is already in the catalog.");
  EXPECT_EQ(rs_->Attr(24, 20), 0x70);  // reverse
  rs_->Type("U");
  // The root merged; the pause flag is still on, so the prompt waits after the existing files.
  ASSERT_TRUE(AtPausePrompt()) << rs_->Screen();
  EXPECT_EQ(rs_->Text(1, 1, 35), "Updating Disk: MYDISK       Path: \\");
  EXPECT_EQ(rs_->Row(3).substr(0, 28), "GAMES        - path replaced");
  EXPECT_EQ(rs_->Row(4).substr(0, 28), "UTIL         - path replaced");
  EXPECT_EQ(rs_->Row(5).substr(0, 39), "KEEP.DAT       06/15/90          3 same");
  EXPECT_EQ(rs_->Row(6).substr(0, 39), "LICENSE        06/15/90          4 same");
  EXPECT_EQ(rs_->Row(7).substr(0, 39), "MAKEFILE       06/15/90          4 dltd");
  EXPECT_EQ(rs_->Row(8).substr(0, 39), "README.TXT     06/15/90          7 chng");
  rs_->Type("Q");  // no more pauses
  EXPECT_EQ(rs_->Row(9).substr(0, 39), "NEW.DAT        06/15/90          4 *new");
  ASSERT_EQ(rs_->Text(25, 16, 40), "Done.  Add sub-directories in this path?") << rs_->Screen();
  rs_->Type("Y");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();

  // New files follow the path's first file record; the gone directories left with their files.
  EXPECT_EQ(TreeAfterQuit(),
            "CATALOG disks 1 paths 3 files 6\n"
            "DISK \"MYDISK\" type \"Fixed Disk\" free_kb *\n"
            "  PATH \"\\\" files 4 bytes 18\n" +
                FileLine("KEEP.DAT", 3) + FileLine("NEW.DAT", 4) + FileLine("LICENSE", 4) + FileLine("README.TXT", 7) +
                "  PATH \"\\GAMES\" files 1 bytes 2\n" + FileLine("PACMAN.COM", 2) +
                "  PATH \"\\UTIL\" files 1 bytes 4\n" + FileLine("NEWTOOL.EXE", 4));
}

TEST_F(ReadDiskTest, AnUpdateFindsEveryDirectoryWhereverAnEarlierUpdateAddedIt) {
  File("B/B.TXT", "b");
  File("D/D.TXT", "d");
  ReadMyDiskWhole();
  // Before, between and after the known ones: an update adds them at the end of the root's
  // subtree, so that the next one finds the root's paths out of their order.
  File("A/A.TXT", "a");
  File("C/C.TXT", "c");
  File("E/E.TXT", "e");
  DateDirectories();
  for (const char* marks : {"+=+=+", "====="}) {
    SCOPED_TRACE(marks);
    rs_->Type("A:\\\r");
    rs_->Type("\r");
    rs_->Type("U");
    if (AtPausePrompt()) rs_->Type("Q");
    ASSERT_EQ(rs_->Text(25, 16, 40), "Done.  Add sub-directories in this path?") << rs_->Screen();
    for (int k = 0; k < 5; ++k) {
      const std::string name(1, static_cast<char>('A' + k));
      EXPECT_EQ(rs_->Row(3 + k).substr(0, 28),
                name + (marks[k] == '+' ? "            - path added   " : "            - path replaced"));
    }
    rs_->Type("Y");
    ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  }
  EXPECT_EQ(TreeAfterQuit(),
            "CATALOG disks 1 paths 6 files 5\n"
            "DISK \"MYDISK\" type \"Fixed Disk\" free_kb *\n"
            "  PATH \"\\\" files 0 bytes 0\n"
            "  PATH \"\\B\" files 1 bytes 1\n" +
                FileLine("B.TXT", 1) + "  PATH \"\\D\" files 1 bytes 1\n" + FileLine("D.TXT", 1) +
                "  PATH \"\\A\" files 1 bytes 1\n" + FileLine("A.TXT", 1) + "  PATH \"\\C\" files 1 bytes 1\n" +
                FileLine("C.TXT", 1) + "  PATH \"\\E\" files 1 bytes 1\n" + FileLine("E.TXT", 1));
}

TEST_F(ReadDiskTest, APathOfAKnownDiskAddsDirectoriesAndDeletesNothing) {
  File("ROOT.TXT", "r");
  File("GAMES/PACMAN.COM", "MZ");
  File("GAMES/SAVE/G1.SAV", "s");
  File("OTHER/O.TXT", "o");
  Label("MYDISK");
  StartReading();
  rs_->Type("A:\r");
  rs_->Type("\r");
  rs_->Type("Y");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();

  Remove("GAMES/PACMAN.COM");
  File("GAMES/PAC2.COM", "new");
  File("GAMES/NEWDIR/N.TXT", "nn");
  Remove("OTHER");  // outside the path read: stays as it is
  DateDirectories();

  rs_->Type("A:\\GAMES\r");
  EXPECT_EQ(rs_->Text(1, 1, 40), "Reading Disk: MYDISK       Path: \\GAMES ");
  rs_->Type("\r");  // a known disk read by path: merged without the update question
  ASSERT_EQ(rs_->Text(25, 16, 40), "Done.  Add sub-directories in this path?") << rs_->Screen();
  rs_->Type("Y");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();

  // PACMAN.COM is kept and counted; NEWDIR goes at the end of the subtree of GAMES.
  EXPECT_EQ(TreeAfterQuit(),
            "CATALOG disks 1 paths 5 files 6\n"
            "DISK \"MYDISK\" type \"Fixed Disk\" free_kb *\n"
            "  PATH \"\\\" files 1 bytes 1\n" +
                FileLine("ROOT.TXT", 1) + "  PATH \"\\GAMES\" files 2 bytes 3\n" + FileLine("PACMAN.COM", 2) +
                FileLine("PAC2.COM", 3) + "  PATH \"\\GAMES\\SAVE\" files 1 bytes 1\n" + FileLine("G1.SAV", 1) +
                "  PATH \"\\GAMES\\NEWDIR\" files 1 bytes 2\n" + FileLine("N.TXT", 2) +
                "  PATH \"\\OTHER\" files 1 bytes 1\n" + FileLine("O.TXT", 1));
}

TEST_F(ReadDiskTest, ListingPagesPauseUntilQ) {
  for (int i = 1; i <= 45; ++i) File("BIG/F" + std::to_string(100 + i) + ".TXT", "x");
  for (int i = 1; i <= 45; ++i) File("BIG2/G" + std::to_string(100 + i) + ".TXT", "y");
  // BIG: "." and ".." and 40 files... the page is full after 40 entries and more follow.
  ReadToFirstPause();
  EXPECT_EQ(rs_->Text(1, 1, 37), "Reading Disk: MYDISK       Path: \\BIG");
  EXPECT_EQ(rs_->Text(3, 1, 12), ".           ");
  EXPECT_EQ(rs_->Text(22, 1, 12), "F118.TXT    ");
  EXPECT_EQ(rs_->Text(3, 41, 12), "F119.TXT    ");
  EXPECT_EQ(rs_->Text(22, 41, 12), "F138.TXT    ");
  rs_->Type("\r");  // the pause stays on: BIG2 stops at its first page too
  ASSERT_TRUE(AtPausePrompt()) << rs_->Screen();
  EXPECT_EQ(rs_->Text(1, 34, 5), "\\BIG2");
  rs_->Type("Q");
  EXPECT_TRUE(AtDriveQuestion()) << rs_->Screen();
}

// A deep path is cut at column 80 in the heading instead of running on into the table.
TEST_F(ReadDiskTest, TheHeadingOfADeepPathStaysOnItsRow) {
  std::string deep;
  for (char c = 'A'; c <= 'G'; ++c) deep += "/" + std::string(8, c);
  for (int i = 1; i <= 45; ++i) File(deep.substr(1) + "/F" + std::to_string(100 + i) + ".TXT", "x");
  ReadToFirstPause();
  std::string path = deep;
  std::replace(path.begin(), path.end(), '/', '\\');
  EXPECT_EQ(rs_->Row(1), ("Reading Disk: MYDISK       Path: " + path).substr(0, 80)) << rs_->Screen();
  EXPECT_EQ(rs_->Row(2), std::string(80, ' '));
  EXPECT_EQ(rs_->Text(3, 1, 12), ".           ");
}

// A folder is never dropped for its size: one of 1,001 files (past the 1000 a floppy's table
// held) and one of 30,000 are read whole, then updated whole after a file changed, one went
// and one came.
TEST_F(ReadDiskTest, AFolderOfAnySizeIsReadAndUpdatedWhole) {
  for (const int files : {1001, 30000}) {
    ReadSession rs;
    const fs::path big = rs.HostDir('A') / "BIG";
    fs::create_directories(big);
    for (int i = 0; i < files; ++i) std::ofstream(big / ("F" + std::to_string(i) + ".JPG")) << "ab";
    rs.ToMainMenu();
    rs->Type("1");
    ASSERT_FALSE(ReadWholeDisk(rs.session(), "A:\\", "PHOTOS"));
    std::ofstream(big / "F7.JPG") << "changed";
    fs::remove(big / "F8.JPG");
    std::ofstream(big / "NEW.JPG") << "n";
    ASSERT_TRUE(ReadWholeDisk(rs.session(), "A:\\", "PHOTOS"));
    rs->Type("\x1bQ");
    ASSERT_TRUE(rs->finished()) << rs->Screen();

    const CatalogBytes bytes = ReadBackChecked(rs.drives());
    const std::string tree = RenderTree(bytes);
    EXPECT_EQ(tree.substr(0, tree.find('\n')), "CATALOG disks 1 paths 2 files " + std::to_string(files)) << files;
    const std::string total = std::to_string(2 * (files - 2) + 7 + 1);
    EXPECT_NE(tree.find("  PATH \"\\BIG\" files " + std::to_string(files) + " bytes " + total + "\n"),
              std::string::npos)
        << files;
    EXPECT_NE(tree.find("FILE \"F7.JPG\" size 7 "), std::string::npos) << files;
    EXPECT_NE(tree.find("FILE \"NEW.JPG\" size 1 "), std::string::npos) << files;
    EXPECT_EQ(tree.find("\"F8.JPG\""), std::string::npos) << files;
  }
}

// Only a folder that no catalog could hold whole is refused, and the screen says where the
// read stopped and what stays.
TEST_F(ReadDiskTest, AFolderLargerThanACatalogIsRefused) {
  ReadSession rs;
  for (std::size_t i = 0; i <= kTableCapacity; ++i) std::ofstream(rs.HostDir('A') / ("F" + std::to_string(i)));
  rs.ToMainMenu();
  rs->Type("1");
  rs->Type("A:\r");
  EXPECT_EQ(rs->Text(12, 30, 14), "Table exceeded") << rs->Screen();
  EXPECT_EQ(rs->Text(14, 30, 19), "Filespec=A:\\*.*    ");
  EXPECT_NE(rs->Row(16).find("this directory is left as the catalog had it."), std::string::npos) << rs->Screen();
  rs->Type("\r");
  ASSERT_EQ(rs->Text(12, 8, 17), "Enter drive:\\path") << rs->Screen();
  rs->Type("\x1bQ");
  ASSERT_TRUE(rs->finished()) << rs->Screen();
  Dos dos(rs.drives());
  const std::string tree = RenderTree(ReadCatalogFiles(dos, "C:OX5-FILE.DTA", "C:OX5-FILE.DT2"));
  EXPECT_EQ(tree.substr(0, tree.find('\n')), "CATALOG disks 0 paths 0 files 0");
}

// The data drive's folder moved away for a moment: its free space reads as 0k, so 1000
// bytes are allowed, 32 for each entry.
TEST_F(ReadDiskTest, TheTableMustFitTheDataDrive) {
  struct Case {
    int entries;
    bool fits;
  };
  for (const Case c : {Case{31, true}, Case{40, false}}) {
    ReadSession rs;
    for (int i = 0; i < c.entries; ++i) std::ofstream(rs.HostDir('A') / ("F" + std::to_string(i)));
    rs.ToMainMenu();
    rs->Type("1");
    const fs::path data = rs.HostDir('C');
    const fs::path away = data.string() + ".away";
    fs::rename(data, away);
    rs->Type("A:\r");
    fs::rename(away, data);
    if (c.fits) {
      EXPECT_EQ(rs->Text(23, 25, 26), " Free space on drive C: 0k") << rs->Screen();
    } else {
      EXPECT_EQ(rs->Text(12, 33, 18), "Out of disk space.") << rs->Screen();
      rs->Type("\r");
      EXPECT_EQ(rs->Text(12, 8, 17), "Enter drive:\\path");
    }
  }
}

TEST_F(ReadDiskTest, FailuresShowTheirMessageAndStartAgainAtTheDriveQuestion) {
  File("ONE.TXT", "1");
  {
    Dos dos(rs_.drives());
    Options options;
    options[opt::kToneFrequency] = NumberText(440);
    options[opt::kToneDuration] = NumberText(2);
    SaveOptions(dos, options);
  }
  StartReading();
  rs_->Type("A:\\NOPE\r");
  EXPECT_EQ(rs_->Text(12, 30, 33), "*** Error 3 reading directory ***");
  EXPECT_EQ(rs_->Attr(12, 30), 0x0F);
  EXPECT_EQ(rs_->Text(14, 30, 20), "Filespec=A:\\NOPE\\*.*");
  EXPECT_EQ(rs_->Text(16, 19, 43), "Path not found: the directory is not there.");  // its meaning
  rs_->Type("\r");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();

  // A long path moves left so that the line stays on its row.
  std::string deep = "A:";
  for (int k = 0; k < 7; ++k) deep += "\\ABCDEFGH";
  rs_->Type(deep + "\r");
  EXPECT_EQ(rs_->Text(12, 30, 33), "*** Error 3 reading directory ***") << rs_->Screen();
  EXPECT_EQ(rs_->Row(14), "  Filespec=" + deep + "\\*.*") << rs_->Screen();
  EXPECT_EQ(rs_->Row(15), std::string(80, ' '));
  rs_->Type("\r");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();

  rs_->Type("B:\r");  // an unmapped drive
  EXPECT_EQ(rs_->Text(12, 30, 34), "*** Error 15 reading directory ***") << rs_->Screen();
  EXPECT_EQ(rs_->Text(16, 11, 58), "Invalid drive: the drive letter is not in the drives file.");
  rs_->Type("\r");

  fs::remove(rs_.HostDir('A') / "ONE.TXT");
  rs_->Type("A:\r");  // an empty root: silently asked again
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  File("ONE.TXT", "1");

  const fs::path host = rs_.HostDir('A');
  fs::rename(host, host.string() + ".away");  // the drive's folder is gone: not ready
  const std::size_t tones = rs_->tones().size();
  rs_->Type("A:\r");
  // Each message whole on its own row, the folder named.
  EXPECT_EQ(rs_->Text(12, 8, 18), "Enter drive:\\path ") << rs_->Screen();
  EXPECT_EQ(rs_->Text(16, 8, 15), "DISK not ready ") << rs_->Screen();
  const std::string missing = "A: is " + host.string() + ", which does not exist.";
  ASSERT_LE(missing.size(), 73u);  // the fixture's folder fits the row
  EXPECT_EQ(rs_->Text(17, 8, static_cast<int>(missing.size())), missing) << rs_->Screen();
  ASSERT_GT(rs_->tones().size(), tones);
  EXPECT_EQ(rs_->tones()[tones].hz, 880);  // the error tone before the wait's own
  rs_->Type("\r");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  fs::rename(host.string() + ".away", host);

  rs_->Type("A:\r");  // a label that cannot be written: not ready, and nothing merged
  fs::rename(host, host.string() + ".away");
  rs_->Type("OTHER\rY");
  EXPECT_EQ(rs_->Text(16, 8, 14), "DISK not ready") << rs_->Screen();
  rs_->Type("\r");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  fs::rename(host.string() + ".away", host);

  rs_->Type("A:\r");
  rs_->Type("\x1b");  // Esc at the name
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  rs_->Type("A:\r");
  rs_->Type("\x1b");
  EXPECT_EQ(TreeAfterQuit(), "CATALOG disks 0 paths 0 files 0\n");
}

TEST_F(ReadDiskTest, AKnownNameCanBeChangedOrTheReadLeft) {
  File("ONE.TXT", "1");
  File("SUB/TWO.TXT", "22");
  Label("MYDISK");
  StartReading();
  rs_->Type("A:\r");
  rs_->Type("\r");
  rs_->Type("\x1b");  // Esc at the subdirectories question: no walk, SUB stays unread
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();

  rs_->Type("A:\r");
  rs_->Type("\r");
  rs_->Type("X");  // asked again
  EXPECT_EQ(rs_->Text(24, 20, 41), "That disk name is already in the catalog.");
  rs_->Type("\x1b");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();

  rs_->Type("A:\r");
  rs_->Type("\r");
  rs_->Type("E");  // another name: the question is gone and the name is asked again
  EXPECT_EQ(rs_->Text(24, 1, 80), std::string(80, ' '));
  rs_->Type("COPY\r");
  rs_->Type("N");  // the label stays MYDISK
  ASSERT_EQ(rs_->Text(25, 16, 40), "Done.  Add sub-directories in this path?") << rs_->Screen();
  rs_->Type("N");
  EXPECT_EQ(TreeAfterQuit(),
            "CATALOG disks 2 paths 4 files 2\n"
            "DISK \"MYDISK\" type \"Fixed Disk\" free_kb *\n"
            "  PATH \"\\\" files 1 bytes 1\n" +
                FileLine("ONE.TXT", 1) + "  PATH \"\\SUB\" files 0 bytes 0\n" +
                "DISK \"COPY\" type \"Fixed Disk\" free_kb *\n"
                "  PATH \"\\\" files 1 bytes 1\n" +
                FileLine("ONE.TXT", 1) + "  PATH \"\\SUB\" files 0 bytes 0\n");
}

TEST_F(ReadDiskTest, AFullCatalogEndsTheReadAndKeepsWhatWasMerged) {
  // 32,760 records: header, one disk, its root and 32,757 files. The new disk, its root and
  // SUB take three more; four of the root's files fit, the fifth does not.
  CatalogBuilder full;
  const int root = full.AddPath(full.AddDisk("FULL"), "", 0);
  for (int i = 0; i < 32757; ++i) full.AddFile(root, "F" + std::to_string(i), "");
  ASSERT_EQ(full.record_count(), 32760);
  const CatalogBytes bytes = full.Bytes();
  std::ofstream(rs_.CatalogFile(), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.dta.data()), static_cast<std::streamsize>(bytes.dta.size()));
  for (const char* name : {"A1", "A2", "A3", "A4", "A5", "A6"}) File(name, "12");
  File("SUB/S.TXT", "s");
  Label("NEW");
  StartReading();
  rs_->Type("A:\r");
  rs_->Type("\r");
  EXPECT_NE(rs_->Screen().find("Error  210  at line 4212"), std::string::npos) << rs_->Screen();
  // Where the read stopped: of the disk's 8 entries (A1-A6, SUB, S.TXT) 5 are in the catalog.
  const std::string note = "The read stopped in \\ of disk NEW: 3 entries of the disk were left out.";
  EXPECT_EQ(rs_->Text(17, Screen::CentredColumn(note), static_cast<int>(note.size())), note) << rs_->Screen();
  rs_->Type("\r");
  const std::string tree = TreeAfterQuit();
  // The exit screen says it once more.
  EXPECT_EQ(rs_->Text(17, Screen::CentredColumn(note), static_cast<int>(note.size())), note) << rs_->Screen();
  const std::string tail =
      "DISK \"NEW\" type \"Fixed Disk\" free_kb *\n"
      "  PATH \"\\\" files 4 bytes 8\n" +
      FileLine("A1", 2) + FileLine("A2", 2) + FileLine("A3", 2) + FileLine("A4", 2) +
      "  PATH \"\\SUB\" files 0 bytes 0\n";
  ASSERT_GE(tree.size(), tail.size());
  EXPECT_EQ(tree.substr(tree.size() - tail.size()), tail);
  EXPECT_EQ(tree.substr(0, 38), "CATALOG disks 2 paths 3 files 32761\nDI");
}

// Links into directories are not followed and special files are not listed: the walk ends.
TEST_F(ReadDiskTest, LinksAndSpecialFilesCannotMakeTheWalkEndless) {
  File("REAL.TXT", "real");
  File("LOOP/IN.TXT", "in");
  const fs::path a = rs_.HostDir('A');
  fs::create_directory_symlink(".", a / "LOOP" / "SELF");
  fs::create_directory_symlink("..", a / "LOOP" / "UP");
  fs::create_directory_symlink(a, a / "LOOP" / "ROOT");
  fs::create_symlink("REAL.TXT", a / "LINK.TXT");  // a link to a file lists as the file
  fs::create_symlink("/dev/null", a / "NULLDEV");
  fs::create_symlink("MISSING", a / "BROKEN");
  ASSERT_EQ(std::system(("mkfifo " + (a / "PIPE").string()).c_str()), 0);
  Label("LOOPS");
  StartReading();
  rs_->Type("A:\r");
  rs_->Type("\r");
  rs_->Type("Y");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  EXPECT_EQ(TreeAfterQuit(),
            "CATALOG disks 1 paths 2 files 3\n"
            "DISK \"LOOPS\" type \"Fixed Disk\" free_kb *\n"
            "  PATH \"\\\" files 2 bytes 8\n" +
                FileLine("LINK.TXT", 4) + FileLine("REAL.TXT", 4) + "  PATH \"\\LOOP\" files 1 bytes 2\n" +
                FileLine("IN.TXT", 2));
}

// Outside update mode a directory that cannot be read is shown as an error and kept; the walk
// goes on with the next directory after the key.
TEST_F(ReadDiskTest, AnUnreadableDirectoryInTheWalkIsReportedAndTheWalkGoesOn) {
  File("GAMES/A/A.TXT", "a");
  File("GAMES/B/B.TXT", "b");
  File("GAMES/C/C.TXT", "c");
  Label("MYDISK");
  StartReading();
  rs_->Type("A:\r");
  rs_->Type("\r");
  rs_->Type("Y");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();

  Remove("GAMES/B");
  File("GAMES/C/NEW.TXT", "new");
  DateDirectories();
  rs_->Type("A:\\GAMES\r");
  rs_->Type("\r");
  rs_->Type("Y");
  EXPECT_EQ(rs_->Text(12, 30, 33), "*** Error 3 reading directory ***") << rs_->Screen();
  EXPECT_EQ(rs_->Text(14, 30, 23), "Filespec=A:\\GAMES\\B\\*.*");
  rs_->Type("\r");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  EXPECT_EQ(TreeAfterQuit(),
            "CATALOG disks 1 paths 5 files 4\n"
            "DISK \"MYDISK\" type \"Fixed Disk\" free_kb *\n"
            "  PATH \"\\\" files 0 bytes 0\n"
            "  PATH \"\\GAMES\" files 0 bytes 0\n"
            "  PATH \"\\GAMES\\A\" files 1 bytes 1\n" +
                FileLine("A.TXT", 1) + "  PATH \"\\GAMES\\B\" files 1 bytes 1\n" + FileLine("B.TXT", 1) +
                "  PATH \"\\GAMES\\C\" files 2 bytes 4\n" + FileLine("C.TXT", 1) + FileLine("NEW.TXT", 3));
}

// A drive that goes away during an update is a read error, not a vanished tree.
TEST_F(ReadDiskTest, AnUpdateOfADriveThatWentAwayRemovesNothing) {
  File("ONE.TXT", "1");
  File("SUB/TWO.TXT", "22");
  File("SUB/DEEP/THREE.TXT", "333");
  Label("MYDISK");
  StartReading();
  rs_->Type("A:\r");
  rs_->Type("\r");
  rs_->Type("Y");
  rs_->Type("A:\r");
  rs_->Type("\r");
  rs_->Type("U");
  ASSERT_TRUE(AtPausePrompt()) << rs_->Screen();
  rs_->Type("Q");
  const fs::path host = rs_.HostDir('A');
  fs::rename(host, host.string() + ".away");
  rs_->Type("Y");
  EXPECT_EQ(rs_->Text(12, 30, 34), "*** Error 21 reading directory ***") << rs_->Screen();
  EXPECT_EQ(rs_->Text(14, 30, 19), "Filespec=A:\\SUB\\*.*");
  rs_->Type("\x1b");  // Esc at the wait: back to the menu
  EXPECT_EQ(rs_->Text(19, 22, 30), "Press #, first letter or Fkey.") << rs_->Screen();
  fs::rename(host.string() + ".away", host);
  EXPECT_EQ(TreeAfterQuit(),
            "CATALOG disks 1 paths 3 files 3\n"
            "DISK \"MYDISK\" type \"Fixed Disk\" free_kb *\n"
            "  PATH \"\\\" files 1 bytes 1\n" +
                FileLine("ONE.TXT", 1) + "  PATH \"\\SUB\" files 1 bytes 2\n" + FileLine("TWO.TXT", 2) +
                "  PATH \"\\SUB\\DEEP\" files 1 bytes 3\n" + FileLine("THREE.TXT", 3));
}

// A catalog whose links were damaged elsewhere: an update that follows a link out of a path's
// file chain, or out of the disk's path chain, stops at the damaged link with the error screen
// and deletes nothing that is not a file of that path or a path of that disk.
TEST_F(ReadDiskTest, ADamagedChainStopsTheUpdateBeforeItDeletesARecordOfAnotherChain) {
  struct Case {
    const char* what;
    bool file_chain;  // damage the path's file chain, else the disk's path chain
    const char* line;
  };
  // The disk to update is followed whole before anything changes.
  for (const Case c : {Case{"file chain", true, "4210"}, Case{"path chain", false, "4210"}}) {
    ReadSession rs;
    const int disk = rs.AddDisk("MYDISK", {{"", 0, {"KEEP.DAT"}}, {"SUB", 1, {"S.TXT"}}});
    rs.AddDisk("OTHER", {{"", 0, {"O.TXT"}}, {"X", 1, {"X.TXT"}}});
    int victim = 0;
    {
      Dos dos(rs.drives());
      CatalogStore store(dos, WriteMode::kWriteThrough);
      store.SetFileNames("C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
      store.OpenCatalog();
      store.ReadRecord(disk);
      store.ReadRecord(store.record().first_child());  // the root of MYDISK
      const int root = store.current();
      const int keep = store.record().first_child();
      const int sub = store.record().next();
      store.ReadRecord(disk);
      store.ReadRecord(store.record().next());  // the disk OTHER
      store.ReadRecord(store.record().first_child());
      victim = store.record().next();  // OTHER's path X
      store.ReadRecord(c.file_chain ? keep : sub);
      store.record().set_next(c.file_chain ? root : victim);
      store.WriteRecord();
      if (c.file_chain) victim = root;
      store.CloseCatalog();
    }
    for (const char* file : {"KEEP.DAT", "SUB/S.TXT"}) {
      const fs::path path = rs.HostDir('A') / file;
      fs::create_directories(path.parent_path());
      std::ofstream(path) << "k";
    }
    {
      Dos dos(rs.drives());
      LabelBuffer buffer;
      buffer.fill(' ');
      const std::string label = "A:MYDISK";
      std::copy(label.begin(), label.end(), buffer.begin());
      ASSERT_EQ(dos.VolumeLabel(buffer), 0);
    }
    rs.ToMainMenu();
    rs->Type("1");
    rs->Type("A:\r");
    rs->Type("\r");
    rs->Type("U");
    for (int answers = 0; answers < 5; ++answers) {
      if (rs->Text(25, 17, 45).find("to quit asking.") != std::string::npos) rs->Type("Q");
      if (rs->Text(25, 16, 40) == "Done.  Add sub-directories in this path?") rs->Type("Y");
    }
    EXPECT_NE(rs->Screen().find(std::string("Error  211  at line ") + c.line), std::string::npos) << c.what << "\n"
                                                                                                  << rs->Screen();
    rs->Type("\r");
    if (rs->Text(12, 8, 17) == "Enter drive:\\path") rs->Type("\x1b");
    rs->Type("Q");
    ASSERT_TRUE(rs->finished()) << rs->Screen();
    Dos dos(rs.drives());
    const CatalogBytes bytes = ReadCatalogFiles(dos, "C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
    Record record;
    std::copy_n(bytes.dta.begin() + 32 * victim, 32, record.bytes().begin());
    EXPECT_EQ(record.kind(), kind::kPath) << c.what;
    Record header;
    std::copy_n(bytes.dta.begin(), 32, header.bytes().begin());
    EXPECT_EQ(header.path_count(), 4) << c.what;
  }
}

// A level is one byte: directories deeper than level 255 are not catalogued, so no level
// wraps round to 0 and the chain keeps its order.
TEST_F(ReadDiskTest, DirectoriesBelowLevel255AreLeftOut) {
  std::string deep;
  for (int level = 1; level <= 257; ++level) deep += "D/";
  File(deep + "LAST.TXT", "x");
  Label("DEEP");
  StartReading();
  rs_->Type("A:\r");
  rs_->Type("\r");
  rs_->Type("Y");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();
  const std::string tree = TreeAfterQuit();
  EXPECT_EQ(tree.substr(0, 31), "CATALOG disks 1 paths 256 files");
  EXPECT_EQ(tree.find("LAST.TXT"), std::string::npos);
}

}  // namespace
}  // namespace ox5
