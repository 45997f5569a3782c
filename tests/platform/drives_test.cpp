#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/drives.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

TEST(DrivesTest, DriveNumbers) {
  const std::pair<char, int> cases[] = {{'A', 1}, {'a', 1}, {'B', 2}, {'b', 2}, {'Z', 26},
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
    EXPECT_TRUE(std::string(e.what()).starts_with(config.Path("orbinex/drives").string() + ":2: "))
        << e.what();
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

}  // namespace
}  // namespace ox5
