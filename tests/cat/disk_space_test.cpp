// OX5-CAT with less than 1000 bytes free on the catalog drive: "Insufficient disk space." is
// shown before the program menu, whatever the catalog needs first.
#include <gtest/gtest.h>

#include "cat/cat_program.h"
#include "tests/cat/cat_fixture.h"
#include "tests/support/fat_images.h"

namespace ox5 {
namespace {

// A 360K floppy image as drive B:, the catalog drive, holding the catalog and a filler that
// leaves free bytes free; drive C: (a folder) holds the options file.
struct FullFloppy {
  FixtureTree tree;
  DriveMap drives;
  explicit FullFloppy(const CatalogBuilder& catalog, std::uint64_t free) {
    const auto image = tree.Path("floppy.img");
    MakeImage(image, 360, "CATALOG");
    tree.Dir("c");
    drives.Map('C', tree.Path("c").string());
    drives.Map('B', image.string());
    drives.current_drive = 3;
    Dos dos(drives);
    Options options;
    options[opt::kDataDrive] = "B:";
    SaveOptions(dos, options);
    const CatalogBytes bytes = catalog.Bytes();
    auto put = [&dos](const std::string& path, const std::vector<std::uint8_t>& data) {
      DosFile file = dos.Open(path, OpenMode::kOutput);
      file.Close();
      file = dos.Open(path, OpenMode::kRandom);
      file.WriteAt(0, data);
    };
    put("B:OX5-FILE.DTA", bytes.dta);
    if (bytes.dt2) put("B:OX5-FILE.DT2", *bytes.dt2);
    const FreeSpaceInfo info = dos.FreeSpace(2);
    const std::uint64_t cluster = std::uint64_t{info.bytes_per_sector} * info.sectors_per_cluster;
    const std::uint64_t now = cluster * info.free_clusters;
    put("B:FILLER", std::vector<std::uint8_t>(static_cast<std::size_t>(now - free), 0));
    const FreeSpaceInfo after = dos.FreeSpace(2);
    if (std::uint64_t{after.bytes_per_sector} * after.sectors_per_cluster * after.free_clusters != free) {
      ADD_FAILURE() << "the floppy was not filled";
    }
  }
};

TEST(DiskSpace, LessThan1000BytesFreeShowsTheNoticeUnderTheProgramMenu) {
  // A cluster of the floppy is 1024 bytes: none free, or one.
  for (const std::uint64_t free : {0u, 1024u}) {
    SCOPED_TRACE(free);
    Fixture f;
    FullFloppy floppy(f.builder, free);
    HeadlessSession s(floppy.drives, [](Pc& pc) { return CatProgram(pc).Run(); });
    s.RunToInput();
    if (free < 1000) {
      EXPECT_EQ(s.Text(22, 28, 24), "Insufficient disk space.") << s.Screen();
      EXPECT_EQ(s.Attr(22, 28), Options().highlight_attr());
      EXPECT_EQ(s.Text(16, 35, 8), "  Select");
      s.Type("4");  // Resume: the catalog opens again, and the notice with it
      EXPECT_EQ(s.Text(22, 28, 24), "Insufficient disk space.") << s.Screen();
      EXPECT_EQ(s.Text(10, 35, 12), "1 Read Disks");
    } else {
      EXPECT_EQ(s.Text(14, 1, 42), "This is the header record for the catalog.") << s.Screen();
      EXPECT_EQ(s.Text(25, 1, 22), "      1k free on disk.");
    }
  }
}

}  // namespace
}  // namespace ox5
