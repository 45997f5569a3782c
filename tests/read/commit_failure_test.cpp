// A catalog whose changes cannot be committed (the journal cannot be made, the catalog file is
// write-protected): the error screen shows once, the catalog stays as it was, and Q still ends
// the program without a further error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "catalog/catalog_check.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

struct Obstacle {
  const char* name;
  std::function<void(ReadSession&)> put;     // before the program starts
  std::function<void(ReadSession&)> remove;  // before the files are checked
  const char* error;                         // the start of row 12 of the error screen
};

TEST(CommitFailure, TheCatalogStaysAsItWasAndQuitEndsTheProgram) {
  auto dta = [](ReadSession& rs) { return rs.CatalogFile(); };
  auto set_read_only = [&](ReadSession& rs, bool read_only) {
    fs::permissions(dta(rs), fs::perms::owner_write, read_only ? fs::perm_options::remove : fs::perm_options::add);
  };
  const Obstacle obstacles[] = {
      {"the journal cannot be created", [](ReadSession& rs) { fs::create_directory(rs.HostDir('C') / "OX5-FILE.DTJ"); },
       [](ReadSession& rs) { fs::remove(rs.HostDir('C') / "OX5-FILE.DTJ"); }, "Error "},
      {"the catalog file is write-protected", [&](ReadSession& rs) { set_read_only(rs, true); },
       [&](ReadSession& rs) { set_read_only(rs, false); }, "Disk Write-Protected"},
  };
  // Each change the user can make from the menu: a disk read, a deletion of a described disk.
  const struct {
    const char* name;
    const char* keys;
  } changes[] = {
      {"reading a disk", "1A:\\\rNEW\rN"},
      {"deleting a disk", "41\rY"},
  };
  for (const Obstacle& obstacle : obstacles) {
    for (const auto& change : changes) {
      SCOPED_TRACE(std::string(obstacle.name) + ", " + change.name);
      ReadSession rs;
      std::ofstream(rs.HostDir('A') / "A.TXT") << "a";
      rs.AddDisk("*OLD", {{"", 0, {"*X.TXT", "Y.TXT"}}});
      const std::string dta_before = FileText(dta(rs));
      const std::string dt2_before = FileText(rs.HostDir('C') / "OX5-FILE.DT2");
      obstacle.put(rs);
      rs.ToMainMenu();
      rs->Type(change.keys);
      EXPECT_EQ(rs->Text(12, 21, static_cast<int>(std::string(obstacle.error).size())), obstacle.error) << rs->Screen();
      rs->Type("\r");
      ASSERT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.") << rs->Screen();
      rs->Type("Q");
      ASSERT_TRUE(rs->finished()) << rs->Screen();
      EXPECT_EQ(rs->exit_status(), 0) << "a close with nothing changed writes nothing";
      obstacle.remove(rs);
      EXPECT_EQ(FileText(dta(rs)), dta_before);
      EXPECT_EQ(FileText(rs.HostDir('C') / "OX5-FILE.DT2"), dt2_before);
      ReadBackChecked(rs.drives());
    }
  }
}

}  // namespace
}  // namespace ox5
