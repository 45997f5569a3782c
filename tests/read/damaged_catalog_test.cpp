// Damaged catalogs are never made worse: for each crafted damage, deleting a disk, deleting a
// path, updating a disk and reading a new one either stop with the damaged-catalog error or
// finish, and ox5-check never finds more violations afterwards than before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/catalog_check.h"
#include "platform/dos/dos.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

// Disk A (records 1-6): root 2 with files 3 and 4, SUB 5 with file 6. Disk B (7-9): root 8,
// file 9. Disk Z (10-11) exists only for damages that take its records.
CatalogBuilder Sample() {
  CatalogBuilder b;
  const int a = b.AddDisk("A");
  const int root = b.AddPath(a, "", 0);
  b.AddFile(root, "F1", "TXT");
  b.AddFile(root, "F2", "TXT");
  const int sub = b.AddPath(a, "SUB", 1);
  b.AddFile(sub, "G1", "TXT");
  const int disk_b = b.AddDisk("B");
  b.AddFile(b.AddPath(disk_b, "", 0), "H1", "TXT");
  b.AddPath(b.AddDisk("Z"), "", 0);
  return b;
}

// Z's two records become a free list that runs in a circle.
void CircularFreeList(CatalogBuilder& b) {
  b.record(7).set_next(0);
  b.header().set_disk_count(2);
  b.header().set_path_count(3);
  for (const auto& [i, next] : {std::pair{10, 11}, std::pair{11, 10}}) {
    b.record(i) = Record();
    b.record(i).set_kind(kind::kFree);
    b.record(i).set_next(next);
  }
  b.header().set_free_head(10);
  b.header().set_free_count(2);
}

struct Damage {
  const char* name;
  std::function<void(CatalogBuilder&)> apply;
};

const Damage kDamages[] = {
    {"disk chain in a circle", [](CatalogBuilder& b) { b.record(10).set_next(1); }},
    {"disk chain runs into a path chain", [](CatalogBuilder& b) { b.record(7).set_next(8); }},
    {"path chain in a circle", [](CatalogBuilder& b) { b.record(5).set_next(2); }},
    {"path chain runs into another disk's", [](CatalogBuilder& b) { b.record(5).set_next(8); }},
    {"file chain runs into another path's", [](CatalogBuilder& b) { b.record(4).set_next(9); }},
    {"file chain shared by two paths", [](CatalogBuilder& b) { b.record(8).set_first_child(3); }},
    {"free list in a circle", CircularFreeList},
    {"free list names a live record", [](CatalogBuilder& b) { b.header().set_free_head(9); }},
    {"first path is not the root",
     [](CatalogBuilder& b) {
       b.record(2).set_dir_name("X");
       b.record(2).set_level(1);
     }},
    {"a level is missing", [](CatalogBuilder& b) { b.record(5).set_level(3); }},
    {"a blank directory name below the root", [](CatalogBuilder& b) { b.record(5).set_dir_name(""); }},
    {"a path named ..", [](CatalogBuilder& b) { b.record(5).set_dir_name(".."); }},
    {"a path named .", [](CatalogBuilder& b) { b.record(5).set_dir_name("."); }},
    {"a path named DOS\\..", [](CatalogBuilder& b) { b.record(5).set_dir_name("DOS\\.."); }},
    {"a path named /ETC/..", [](CatalogBuilder& b) { b.record(5).set_dir_name("/ETC/.."); }},
};

// One step of an operation: typed when the screen shows the text (anywhere), else the
// operation has ended (an error screen, the menu) and nothing more is typed.
struct Step {
  const char* shows;
  const char* keys;
};

struct Operation {
  const char* name;
  std::vector<Step> steps;
};

const Operation kOperations[] = {
    {"delete disk A", {{"Press #, first letter", "41\r"}, {"Verify", "Y"}}},
    {"delete path SUB", {{"Press #, first letter", "42\r"}, {"", "\\SUB\r"}, {"Verify", "Y"}}},
    {"update disk A",
     {{"Press #, first letter", "1"},
      {"Enter drive:\\path", "A:\r"},
      {"to use same disk name", "A\r"},
      {"change the disk label", "N"},
      {"already in the catalog", "U"},
      {"to quit asking", "Q"},
      {"Add sub-directories", "Y"}}},
    {"read a new disk",
     {{"Press #, first letter", "1"},
      {"Enter drive:\\path", "A:\r"},
      {"to use same disk name", "NEW\r"},
      {"change the disk label", "N"},
      {"Add sub-directories", "Y"}}},
};

TEST(DamagedCatalog, NoOperationAddsAViolation) {
  for (const Damage& damage : kDamages) {
    for (const Operation& operation : kOperations) {
      SCOPED_TRACE(std::string(damage.name) + ": " + operation.name);
      ReadSession rs;
      // Drive A holds disk A as catalogued, SUB included.
      fs::create_directories(rs.HostDir('A') / "SUB");
      for (const char* file : {"F1.TXT", "F2.TXT", "SUB/G1.TXT", "NEWFILE.TXT"}) {
        std::ofstream(rs.HostDir('A') / file) << "x";
      }
      CatalogBuilder b = Sample();
      damage.apply(b);
      const CatalogBytes crafted = b.Bytes();
      std::ofstream(rs.CatalogFile(), std::ios::binary)
          .write(reinterpret_cast<const char*>(crafted.dta.data()), static_cast<std::streamsize>(crafted.dta.size()));
      const std::size_t before = CheckCatalog(crafted).size();
      // Names no directory can have are no fault of the format.
      if (std::string(damage.name).find("named") == std::string::npos) {
        ASSERT_GT(before, 0u) << "the damage is seen";
      }
      rs.ToMainMenu();
      for (const Step& step : operation.steps) {
        if (rs->finished() || rs->Screen().find(step.shows) == std::string::npos) break;
        rs->Type(step.keys);
      }
      rs.End();
      CatalogBytes after{FileBytes(rs.CatalogFile()), std::nullopt};
      if (fs::exists(rs.HostDir('C') / "OX5-FILE.DT2")) after.dt2 = FileBytes(rs.HostDir('C') / "OX5-FILE.DT2");
      EXPECT_LE(CheckCatalog(after).size(), before) << Violations(after);
    }
  }
}

}  // namespace
}  // namespace ox5
