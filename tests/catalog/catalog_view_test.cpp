// The checked view of a whole catalog on damaged bytes: each damage ends in the
// damaged-catalog error of the routine that meets it, never in a read outside the records.
#include "catalog/catalog_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>

#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

// One disk with a root path holding one file.
CatalogBuilder SmallCatalog() {
  CatalogBuilder b;
  const int disk = b.AddDisk("A", 5, 10);
  const int root = b.AddPath(disk, "", 0);
  b.AddFile(root, "ONE", "COM", 10);
  return b;
}

void OpenBytes(FixtureTree& tree, Dos& dos, CatalogView& source, const CatalogBytes& bytes) {
  WriteCatalogFiles(tree.Path("SRC"), bytes);
  source.Open(dos, "C:SRC.DTA", "C:SRC.DT2");
}

int DamagedError(const std::function<void()>& step) {
  try {
    step();
  } catch (const FileError& e) {
    return e.number();
  }
  return 0;
}

TEST(CatalogViewDamage, TheCheckRefusesADiskLinkOutsideTheCatalogBeforeMarkingIt) {
  // The check is a routine of its own: it must not rely on the disk list having seen the links.
  struct Case {
    const char* what;
    std::function<void(CatalogBuilder&)> damage;
  } cases[] = {
      {"first_disk past the end", [](CatalogBuilder& b) { b.header().set_first_disk(200); }},
      {"first_disk negative", [](CatalogBuilder& b) { b.header().set_first_disk(-3); }},
      {"a disk's next far past the end", [](CatalogBuilder& b) { b.record(1).set_next(30000); }},
  };
  for (const Case& c : cases) {
    CatalogBuilder b = SmallCatalog();
    c.damage(b);
    FixtureTree tree;
    Dos dos(tree.Drives());
    CatalogView source;
    OpenBytes(tree, dos, source, b.Bytes());
    EXPECT_EQ(DamagedError([&] { source.CheckTree(); }), err::kCatalogDamaged) << c.what;
  }
}

TEST(CatalogViewDamage, TheCheckRefusesDamagedFieldsThatACopyWouldCarryOver) {
  struct Case {
    const char* what;
    std::function<void(CatalogBuilder&)> damage;
  } cases[] = {
      {"a level is missing", [](CatalogBuilder& b) { b.record(4).set_level(3); }},
      {"a second root",
       [](CatalogBuilder& b) {
         b.record(4).set_level(0);
         b.record(4).set_dir_name("");
       }},
      {"the first path is not the root",
       [](CatalogBuilder& b) {
         b.record(2).set_level(1);
         b.record(2).set_dir_name("X");
       }},
      {"a blank name below the root", [](CatalogBuilder& b) { b.record(4).set_dir_name(""); }},
      {"a description that was freed", [](CatalogBuilder& b) { b.description(1).set_kind(kind::kFree); }},
      {"a description of no kind", [](CatalogBuilder& b) { b.description(1).set_kind('\xFF'); }},
  };
  for (const Case& c : cases) {
    CatalogBuilder b;
    const int disk = b.AddDisk("A", 5, 10);
    const int root = b.AddPath(disk, "", 0);
    b.Describe(b.AddFile(root, "ONE", "COM", 10), "GAMES", "one");
    b.AddPath(disk, "SUB", 1);  // record 4
    {
      FixtureTree tree;
      Dos dos(tree.Drives());
      CatalogView sound;
      OpenBytes(tree, dos, sound, b.Bytes());
      ASSERT_EQ(DamagedError([&] { sound.CheckTree(); }), 0) << c.what;
    }
    c.damage(b);
    FixtureTree tree;
    Dos dos(tree.Drives());
    CatalogView source;
    OpenBytes(tree, dos, source, b.Bytes());
    EXPECT_EQ(DamagedError([&] { source.CheckTree(); }), err::kCatalogDamaged) << c.what;
  }
}

TEST(CatalogViewDamage, AHeaderWithADescriptionLengthOutside15To64IsRefusedAtOpen) {
  // The programs refuse such a catalog's descriptions: a copy must not carry them over.
  for (const auto& [length, refused] : {std::pair{0, false}, std::pair{15, false}, std::pair{64, false},
                                        std::pair{14, true}, std::pair{65, true}, std::pair{200, true}}) {
    CatalogBuilder b = SmallCatalog();
    b.header().set_desc_record_length(length);
    FixtureTree tree;
    Dos dos(tree.Drives());
    CatalogView source;
    EXPECT_EQ(DamagedError([&] { OpenBytes(tree, dos, source, b.Bytes()); }), refused ? err::kCatalogDamaged : 0)
        << length;
  }
}

}  // namespace
}  // namespace ox5
