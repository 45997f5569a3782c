// Disk images read by OX5-READ as drive A:: the floppy and hard-disk images of the tests, made
// by mkfs.fat and filled by mtools, read into the catalog, given a listing file and a new
// label, and looked at again with the same tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>

#include "catalog/catalog_check.h"
#include "platform/image_drive/fat_volume.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fat_images.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

bool AtDriveQuestion(ReadSession& rs) { return rs->Text(12, 8, 17) == "Enter drive:\\path"; }

// From the main menu: item 1, the whole disk of A: read with its label as the disk's name;
// back at the menu.
void ReadDriveA(ReadSession& rs) {
  rs->Type("1");
  ReadWholeDisk(rs.session());
  rs->Type("\x1b");
}

// The catalog's files in the form of MtoolsFiles, sorted; and its disk line.
struct Catalogued {
  std::string disk;
  std::vector<std::string> files;
};

Catalogued CatalogOf(ReadSession& rs) {
  const CatalogBytes bytes = ReadBackChecked(rs.drives());
  Catalogued catalogued;
  std::istringstream tree(RenderTree(bytes));
  const std::regex path_line(R"re(^  PATH "([^"]*)")re");
  const std::regex file_line(R"re(^    FILE "([^"]*)" (size \d+ date \S+ attr \S+))re");
  std::string path;
  std::smatch m;
  for (std::string line; std::getline(tree, line);) {
    if (line.starts_with("DISK ")) catalogued.disk = line;
    if (std::regex_search(line, m, path_line)) path = m[1];
    if (std::regex_search(line, m, file_line))
      catalogued.files.push_back(path + " " + std::string(m[1]) + " " + std::string(m[2]));
  }
  std::sort(catalogued.files.begin(), catalogued.files.end());
  return catalogued;
}

std::string TypeName(int code) {
  static const char* names[] = {"Unknown.",   "SS, 8 Sec.", "SS, 9 Sec.", "DS, 8 Sec.",
                                "DS, 9 Sec.", "Fixed Disk", "DS,15 Sec.", "Unknown."};
  return names[code];
}

TEST(ImageDisks, EachImageIsCataloguedAsMtoolsListsItThenWrittenAndStillClean) {
  for (const ImageKind& kind : ImageKinds()) {
    SCOPED_TRACE(kind.name);
    FixtureTree tree;
    const fs::path image = tree.Path("disk.img");
    MakeImage(image, kind.kilobytes, "FLOPPY 1", kind.mkfs_options);
    FillImage(image, tree.Path("scratch"));
    std::vector<std::string> expected = MtoolsFiles(image);
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(expected.size(), 11u);

    ReadSessionSetup setup;
    setup.folder_a = image;
    ReadSession rs(setup);
    rs.ToMainMenu();
    ReadDriveA(rs);
    ASSERT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.") << rs->Screen();

    rs->Type("3\ra");  // the listing file of the one disk, onto drive A:
    ASSERT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.") << rs->Screen();
    rs->Type("8a");  // a new label
    ASSERT_EQ(rs->Text(13, 25, 28), "Current label is FLOPPY 1   ") << rs->Screen();
    rs->Type("archive 7\r\x1b");
    rs->Type("Q");
    ASSERT_TRUE(rs->finished()) << rs->Screen();

    const Catalogued catalogued = CatalogOf(rs);
    EXPECT_TRUE(catalogued.disk.starts_with("DISK \"FLOPPY 1\" type \"" + TypeName(kind.disk_type) + "\" "))
        << catalogued.disk;
    EXPECT_EQ(catalogued.files, expected);

    EXPECT_EQ(Mtools("mlabel -s", image, "::"), " Volume label is ARCHIVE 7  \n");
    const std::string listing = Mtools("mtype", image, "::/-DIRLIST");
    EXPECT_EQ(listing.substr(0, 11), "FLOPPY 1   ");
    EXPECT_NE(listing.find("Subdirectory:  SAVE"), std::string::npos);
    EXPECT_EQ(FsckImage(image), "");
  }
}

}  // namespace
}  // namespace ox5

namespace ox5 {
namespace {

// A copy of the image with some of its bytes replaced.
void Damage(const fs::path& image, std::uint64_t offset, const std::vector<std::uint8_t>& bytes) {
  std::fstream out(image, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The reading stops at the damage with its error screen, goes back to the drive question,
// and the catalog stays whole.
TEST(ImageDisks, DamagedImagesShowErrorScreens) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* error;  // on the screen
  };
  const Case cases[] = {
      {"a zeroed BPB", [](const fs::path& image) { Damage(image, 11, std::vector<std::uint8_t>(25, 0)); },
       "DISK not ready"},
      {"a FAT loop", [](const fs::path& image) { LoopRootEntryChain(image, "GAMES      "); },
       "*** Error 31 reading directory ***"},
      {"truncated", [](const fs::path& image) { fs::resize_file(image, 34 * 512); },
       "*** Error 27 reading directory ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureTree tree;
    const fs::path image = tree.Path("disk.img");
    MakeImage(image, 1440, "BROKEN");
    FillImage(image, tree.Path("scratch"));
    c.damage(image);
    ReadSessionSetup setup;
    setup.folder_a = image;
    ReadSession rs(setup);
    rs.ToMainMenu();
    rs->Type("1");
    rs->Type("A:\\\r");
    bool shown = false;
    for (int answers = 0; answers < 10 && !shown; ++answers) {
      shown = rs->Screen().find(c.error) != std::string::npos;
      rs->Type(rs->Text(25, 16, 40) == "Done.  Add sub-directories in this path?" ? "Y" : "\r");
    }
    EXPECT_TRUE(shown) << rs->Screen();
    const auto settled = [&] { return AtDriveQuestion(rs) && rs->Screen().find("to continue") == std::string::npos; };
    for (int answers = 0; answers < 10 && !settled(); ++answers) rs->Type("\r");
    ASSERT_TRUE(settled()) << rs->Screen();
    rs->Type("\x1bQ");
    ASSERT_TRUE(rs->finished()) << rs->Screen();
    CatalogOf(rs);  // checks the catalog
  }
}

// The first long-name part before the root entry of that 8.3 name (11 bytes) gets another
// checksum byte: the chain no longer holds for its entry.
void BreakLongNameChain(const fs::path& image, const std::string& fcb_name) {
  std::fstream file(image, std::ios::binary | std::ios::in | std::ios::out);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  const auto layout = ReadBootSector({bytes.data(), std::min<std::size_t>(bytes.size(), 512)});
  ASSERT_TRUE(layout);
  std::optional<std::uint64_t> first_part;
  for (std::uint64_t at = layout->root_offset; at + 32 <= layout->data_offset; at += 32) {
    const auto entry = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    if (entry[11] == kLongNameAttribute) {
      if (!first_part) first_part = at;
      continue;
    }
    if (std::string(entry, entry + 11) == fcb_name) {
      ASSERT_TRUE(first_part) << "no long name before " << fcb_name;
      file.seekp(static_cast<std::streamoff>(*first_part + 13));
      file.put(static_cast<char>(bytes[*first_part + 13] ^ 0x55));
      return;
    }
    first_part.reset();
  }
  FAIL() << fcb_name << " is not in the root";
}

// Long names written with the image (by mtools) reach the long-name file as a host folder's
// do, and ox5-find finds the files by them; a chain that does not hold leaves the 8.3 name.
TEST(ImageDisks, LongNamesOfTheImageAreKeptWhereTheirChainHolds) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "a checksum byte patched" : "as written");
    FixtureTree tree;
    const fs::path image = tree.Path("disk.img");
    MakeImage(image, 1440, "FLOPPY");
    FillImage(image, tree.Path("scratch"));
    std::ofstream(tree.Path("scratch") / "Tetris Deluxe.exe") << "game";
    Mtools("mcopy", image, Quote(tree.Path("scratch/Tetris Deluxe.exe").string()) + " ::");
    if (damaged) BreakLongNameChain(image, "TETRIS~1EXE");

    ReadSessionSetup setup;
    setup.folder_a = image;
    ReadSession rs(setup);
    rs.ToMainMenu();
    ReadDriveA(rs);
    rs->Type("Q");
    ASSERT_TRUE(rs->finished()) << rs->Screen();

    // The tree shows the long names of the long-name file beside the catalog.
    Dos dos(rs.drives());
    const std::string shown = RenderTree(ReadCatalogFiles(dos, "C:OX5-FILE.DTA", "C:OX5-FILE.DT2"));
    auto file_line = [&shown](const std::string& name) {
      const std::size_t at = shown.find("FILE \"" + name + "\"");
      return at == std::string::npos ? std::string() : shown.substr(at, shown.find('\n', at) - at);
    };
    // The other chains hold either way, in the root and below it.
    EXPECT_TRUE(file_line("LONGFI~1.TXT").ends_with(" long_name \"Long File Name.txt\"")) << shown;
    EXPECT_TRUE(file_line("ALONGG~1.EXE").ends_with(" long_name \"a long game name.exe\"")) << shown;
    const std::string tetris = file_line("TETRIS~1.EXE");
    ASSERT_FALSE(tetris.empty()) << shown;
    EXPECT_EQ(tetris.ends_with(" long_name \"Tetris Deluxe.exe\""), !damaged) << tetris;
    EXPECT_EQ(tetris.find("long_name") == std::string::npos, damaged) << tetris;

    const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "ox5-find";
    const std::string found = RunCommand(
        "cd " + Quote(rs.HostDir('C').string()) + " && " + Quote(tool.string()) + " 'tetris deluxe*' OX5-FILE.DTA",
        damaged ? 1 : 0);
    EXPECT_EQ(found.find("TETRIS~1.EXE\t4\t") != std::string::npos, !damaged) << found;
  }
}

}  // namespace
}  // namespace ox5
