// Reading a disk or directory tree into the catalog (main menu item 1), run headless on
// fixture trees mapped as drive A:. Each test reads back the closed catalog: the format check
// finds nothing, and its tree is the one the fixture says.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <regex>
#include <string>

#include "catalog/catalog_check.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

class ReadDiskTest : public ::testing::Test {
 protected:
  // A file on drive A: with its contents' length as size, modified at noon of the date.
  void File(const std::string& relative, const std::string& contents, int year = 1990,
            int month = 6, int day = 15) {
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
    Dos dos(rs_.drives());
    const CatalogBytes bytes = ReadCatalogFiles(dos, "C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
    for (const Violation& v : CheckCatalog(bytes)) ADD_FAILURE() << ViolationText(v);
    return std::regex_replace(RenderTree(bytes), std::regex("free_kb [0-9]+"), "free_kb *");
  }

  ReadSession rs_;
};

std::string FileLine(const std::string& name, int size, const std::string& date = "06/15/90") {
  return "    FILE \"" + name + "\" size " + std::to_string(size) + " date " + date +
         " attr ---A category \"\" description \"\"\n";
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
  EXPECT_EQ(rs_->Row(3).substr(0, 37), "ALONGN~1.TEX   06/15/90          1   ");
  EXPECT_EQ(rs_->Row(4).substr(0, 37), "GAMES          06/15/90          0 -S");
  EXPECT_EQ(rs_->Row(5).substr(0, 37), "MAKEFILE       06/15/90          4   ");
  EXPECT_EQ(rs_->Row(6).substr(0, 37), "README.TXT     03/01/85          5   ");
  EXPECT_EQ(rs_->Text(7, 1, 80), std::string(80, ' '));
  EXPECT_EQ(rs_->Text(23, 25, 22), " Free space on drive C");
  EXPECT_EQ(rs_->Text(25, 11, 10), "Press \x11\xC4\xC4\xD9");

  rs_->Type("\r");  // the name of a disk without a label must be typed
  EXPECT_EQ(rs_->Text(1, 15, 11), std::string(11, ' '));
  rs_->Type("MYDISK\r");
  rs_->Type("N");
  rs_->Type("Y");
  ASSERT_TRUE(AtDriveQuestion()) << rs_->Screen();

  EXPECT_EQ(TreeAfterQuit(),
            "CATALOG disks 1 paths 3 files 5\n"
            "DISK \"MYDISK\" type \"Fixed Disk\" free_kb *\n"
            "  PATH \"\\\" files 3 bytes 10\n" +
                FileLine("ALONGN~1.TEX", 1) + FileLine("MAKEFILE", 4) +
                FileLine("README.TXT", 5, "03/01/85") +
                "  PATH \"\\GAMES\" files 1 bytes 2\n" + FileLine("PACMAN.COM", 2) +
                "  PATH \"\\GAMES\\SAVE\" files 1 bytes 1\n" + FileLine("GAME1.SAV", 1));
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

}  // namespace
}  // namespace ox5
