// Two names that every program and tool must show alike: one with a blank inside ("MY FILE.TXT",
// which a FAT directory can hold though DOS refuses it when typed) and one with a letter beyond
// ASCII ("CAFÉ.TXT"), from a disk image read into the catalog by OX5-READ.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "catalog/catalog_check.h"
#include "tests/support/fat_images.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"
#include "tools/find/find_tool.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

// Renames a directory entry in the image byte for byte (8 + 3, blank-padded): the tools that
// make images refuse the names this test needs.
void RenameEntry(const fs::path& image, const std::string& from, const std::string& to) {
  std::fstream file(image, std::ios::binary | std::ios::in | std::ios::out);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  file.seekp(static_cast<std::streamoff>(at));
  file.write(to.data(), static_cast<std::streamsize>(to.size()));
}

std::string Find(const DriveMap& drives, const std::string& pattern) {
  Dos dos(drives);
  std::string error;
  const auto request = ParseFindArguments({pattern}, error);
  EXPECT_TRUE(request) << error;
  std::ostringstream out, err;
  RunFind(*request, dos, out, err);
  EXPECT_EQ(err.str(), "") << pattern;
  return out.str();
}

TEST(NamesAcrossProgramsAndTools, ABlankInsideAndALetterBeyondAsciiShowAlike) {
  FixtureTree tree;
  const fs::path image = tree.Path("disk.img");
  MakeImage(image, 1440, "DISK1");
  const fs::path content = tree.Path("content.txt");
  std::ofstream(content) << "text";
  Mtools("mcopy", image, Quote(content.string()) + " ::/MYFILEXX.TXT");
  Mtools("mcopy", image, Quote(content.string()) + " ::/CAFEXXXX.TXT");
  RenameEntry(image, "MYFILEXXTXT", "MY FILE TXT");
  RenameEntry(image, "CAFEXXXXTXT", "CAF\x90    TXT");

  // The disk is in the catalog already, its two files described; reading it again matches
  // each file with its record, so the descriptions stay.
  ReadSessionSetup setup;
  setup.folder_a = image;
  ReadSession rs(setup);
  rs.AddDisk("DISK1", {{"", 0, {"*CAF\x90.TXT", "*MY FILE.TXT"}}});
  rs.ToMainMenu();
  rs->Type("1");
  EXPECT_TRUE(ReadWholeDisk(rs.session())) << rs->Screen();
  rs->Type("\x1b");

  // OX5-READ's printed directory label.
  rs->Type("5\r\x1bL2\r");
  EXPECT_NE(rs->printed().find("CAF\x90.TXT     MY FILE.TXT  "), std::string::npos) << rs->printed();

  // ox5-check's tree.
  Dos dos(rs.drives());
  const std::string rendered = RenderTree(ReadCatalogFiles(dos, "C:OX5-FILE.DTA", "C:OX5-FILE.DT2"));
  for (const char* name : {"CAF\xC3\x89.TXT", "MY FILE.TXT"}) {
    const std::size_t at = rendered.find("FILE \"" + std::string(name) + "\" size 4 ");
    ASSERT_NE(at, std::string::npos) << rendered;
    const std::string line = rendered.substr(at, rendered.find('\n', at) - at);
    EXPECT_TRUE(line.ends_with("category \"TEST\" description \"described by the test\"")) << line;
  }

  // ox5-find, by the names a user types.
  for (const auto& [pattern, name] : {std::pair{"my file*", "MY FILE.TXT"}, {"caf\xC3\xA9.txt", "CAF\xC3\x89.TXT"}}) {
    const std::string found = Find(rs.drives(), pattern);
    EXPECT_TRUE(found.starts_with("C:OX5-FILE.DTA\tDISK1\t\\\t" + std::string(name) + "\t4\t")) << found;
    EXPECT_NE(found.find("\tTEST\tdescribed by the test\t"), std::string::npos) << found;
  }
}

}  // namespace
}  // namespace ox5
