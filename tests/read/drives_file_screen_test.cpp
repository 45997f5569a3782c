// The drives file changed while OX5-READ runs: a drive added there is read at once, and a
// change that does not read is shown where the unmapped letter fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "catalog/catalog_store.h"
#include "catalog/options.h"
#include "platform/pc/headless.h"
#include "read/read_program.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

// The environment of a program started by the user's drives file alone.
class DrivesFileOnly {
 public:
  explicit DrivesFileOnly(const fs::path& config) {
    Keep("XDG_CONFIG_HOME", config_home_);
    Keep("OX5_DRIVE_C", drive_c_);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    unsetenv("OX5_DRIVE_C");
  }
  ~DrivesFileOnly() {
    Put("XDG_CONFIG_HOME", config_home_);
    Put("OX5_DRIVE_C", drive_c_);
  }

 private:
  static void Keep(const char* name, std::optional<std::string>& value) {
    if (const char* v = std::getenv(name)) value = v;
  }
  static void Put(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> config_home_, drive_c_;
};

TEST(DrivesFileScreen, ADriveAddedWhileTheProgramRunsIsReadAndABadChangeIsShown) {
  FixtureTree tree;
  tree.Dir("c");
  tree.File("b/DOC.TXT", "x");
  const DrivesFileOnly environment(tree.Path("config"));
  const std::string file = tree.Path("config/orbinex/drives").string();
  const std::string dir = tree.root().string();
  const auto write_drives = [&](const std::string& text) {
    tree.File("config/orbinex/drives.new", text);
    fs::rename(file + ".new", file);
  };
  write_drives("C: " + dir + "/c\n");
  const DriveMap drives = DriveMap::Load();
  {
    Dos dos(drives);
    Options defaults;
    SaveOptions(dos, defaults);
    CreateCatalogFile(dos, "C:OX5-FILE.DTA");
  }
  HeadlessSession s(drives, [](Pc& pc) { return ReadProgram(pc).Run(); });
  s.RunToInput();
  s.Type("Y");  // the configuration is correct
  s.Type("1");
  ASSERT_EQ(s.Text(12, 8, 17), "Enter drive:\\path") << s.Screen();

  s.Type("B:\r");
  EXPECT_EQ(s.Text(12, 30, 34), "*** Error 15 reading directory ***") << s.Screen();
  EXPECT_EQ(s.Text(16, 11, 58), "Invalid drive: the drive letter is not in the drives file.");
  EXPECT_EQ(s.Row(18), std::string(80, ' '));
  write_drives("C: " + dir + "/c\nB: " + dir + "/b\n");
  s.Type("\r");
  EXPECT_FALSE(ReadWholeDisk(s, "B:\\", "ADDED")) << "a new disk read from the new drive";

  // A line that does not read: B: stays, and the unmapped D: says why it is still unmapped.
  write_drives("C: " + dir + "/c\nB: " + dir + "/b\nD " + dir + "/d\n");
  s.Type("D:\r");
  EXPECT_EQ(s.Text(12, 30, 34), "*** Error 15 reading directory ***") << s.Screen();
  EXPECT_EQ(s.Text(18, 6, 68), "The drives file was changed but not taken; the drives are as before:");
  EXPECT_NE(s.Row(19).find(":3: expected \"X: directory\""), std::string::npos) << s.Row(19);
  s.Type("\r");
  EXPECT_TRUE(ReadWholeDisk(s, "B:\\", "ADDED")) << "B: read again, as an update";
}

}  // namespace
}  // namespace ox5
