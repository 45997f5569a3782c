// The host names a disk read keeps beside the catalog: a tree of long, lower-case, blank,
// accented and clashing names read as a new disk, updated after files came and went, a
// path typed at the drive question, and a deleted disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "catalog/catalog_check.h"
#include "catalog/catalog_store.h"
#include "kit/number_text.h"
#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"
#include "platform/drive/short_names.h"
#include "read/menu_functions.h"
#include "tests/support/catalog_files.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

void File(const fs::path& root, const std::string& relative) {
  fs::create_directories((root / relative).parent_path());
  std::ofstream(root / relative) << relative;
}

// "P TRè~QQ2A = très_long directory", "F LON~M42T.TXT = Long ...": every record with a long
// name, as a reopened catalog gives it, sorted. The file beside the catalog holds exactly
// these entries: none that no longer holds.
std::vector<std::string> LongNameLines(ReadSession& rs) {
  Dos dos(rs.drives());
  CatalogStore store(dos);
  store.SetFileNames("C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
  store.OpenCatalog();
  std::vector<std::string> lines;
  for (int i = 1; i < store.counters().record_count; ++i) {
    store.ReadRecord(i);
    const Record& r = store.record();
    if (const std::optional<std::string_view> host = store.LongNameOf(i)) {
      const std::string shown = r.kind() == kind::kPath ? TrimRight(r.dir_name()) : ShortFileName(r);
      lines.push_back(std::string(1, r.kind()) + " " + Cp437ToUtf8(shown) + " = " + std::string(*host));
    }
  }
  store.CloseCatalog();
  std::sort(lines.begin(), lines.end());

  const CatalogBytes bytes = ReadCatalogFiles(dos, "C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
  const LongNames on_file = LoadLongNames(dos, "C:OX5-FILE.DTA");
  EXPECT_EQ(on_file.size(), lines.size()) << "entries on file";
  EXPECT_EQ(ValidLongNames(on_file, bytes.dta).size(), on_file.size()) << "stale entries on file";
  EXPECT_EQ(fs::exists(rs.HostDir('C') / "OX5-FILE.DTL"), !lines.empty());
  return lines;
}

void BuildTree(const fs::path& a) {
  for (const char* name :
       {"README.TXT", "readme.txt", "Makefile", "a long name.text", "A LONG NAME.TEXT",
        "Long File Name With Spaces 37.txt", "café.txt", "CAFÉ.TXT", "report 210.txt", "report 433.txt",
        "très_long directory/Ünïcode ñame.txt", "très_long directory/PLAIN.DAT", "lower/file.c", "UPPER/DEEP/x y.z"}) {
    File(a, name);
  }
}

TEST(LongNamesRead, ATreeReadUpdatedAndDeletedKeepsTheRightNames) {
  ReadSession rs;
  BuildTree(rs.HostDir('A'));
  rs.ToMainMenu();
  rs->Type("1");
  ReadWholeDisk(rs.session(), "A:\\", "STICK");
  rs->Type("\x1bQ");
  ASSERT_TRUE(rs->finished()) << rs->Screen();
  const std::vector<std::string> read = {
      "F ALO~C8IJ.TEX = A LONG NAME.TEXT",
      "F ALO~H8F8.TEX = a long name.text",
      "F CAF~HMOL.TXT = CAFÉ.TXT",
      "F CAF~OBS7.TXT = café.txt",
      "F FILE.C = file.c",
      "F LON~M42T.TXT = Long File Name With Spaces 37.txt",
      "F MAKEFILE = Makefile",
      "F REA~9QJU.TXT = readme.txt",
      "F REP~LSMF.TXT = report 210.txt",  // the two names hash alike: one probes further
      "F REP~TPPA.TXT = report 433.txt",
      "F XY~GHJU.Z = x y.z",
      "F ÜNï~06O0.TXT = Ünïcode ñame.txt",
      "P LOWER = lower",
      "P TRè~H730 = très_long directory",
  };
  EXPECT_EQ(LongNameLines(rs), read);
  {  // what ox5-check --json shows of them
    Dos dos(rs.drives());
    const std::string json = RenderJson(ReadCatalogFiles(dos, "C:OX5-FILE.DTA", "C:OX5-FILE.DT2"));
    EXPECT_NE(json.find(R"("long_path": "\\très_long directory", "long_name": "très_long directory")"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("name": "LON~M42T.TXT", "long_name": "Long File Name With Spaces 37.txt")"),
              std::string::npos)
        << json;
  }

  // Files gone and come: the freed records are reused by the new files, whose entries replace
  // the old ones; a vanished directory takes its entries with it.
  const fs::path a = rs.HostDir('A');
  for (const char* gone : {"readme.txt", "report 210.txt", "très_long directory/PLAIN.DAT", "lower"}) {
    fs::remove_all(a / gone);
  }
  for (const char* come : {"brand new file.txt", "zz.txt", "très_long directory/Second one.txt"}) File(a, come);
  rs.Restart();
  rs->Type("1");
  ASSERT_TRUE(ReadWholeDisk(rs.session(), "A:\\", "STICK"));
  rs->Type("\x1bQ");
  ASSERT_TRUE(rs->finished()) << rs->Screen();
  EXPECT_EQ(LongNameLines(rs), (std::vector<std::string>{
                                   "F ALO~C8IJ.TEX = A LONG NAME.TEXT",
                                   "F ALO~H8F8.TEX = a long name.text",
                                   "F BRA~O37D.TXT = brand new file.txt",
                                   "F CAF~HMOL.TXT = CAFÉ.TXT",
                                   "F CAF~OBS7.TXT = café.txt",
                                   "F LON~M42T.TXT = Long File Name With Spaces 37.txt",
                                   "F MAKEFILE = Makefile",
                                   // Its clashing neighbour gone, it takes its own first hash,
                                   // and the record that had it carries its host name now.
                                   "F REP~LSMF.TXT = report 433.txt",
                                   "F SEC~EASJ.TXT = Second one.txt",
                                   "F XY~GHJU.Z = x y.z",
                                   "F ZZ.TXT = zz.txt",
                                   "F ÜNï~06O0.TXT = Ünïcode ñame.txt",
                                   "P TRè~H730 = très_long directory",
                               }));

  // The disk deleted: no entry is left, and no file.
  rs.Restart();
  rs->Type("4");
  rs->Type("1\r");
  rs->Type("Y");
  rs->Type("\r\x1bQ");
  ASSERT_TRUE(rs->finished()) << rs->Screen();
  EXPECT_EQ(LongNameLines(rs), std::vector<std::string>{});
}

// The directories of a path typed at the drive question get their host names too.
TEST(LongNamesRead, APathTypedAtTheDriveQuestion) {
  ReadSession rs;
  File(rs.HostDir('A'), "lower/UPPER/deep name.txt");
  rs.ToMainMenu();
  rs->Type("1");
  ReadWholeDisk(rs.session(), "A:\\LOWER\\UPPER", "PART");
  rs->Type("\x1bQ");
  ASSERT_TRUE(rs->finished()) << rs->Screen();
  EXPECT_EQ(LongNameLines(rs), (std::vector<std::string>{
                                   "F DEE~952I.TXT = deep name.txt",
                                   "P LOWER = lower",
                               }));
}

// A tree catalogued when short names kept the accented small letters as they were (RéS~...,
// ÉTé~..., with each file described): an update finds each file and directory by the long
// name it was read with, gives the record the short name of today, shows it "same" or "chng"
// (never "dltd" and "*new"), and every description stays on its file.
TEST(LongNamesRead, AnUpdateOfNamesMadeBeforeKeepsEveryDescriptionOnItsFile) {
  ReadSession rs;
  const fs::path a = rs.HostDir('A');
  const std::vector<std::string> root_files = {"r\xC3\xA9sum\xC3\xA9.pdf", "PLAIN.TXT"};
  const std::vector<std::string> sub_files = {"na\xC3\xAFve.md",
                                              "d\xC3\xA9"
                                              "cembre.txt"};
  const std::string sub = "\xC3\x89t\xC3\xA9";
  for (const std::string& f : root_files) File(a, f);
  for (const std::string& f : sub_files) File(a, sub + "/" + f);
  // The names of then: an É that was an é (after the first byte here) was left small.
  std::map<std::string, std::string> host_of;  // the old short name -> its host name
  auto then = [&host_of](const std::string& host) {
    std::string name = ShortNames({host}).front();
    for (std::size_t i = 1; i < name.size(); ++i) {
      if (name[i] == '\x90') name[i] = '\x82';
    }
    host_of[name] = host;
    return "*" + name;
  };
  rs.AddDisk("STICK", {{"", 0, {then(root_files[0]), then(root_files[1])}},
                       {then(sub), 1, {then(sub_files[0]), then(sub_files[1])}}});
  ASSERT_NE(host_of.begin()->first, ShortNames({host_of.begin()->second}).front()) << "an older name";
  {  // each record with the long name it was read with, and its host name as its description
    Dos dos(rs.drives());
    CatalogStore store(dos);
    store.SetFileNames("C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
    store.OpenCatalog();
    store.OpenDescriptions();
    for (int i = 1; i < store.counters().record_count; ++i) {
      store.ReadRecord(i);
      const Record r = store.record();
      const std::string shown = r.kind() == kind::kPath ? TrimRight(r.dir_name()) : ShortFileName(r);
      if (r.kind() == kind::kDisk || !host_of.contains(shown)) continue;
      const std::string& host = host_of[shown];
      if (host != shown) store.SetLongName(i, host);
      store.ReadDescription(r.description_ref());
      store.description().set_description(Utf8ToCp437(host).value());
      store.WriteDescription(r.description_ref());
    }
    store.CloseCatalog();
  }

  rs.ToMainMenu();
  rs->Type("1");
  rs->Type("A:\\\r");
  std::string merged;  // the update's screens at its pauses (each screen once)
  std::string last_screen;
  for (int answers = 0; rs->Text(12, 8, 17) != "Enter drive:\\path"; ++answers) {
    ASSERT_LT(answers, 20) << rs->Screen();
    if (rs->Text(25, 17, 45).find("to quit asking.") != std::string::npos) {
      if (rs->Screen() != last_screen) merged += rs->Screen();
      last_screen = rs->Screen();
      rs->Type("\r");
    } else if (rs->Text(25, 11, 40).find("to use same disk name") != std::string::npos) {
      rs->Type("STICK\r");
    } else if (rs->Text(25, 18, 44) == "Do you want to change the disk label (y/N)? ") {
      rs->Type("N");
    } else if (rs->Text(24, 20, 41) == "That disk name is already in the catalog.") {
      rs->Type("U");
    } else {
      ASSERT_EQ(rs->Text(25, 16, 40), "Done.  Add sub-directories in this path?") << rs->Screen();
      rs->Type("Y");
    }
  }
  rs->Type("\x1bQ");
  ASSERT_TRUE(rs->finished()) << rs->Screen();
  const std::regex same_or_changed(" (same|chng) *\n");
  EXPECT_EQ(std::distance(std::sregex_iterator(merged.begin(), merged.end(), same_or_changed), std::sregex_iterator()),
            4)
      << merged;
  EXPECT_EQ(merged.find("dltd"), std::string::npos) << merged;
  EXPECT_EQ(merged.find("*new"), std::string::npos) << merged;
  EXPECT_NE(merged.find(Cp437ToUtf8(ShortNames({sub}).front()) + "     - path replaced"), std::string::npos) << merged;

  const CatalogBytes bytes = ReadBackChecked(rs.drives());
  const std::string tree = RenderTree(bytes);
  EXPECT_EQ(tree.substr(0, tree.find('\n')), "CATALOG disks 1 paths 2 files 4");
  // Each file and directory under the name of today, described with its own host name.
  std::vector<std::string> described;
  const std::regex named(R"~((FILE|PATH) "\\?([^"]*)".* description "([^"]*)"(?: long_(?:name|path) "\\?([^"]*)")?)~");
  for (std::sregex_iterator m(tree.begin(), tree.end(), named), end; m != end; ++m) {
    const std::string host = (*m)[4].matched ? (*m)[4].str() : (*m)[2].str();
    EXPECT_EQ((*m)[3].str(), host) << m->str();
    EXPECT_EQ((*m)[2].str(), Cp437ToUtf8(ShortNames({host}).front())) << m->str();
    described.push_back(host);
  }
  EXPECT_EQ(described.size(), 5u) << tree;  // the root has no name to look for
}

}  // namespace
}  // namespace ox5
