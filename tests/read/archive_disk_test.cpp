// CD-ROM images and archives read by OX5-READ as drive A:: an ISO 9660 image with Joliet and
// Rock Ridge names, a zip, a gzip-compressed tar and a 7z of one folder, made at test time and
// compared with the listing of each format's own tool; writes refused as on a write-protected
// disk; damaged files give error screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "catalog/catalog_check.h"
#include "platform/codepage/dos_text.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fat_images.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

bool AtDriveQuestion(ReadSession& rs) { return rs->Text(12, 8, 17) == "Enter drive:\\path"; }
bool AtMenu(ReadSession& rs) { return rs->Text(19, 22, 30) == "Press #, first letter or Fkey."; }

// From the main menu: item 1, the whole disk of A: read under `name` (the label kept when
// it is empty); back at the menu.
void ReadDriveA(ReadSession& rs, const std::string& name = "") {
  rs->Type("1");
  ReadWholeDisk(rs.session(), "A:\\", name);
  rs->Type("\x1b");
}

// The catalog's disk line and its files as "\PATH NAME.EXT size N date mm/dd/yy", sorted.
struct Catalogued {
  std::string disk;
  std::vector<std::string> files;
};

Catalogued CatalogOf(ReadSession& rs) {
  const CatalogBytes bytes = ReadBackChecked(rs.drives());
  Catalogued view;
  std::istringstream tree(RenderTree(bytes));
  const std::regex path_line(R"re(^  PATH "([^"]*)")re");
  const std::regex file_line(R"re(^    FILE "([^"]*)" (size \d+ date \S+) attr (\S+))re");
  std::string path;
  std::smatch m;
  for (std::string line; std::getline(tree, line);) {
    if (line.starts_with("DISK ")) view.disk = line;
    if (std::regex_search(line, m, path_line)) path = m[1];
    if (std::regex_search(line, m, file_line)) {
      EXPECT_EQ(m[3], "R---") << line;  // a CD-ROM's files are read-only
      view.files.push_back(path + " " + std::string(m[1]) + " " + std::string(m[2]));
    }
  }
  std::sort(view.files.begin(), view.files.end());
  return view;
}

// The folder every fixture holds: nested folders, a long name, a name that clashes with
// another in upper case, all of 15 June 1991 at noon.
void MakeContents(const fs::path& dir) {
  const auto put = [&](const std::string& name, std::size_t size) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary) << std::string(size, 'x');
  };
  put("README.TXT", 12);
  put("Long file name.txt", 1234);
  put("docs/manual.doc", 3000);
  put("docs/Manual.DOC", 7);
  put("docs/deep/er/and/deeper/than/dos/goes/with/its/sixty/four/char/paths/end.txt", 5);
  put("games/pacman.com", 65536 + 17);
  RunCommand("find " + Quote(dir.string()) + " -exec touch -h -d '1991-06-15 12:00:00' {} +");
}

// A host name as the drive shows it: valid 8.3 names in upper case, the others as the short
// names the fixture's contents get.
std::string DosName(const std::string& host) {
  // Short names carry a tail derived from the whole host name, so these never move.
  if (host == "Long file name.txt") return "LON~NHT3.TXT";
  if (host == "Manual.DOC") return "MAN~TG1U.DOC";  // neither spelled in upper case: both get a tail
  if (host == "manual.doc") return "MAN~TL81.DOC";
  return UpperHostText(host);
}

// "docs/manual.doc", 3000, 1991-06-15 as a file line of the catalog.
std::string FileLine(const std::string& member, const std::string& size, int year, int month, int day) {
  std::string path, name = member;
  if (const std::size_t slash = member.rfind('/'); slash != std::string::npos) {
    std::istringstream parts(member.substr(0, slash));
    for (std::string part; std::getline(parts, part, '/');) {
      if (!part.empty() && part != ".") path += "\\" + DosName(part);
    }
    name = member.substr(slash + 1);
  }
  char date[16];
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", month, day, year % 100);
  return (path.empty() ? "\\" : path) + " " + DosName(name) + " size " + size + " date " + date;
}

int MonthNumber(const std::string& name) {
  static const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  return static_cast<int>(months.find(name) / 3 + 1);
}

// The files of an archive as its format's own tool lists them, as catalog file lines.
std::vector<std::string> ToolListing(const std::string& kind, const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream out(kind == "iso"   ? RunCommand("isoinfo -R -l -i " + Quote(file.string()))
                         : kind == "zip" ? RunCommand("zipinfo -T " + Quote(file.string()))
                         : kind == "tgz" ? RunCommand("tar -tvzf " + Quote(file.string()) + " --full-time")
                                         : RunCommand("7z l -slt " + Quote(file.string())));
  std::smatch m;
  std::string dir, path, size;
  for (std::string line; std::getline(out, line);) {
    if (kind == "iso") {
      if (std::regex_search(line, m, std::regex(R"(^Directory listing of /(.*)$)"))) dir = m[1];
      if (std::regex_search(
              line, m, std::regex(R"(^-\S+\s+\d+\s+\d+\s+\d+\s+(\d+) (\w{3}) +(\d+) (\d{4}) \[.*\]\s+(.+?)\s*$)"))) {
        lines.push_back(FileLine(dir + std::string(m[5]), m[1], std::stoi(m[4]), MonthNumber(m[2]), std::stoi(m[3])));
      }
    } else if (kind == "zip") {
      if (std::regex_search(line, m,
                            std::regex(R"(^-\S+\s+\S+\s+\S+\s+(\d+)\s+\S+\s+\S+\s+(\d{4})(\d\d)(\d\d)\.\d+ (.+)$)"))) {
        lines.push_back(FileLine(m[5], m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])));
      }
    } else if (kind == "tgz") {
      if (std::regex_search(line, m, std::regex(R"(^-\S+\s+\S+\s+(\d+) (\d{4})-(\d\d)-(\d\d) \S+ (.+)$)"))) {
        lines.push_back(FileLine(m[5], m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])));
      }
    } else {
      if (std::regex_search(line, m, std::regex(R"(^Path = (.+)$)"))) path = m[1];
      if (std::regex_search(line, m, std::regex(R"(^Size = (\d+)$)"))) size = m[1];
      if (std::regex_search(line, m, std::regex(R"(^Modified = (\d{4})-(\d\d)-(\d\d) )"))) {
        if (path != file.string())
          lines.push_back(FileLine(path, size, std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])));
      }
      if (std::regex_search(line, m, std::regex(R"(^Attributes = D)")) && !lines.empty()) lines.pop_back();
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

struct Format {
  const char* kind;
  const char* file;
  const char* make;   // run inside the contents folder; %s is the file
  const char* label;  // the disk name OX5-READ is given, "" to keep the label
  const char* disk;   // the start of the catalog's disk line
};

const Format kFormats[] = {
    {"iso", "cd.iso", "xorriso -as mkisofs -quiet -R -J -V SHAREWARE_1994 -o %s .", "", "DISK \"SHAREWARE_1\" "},
    {"zip", "games.zip", "zip -q -r %s .", "ARCHIVE", "DISK \"ARCHIVE\" "},
    {"tgz", "games.tar.gz", "tar -czf %s .", "ARCHIVE", "DISK \"ARCHIVE\" "},
    {"7z", "games.7z", "7z a -bd -y %s . >/dev/null", "ARCHIVE", "DISK \"ARCHIVE\" "},
};

fs::path MakeFixture(FixtureTree& tree, const Format& format) {
  const fs::path contents = tree.Path("contents");
  MakeContents(contents);
  const fs::path file = tree.Path(format.file);
  char command[512];
  std::snprintf(command, sizeof command, format.make, Quote(file.string()).c_str());
  RunCommand("cd " + Quote(contents.string()) + " && " + command);
  return file;
}

TEST(ArchiveDisks, EachFormatIsCataloguedAsItsToolListsIt) {
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.kind);
    FixtureTree tree;
    const fs::path file = MakeFixture(tree, format);
    const std::vector<std::string> expected = ToolListing(format.kind, file);
    ASSERT_EQ(expected.size(), 6u);

    ReadSessionSetup setup;
    setup.folder_a = file;
    ReadSession rs(setup);
    rs.ToMainMenu();
    ReadDriveA(rs, format.label);
    ASSERT_TRUE(AtMenu(rs)) << rs->Screen();
    rs->Type("Q");
    ASSERT_TRUE(rs->finished()) << rs->Screen();

    const Catalogued view = CatalogOf(rs);
    EXPECT_TRUE(view.disk.starts_with(format.disk)) << view.disk;
    EXPECT_EQ(view.files, expected);
  }
}

// The listing file onto the drive and a new label fail as on a write-protected disk; the
// file is as it was.
TEST(ArchiveDisks, WritesFailAsOnAWriteProtectedDisk) {
  FixtureTree tree;
  const fs::path file = MakeFixture(tree, kFormats[0]);
  const std::string before = RunCommand("sha256sum " + Quote(file.string()));
  ReadSessionSetup setup;
  setup.folder_a = file;
  ReadSession rs(setup);
  rs.ToMainMenu();
  ReadDriveA(rs);
  ASSERT_TRUE(AtMenu(rs)) << rs->Screen();

  rs->Type("3\ra");
  EXPECT_NE(rs->Screen().find("Disk Write-Protected"), std::string::npos) << rs->Screen();
  for (int answers = 0; answers < 10 && !AtMenu(rs); ++answers) rs->Type("\r");
  ASSERT_TRUE(AtMenu(rs)) << rs->Screen();

  rs->Type("8a");
  ASSERT_EQ(rs->Text(13, 25, 28), "Current label is SHAREWARE_1") << rs->Screen();
  rs->Type("NEW LABEL\r");
  EXPECT_EQ(rs->Text(12, 25, 31), "Disk Write-Protected (error 70)") << rs->Screen();
  rs->Type("\r\x1bQ");
  ASSERT_TRUE(rs->finished()) << rs->Screen();
  EXPECT_EQ(RunCommand("sha256sum " + Quote(file.string())), before);
}

// A new label asked for at the disk name: the image cannot take it, the read goes on and the
// disk is added under the name typed, the image unchanged.
TEST(ArchiveDisks, ALabelChangeRefusedByTheImageStillAddsTheDisk) {
  FixtureTree tree;
  const fs::path file = MakeFixture(tree, kFormats[0]);
  const std::string before = RunCommand("sha256sum " + Quote(file.string()));
  ReadSessionSetup setup;
  setup.folder_a = file;
  ReadSession rs(setup);
  rs.ToMainMenu();
  rs->Type("1A:\\\r");
  ASSERT_NE(rs->Text(25, 11, 40).find("to use same disk name"), std::string::npos) << rs->Screen();
  rs->Type("OLDSTUFF\r");
  ASSERT_EQ(rs->Text(25, 18, 44), "Do you want to change the disk label (y/N)? ") << rs->Screen();
  rs->Type("Y");
  EXPECT_NE(rs->Row(24).find("Disk Write-Protected (error 70): the label stays as it is."), std::string::npos)
      << rs->Screen();
  rs->Type("\r");
  for (int answers = 0; answers < 10 && rs->Text(12, 8, 17) != "Enter drive:\\path"; ++answers) {
    ASSERT_EQ(rs->Text(25, 16, 40), "Done.  Add sub-directories in this path?") << rs->Screen();
    rs->Type("Y");
  }
  rs->Type("\x1b");
  ASSERT_TRUE(AtMenu(rs)) << rs->Screen();
  const Catalogued c = CatalogOf(rs);
  EXPECT_NE(c.disk.find("OLDSTUFF"), std::string::npos) << c.disk;
  EXPECT_FALSE(c.files.empty());
  EXPECT_EQ(RunCommand("sha256sum " + Quote(file.string())), before);
}

// Members named with absolute paths or ".." stay inside the drive.
TEST(ArchiveDisks, MembersNeverLeadOutsideTheDrive) {
  FixtureTree tree;
  const fs::path file = tree.Path("escape.tar");
  RunCommand("python3 -c " +
             Quote("import io, sys, tarfile\n"
                   "t = tarfile.open(sys.argv[1], 'w')\n"
                   "for name in ['/etc/ABS.TXT', '../UP.TXT', 'a/../../../B.TXT']:\n"
                   "    i = tarfile.TarInfo(name); i.size = 3; i.mtime = 676987200\n"
                   "    t.addfile(i, io.BytesIO(b'abc'))\n"
                   "t.close()\n") +
             " " + Quote(file.string()));
  ReadSessionSetup setup;
  setup.folder_a = file;
  ReadSession rs(setup);
  rs.ToMainMenu();
  ReadDriveA(rs, "ESCAPE");
  rs->Type("Q");
  ASSERT_TRUE(rs->finished()) << rs->Screen();
  const std::vector<std::string> expected = {"\\ B.TXT size 3 date 06/15/91", "\\ UP.TXT size 3 date 06/15/91",
                                             "\\ETC ABS.TXT size 3 date 06/15/91"};
  EXPECT_EQ(CatalogOf(rs).files, expected);
}

// A damaged zip and a truncated CD-ROM image: the error screen, then the drive question, and
// the catalog stays whole.
TEST(ArchiveDisks, DamagedFilesShowErrorScreens) {
  struct Case {
    const Format& format;
    const char* name;
  };
  const Case cases[] = {{kFormats[1], "zip with its members' bytes overwritten"},
                        {kFormats[0], "truncated CD-ROM image"}};
  const std::regex error_shown(R"(DISK not ready|\*\*\* Error \d+ reading directory \*\*\*)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureTree tree;
    const fs::path file = MakeFixture(tree, c.format);
    if (c.format.kind == std::string("zip")) {
      std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
      out.seekp(30);
      out << std::string(200, '\xff');
    } else {
      fs::resize_file(file, 25 * 2048);  // inside its directories
    }
    ReadSessionSetup setup;
    setup.folder_a = file;
    ReadSession rs(setup);
    rs.ToMainMenu();
    rs->Type("1");
    rs->Type("A:\\\r");
    bool shown = false;
    for (int answers = 0; answers < 10 && !shown; ++answers) {
      shown = std::regex_search(rs->Screen(), error_shown);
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

}  // namespace
}  // namespace ox5
