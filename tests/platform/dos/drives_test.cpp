#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

TEST(DrivesTest, DriveNumbers) {
  const std::pair<char, int> cases[] = {{'A', 1},  {'a', 1}, {'B', 2}, {'b', 2}, {'Z', 26},
                                        {'z', 26}, {'@', 0}, {'[', 0}, {'1', 0}, {'\0', 0}};
  for (const auto& [letter, number] : cases) EXPECT_EQ(DriveNumber(letter), number) << letter;
}

TEST(DrivesTest, ParsesLettersPrinterAndComments) {
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  const DriveMap map = DriveMap::Parse(
      "# my drives\n"
      "a: /media/floppy   # the first floppy\n"
      "\n"
      "  C:/data/disk#2\r\n"
      "D: ~/disks/d\n"
      "LPT1: |lp -o raw\n",
      "drives");
  EXPECT_EQ(map.Root(1), "/media/floppy");
  EXPECT_EQ(map.Root(3), "/data/disk#2");
  EXPECT_EQ(map.Root(4), home + "/disks/d");
  EXPECT_EQ(map.Root(2), "");
  EXPECT_EQ(map.Root(27), "");
  EXPECT_EQ(map.printer, "|lp -o raw");
  EXPECT_EQ(map.current_drive, 3);
}

// C: is the working directory and the current drive unless the file maps it: a stick on A:
// never becomes the drive of the options file and the catalogs.
TEST(DrivesTest, CIsTheWorkingDirectoryUnlessMapped) {
  const DriveMap sticks = DriveMap::Parse("E: /e\nB: /b\n", "f");
  EXPECT_EQ(sticks.current_drive, 3);
  EXPECT_EQ(sticks.Root(3), std::filesystem::current_path().string());
  EXPECT_EQ(sticks.Root(2), "/b");
  const DriveMap printer_only = DriveMap::Parse("LPT1: /tmp/out.prn\n", "f");
  EXPECT_EQ(printer_only.current_drive, 3);
  EXPECT_EQ(printer_only.Root(3), std::filesystem::current_path().string());
  EXPECT_EQ(printer_only.printer, "/tmp/out.prn");
  const DriveMap fallback = DriveMap::Default("/work/here");
  EXPECT_EQ(fallback.Root(3), "/work/here");
  EXPECT_EQ(fallback.current_drive, 3);
}

// "text" after the printer's target marks a text printer; the target itself stays as written.
TEST(DrivesTest, TheTextMarkOfThePrinter) {
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  const struct {
    const char* line;
    std::string printer;
    bool text;
  } cases[] = {
      {"LPT1: ~/printed.txt text", home + "/printed.txt", true},
      {"LPT1: |lp TEXT   # plain text", "|lp", true},
      {"LPT1: |lp -o raw", "|lp -o raw", false},
      {"LPT1: /tmp/mytext", "/tmp/mytext", false},
      {"LPT1: text", std::filesystem::current_path().string() + "/text", false},  // a file named so
  };
  for (const auto& c : cases) {
    const DriveMap map = DriveMap::Parse(c.line, "drives");
    EXPECT_EQ(map.printer, c.printer) << c.line;
    EXPECT_EQ(map.printer_text, c.text) << c.line;
  }
}

// The same mark after a drive's folder: its report files are written as UTF-8 text.
TEST(DrivesTest, TheTextMarkOfADrive) {
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  const DriveMap map = DriveMap::Parse("E: ~/reports Text\nF: /tmp\nG: /tmp/text\n", "drives");
  EXPECT_EQ(map.roots[4], home + "/reports");
  EXPECT_TRUE(map.text_reports[4]);
  EXPECT_EQ(map.roots[5], "/tmp");
  EXPECT_FALSE(map.text_reports[5]);
  EXPECT_EQ(map.roots[6], "/tmp/text");  // a folder named so
  EXPECT_FALSE(map.text_reports[6]);
  const DriveMap alone = DriveMap::Parse("E: text\n", "drives");  // alone it is a folder's name
  EXPECT_EQ(alone.roots[4], std::filesystem::current_path().string() + "/text");
  EXPECT_FALSE(alone.text_reports[4]);
}

TEST(DrivesTest, BadLinesNameTheFileAndLine) {
  using namespace std::string_view_literals;
  const std::pair<std::string_view, const char*> cases[] = {
      {"C: /c\nC /d\n", "drives:2: "},
      {"AA: /x\n", "drives:1: "},
      {"# ok\nLPT2: /x\n", "drives:2: "},
      {"C:\n", "drives:1: "},
      {"C: /a\nc: /b\n", "drives:2: "},
      {"LPT1: /a\nLPT1: /b\n", "drives:2: "},
      {"LPT1: |\n", "drives:1: "},
      {"LPT1: | text\n", "drives:1: "},
      {"A: /a\nC: /data/c\0/x\n"sv, "drives:2: "},  // the host would see "/data/c"
      {"LPT1: /tmp/out\0.prn\n"sv, "drives:1: "},
  };
  for (const auto& [text, prefix] : cases) {
    try {
      DriveMap::Parse(text, "drives");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const DriveMapError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(prefix)) << e.what();
    }
  }
}

// The drives file is looked for under $XDG_CONFIG_HOME; without one, C: is the working directory.
TEST(DrivesTest, LoadsTheConfigurationFile) {
  FixtureTree config;
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string old = saved != nullptr ? saved : "";
  setenv("XDG_CONFIG_HOME", config.root().c_str(), 1);
  EXPECT_EQ(DriveMap::FilePath(), config.Path("orbinex/drives").string());
  EXPECT_EQ(DriveMap::Load().Root(3), std::filesystem::current_path().string());

  config.File("orbinex/drives", "B: /b\n");
  EXPECT_EQ(DriveMap::Load().Root(2), "/b");
  // OX5_DRIVE_C maps C: over the file and keeps its other lines.
  config.File("orbinex/drives", "B: /b\nC: /c\n");
  setenv("OX5_DRIVE_C", "/catalogs/", 1);
  EXPECT_EQ(DriveMap::Load().Root(3), "/catalogs");
  EXPECT_EQ(DriveMap::Load().Root(2), "/b");
  unsetenv("OX5_DRIVE_C");
  EXPECT_EQ(DriveMap::Load().Root(3), "/c");
  config.File("orbinex/drives", "B: /b\nB /c\n");
  try {
    DriveMap::Load();
    ADD_FAILURE() << "a bad line was accepted";
  } catch (const DriveMapError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with(config.Path("orbinex/drives").string() + ":2: ")) << e.what();
  }
  // A folder or a pipe where the file belongs stops the start with a message: it neither
  // reads as an empty file (the default drives) nor waits for a writer.
  const std::string file = config.Path("orbinex/drives").string();
  for (const bool fifo : {false, true}) {
    std::filesystem::remove_all(file);
    if (fifo) {
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    } else {
      config.Dir("orbinex/drives");
    }
    try {
      DriveMap::Load();
      ADD_FAILURE() << (fifo ? "a pipe" : "a folder") << " was taken for the drives file";
    } catch (const DriveMapError& e) {
      EXPECT_EQ(std::string(e.what()), file + ": is not a plain file");
    }
  }
  if (saved != nullptr) {
    setenv("XDG_CONFIG_HOME", old.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

// The first DOS code of a search of a drive's root.
int SearchCode(Dos& dos, char drive) {
  FindRecord r;
  return dos.DirSearch(kFindFirst, 0xFF, std::string(1, drive) + ":\\*.*", r);
}

// A drive added, moved or removed in the drives file while a program runs counts from the
// first use of a drive after the next key wait; a file that no longer reads keeps the drives
// as they were, with a note naming the line, until it is mended. OX5_DRIVE_C stays over it.
TEST(DrivesTest, TheDrivesFileIsReadAgainWhenItChanged) {
  FixtureTree tree;
  tree.File("a/ONE.TXT", "1");
  tree.File("b/TWO.TXT", "2");
  tree.File("b2/THREE.TXT", "3");
  tree.Dir("catalogs");
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string old = saved != nullptr ? saved : "";
  setenv("XDG_CONFIG_HOME", tree.Path("config").c_str(), 1);
  setenv("OX5_DRIVE_C", tree.Path("catalogs").c_str(), 1);
  const std::string file = tree.Path("config/orbinex/drives").string();
  const std::string dir = tree.root().string();
  const auto write_drives = [&](const std::string& text) {
    // As an editor saves: a new file put in place of the old one.
    tree.File("config/orbinex/drives.new", text);
    std::filesystem::rename(file + ".new", file);
  };
  write_drives("A: " + dir + "/a\nC: " + dir + "/c\n");
  Dos dos(DriveMap::Load());
  EXPECT_EQ(SearchCode(dos, 'B'), doserr::kInvalidDrive);
  try {
    dos.Open("B:TWO.TXT", OpenMode::kInput);
    ADD_FAILURE() << "an unmapped drive opened a file";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), err::kDeviceUnavailable);
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
  }
  DosFile open = dos.Open("A:ONE.TXT", OpenMode::kInput);

  write_drives("A: " + dir + "/b2\nB: " + dir + "/b\nC: " + dir + "/c\n");
  EXPECT_EQ(SearchCode(dos, 'B'), doserr::kInvalidDrive) << "read again before the key wait";
  dos.Release();  // a key wait
  EXPECT_EQ(SearchCode(dos, 'B'), doserr::kOk);
  EXPECT_TRUE(dos.Exists("B:TWO.TXT"));
  EXPECT_TRUE(dos.Exists("A:THREE.TXT")) << "A: moved";
  EXPECT_FALSE(dos.Exists("A:ONE.TXT"));
  std::string line;
  ASSERT_TRUE(open.ReadLine(line)) << "a file open on the drive's old folder reads on";
  EXPECT_EQ(line, "1");
  EXPECT_EQ(dos.HostPath("C:X.DTA"), tree.Path("catalogs/X.DTA").string()) << "OX5_DRIVE_C";
  EXPECT_EQ(dos.drives_note(), "");

  // A mistake: the drives stay, the note names the line, a later look changes nothing.
  write_drives("A: " + dir + "/a\nB " + dir + "/b\n");
  dos.Release();
  EXPECT_TRUE(dos.Exists("B:TWO.TXT"));
  EXPECT_TRUE(dos.Exists("A:THREE.TXT"));
  EXPECT_TRUE(dos.drives_note().starts_with(file + ":2: ")) << dos.drives_note();
  dos.Release();
  EXPECT_TRUE(dos.Exists("B:TWO.TXT"));
  EXPECT_TRUE(dos.drives_note().starts_with(file + ":2: ")) << dos.drives_note();
  // Mended (B: left out), then removed: the default drives, C: still over them.
  write_drives("A: " + dir + "/a\n");
  dos.Release();
  EXPECT_EQ(SearchCode(dos, 'B'), doserr::kInvalidDrive);
  EXPECT_TRUE(dos.Exists("A:ONE.TXT"));
  EXPECT_EQ(dos.drives_note(), "");
  std::filesystem::remove(file);
  dos.Release();
  EXPECT_EQ(SearchCode(dos, 'A'), doserr::kInvalidDrive);
  EXPECT_EQ(dos.HostPath("C:X.DTA"), tree.Path("catalogs/X.DTA").string());

  unsetenv("OX5_DRIVE_C");
  if (saved != nullptr) {
    setenv("XDG_CONFIG_HOME", old.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace ox5
