// Alt-V on files that are links: a link to a file in the drive's folder shows that file; one
// whose target lies outside the folder is a file that is not on the drive, for the text
// viewer and the program lister alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/cat/cat_fixture.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;
constexpr std::uint8_t kAltV = 47;

TEST(ViewFileLinks, AnInsideLinkIsShownAndAnOutsideOneIsNotOnTheDrive) {
  CatalogBuilder b;
  b.Describe(0, "Header", "OX5-FILE.dta catalog header record.");
  const int root = b.AddPath(b.AddDisk("DOCS"), "", 0);
  b.AddFile(root, "IN", "TXT", 0);
  b.AddFile(root, "OUT", "TXT", 0);
  b.AddFile(root, "OUTPROG", "BAS", 0);
  CatSession cs(b);
  auto& s = cs.session();
  const fs::path c = cs.HostDir('C');
  fs::create_directories(c / "DOCS");
  std::ofstream(c / "DOCS" / "REAL.TXT", std::ios::binary) << "inside text\r\n";
  std::ofstream(c.parent_path() / "outside.txt", std::ios::binary) << "secret text\r\n";
  // A tokenized program outside: the lister would show its line.
  std::ofstream(c.parent_path() / "outside.bas", std::ios::binary)
      << std::string("\xFF\x01\x01\x0A\x00\x91 \"SECRET\"\x00\x00\x00", 16);
  fs::create_symlink("DOCS/REAL.TXT", c / "HOP.TXT");
  fs::create_symlink("HOP.TXT", c / "IN.TXT");  // a chain that stays inside
  fs::create_symlink("../outside.txt", c / "OUT.TXT");
  fs::create_symlink(c.parent_path() / "outside.bas", c / "OUTPROG.BAS");

  Forward(s, 2);
  s.Extended(kAltV);
  s.RunToInput();
  EXPECT_TEXT(s, 1, 32, "C:\\IN      .TXT");
  EXPECT_TEXT(s, 3, 1, "inside text");
  s.Type("\r");
  EXPECT_TEXT(s, 14, 1, "IN      .TXT");

  for (const char* shown : {"OUT     .TXT", "OUTPROG .BAS"}) {
    SCOPED_TRACE(shown);
    Forward(s, 1);
    s.Extended(kAltV);
    s.RunToInput();
    EXPECT_TEXT(s, 18, 23, std::string(shown) + " is not on drive C:");
    EXPECT_TEXT(s, 12, 18, "Which drive contains the disk DOCS:? ");
    EXPECT_EQ(s.Screen().find("SECRET"), std::string::npos);
    EXPECT_EQ(s.Screen().find("secret"), std::string::npos);
    s.Type("\x1b");
    EXPECT_TEXT(s, 14, 1, shown);
  }
}

}  // namespace
}  // namespace ox5
