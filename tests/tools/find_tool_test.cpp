// ox5-find: the same matches as OX5-READ's find screen, its filters and output forms, damaged
// catalogs among sound ones, and the files that stand on more than one disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/long_names.h"
#include "catalog/options.h"
#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"
#include "tools/find/find_tool.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

constexpr int kMarch85 = 1922;
constexpr int kJune90 = (90 - 80) * 372 + 5 * 31 + 14;

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteCatalog(const fs::path& dta, const CatalogBuilder& c) {
  WriteCatalogFiles(fs::path(dta).replace_extension(), c.Bytes());
}

// The parts between separators, empty ones kept; a text ending in the separator (a line
// ending in "\n") has no empty part after it.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = std::min(text.find(separator, from), text.size());
    parts.push_back(text.substr(from, end - from));
    from = end + 1;
    if (from == text.size() && text.back() != '\n') parts.emplace_back();
  }
  return parts;
}

// Files whose names tell the find rules apart, on two disks, one name in CP437 beyond ASCII.
CatalogBuilder FindRules() {
  CatalogBuilder c;
  const int one = c.AddDisk("ONE");
  const int root = c.AddPath(one, "", 0);
  c.AddFile(root, "READ", "ME", 1500, kMarch85);
  c.AddFile(root, "READ", "", 7);
  c.AddFile(root, "ABC", "BAS", 100, kJune90);
  c.AddFile(root, "A", "BUS", 200);
  c.AddFile(root, "B", "BAS", 300);
  const int games = c.AddPath(one, "GAMES", 1);
  c.AddFile(games, "ALPHA", "BAT", 40960, kJune90);
  c.AddFile(games, "ABC", "BA", 5);
  c.AddFile(c.AddPath(one, "SUB.DIR", 2), "M\x9ALLER", "TXT", 64);
  const int two = c.AddDisk("TWO");
  c.AddFile(c.AddPath(two, "", 0), "READ", "ME", 12);
  c.AddFile(c.AddPath(two, "DOCS", 1), "NOTES", "TXT", 999, kMarch85);
  return c;
}

// A find-screen line as its fields: name.ext, disk, size, mm/dd/yy, directory name.
std::string ScreenMatch(const std::string& line) {
  return DottedName(line.substr(0, 8) + line.substr(9, 3)) + "|" + TrimBlanks(line.substr(14, 11)) + "|" +
         TrimBlanks(line.substr(25, 9)) + "|" + line.substr(36, 8) + "|" + TrimBlanks(line.substr(47, 12));
}

// An ox5-find line as the same fields, its CP437 name back to bytes for the comparison.
std::string ToolMatch(const std::string& line) {
  const std::vector<std::string> f = Split(line, '\t');
  EXPECT_EQ(f.size(), 10u) << line;
  if (f.size() != 10) return line;
  const std::string iso = f[5];  // yyyy-mm-dd
  const std::string date = iso.substr(5, 2) + "/" + iso.substr(8, 2) + "/" + iso.substr(2, 2);
  const std::string dir = f[2].substr(f[2].rfind('\\') + 1);
  return *Utf8ToCp437(f[3]) + "|" + f[1] + "|" + f[4] + "|" + date + "|" + dir;
}

TEST(FindTool, FindsWhatTheFindScreenFindsInTheSameOrder) {
  ReadSession rs;
  const CatalogBytes bytes = FindRules().Bytes();
  WriteBytes(rs.HostDir('C') / "OX5-FILE.DTA", bytes.dta);
  rs.ToMainMenu();
  for (const std::string pattern : {"*.*", "A*.B?S", "READ", "*.TXT", "*.BA", "*", "READ.*", "NONE.*"}) {
    rs->Type("6" + pattern + "\r");
    std::vector<std::string> on_screen;
    for (int row = 3; row <= 23 && rs->Text(row, 1, 1) != " "; ++row)
      on_screen.push_back(ScreenMatch(rs->Text(row, 1, 59)));
    if (on_screen.empty()) {
      EXPECT_EQ(rs->Text(14, 31, 17), "No matching files") << pattern;
    }
    rs->Type("\r");

    // The catalogs of the data drive, as the programs find them: OX5-FILE on C:; --dos, the
    // find screen's rules.
    Dos dos(rs.drives());
    std::string error;
    const auto request = ParseFindArguments({"--dos", pattern}, error);
    ASSERT_TRUE(request) << error;
    std::ostringstream out, err;
    const int status = RunFind(*request, dos, out, err);
    std::vector<std::string> found;
    for (const std::string& line : Split(out.str(), '\n')) found.push_back(ToolMatch(line));
    EXPECT_EQ(found, on_screen) << pattern;
    EXPECT_EQ(status, on_screen.empty() ? 1 : 0) << pattern;
    EXPECT_EQ(err.str(), "") << pattern;
  }
}

struct ToolRun {
  int status;
  std::string out, err;
};

class FindToolRun : public ::testing::Test {
 protected:
  // ox5-find lies in the same folder as this test program.
  ToolRun Find(const std::string& args) {
    const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "ox5-find";
    const std::string command =
        "cd '" + tree_.root().string() + "' && '" + tool.string() + "' " + args + " > out 2> err; echo $? > rc";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return {std::stoi(tree_.Read("rc")), tree_.Read("out"), tree_.Read("err")};
  }
  FixtureTree tree_;
};

TEST_F(FindToolRun, PrintsEveryFieldAsUtf8AndFiltersOnTheDescriptionFields) {
  CatalogBuilder c = FindRules();
  c.Describe(3, "Utility", "Old letters");        // READ.ME of ONE
  c.Describe(12, "Docs", "Briefe an M\x9Aller");  // MÜLLER.TXT
  WriteCatalog(tree_.Path("CAT.DTA"), c);

  ToolRun run = Find(
      "'m\xC3\x9C"
      "ller.*' CAT.DTA");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "CAT.DTA\tONE\t\\GAMES\\SUB.DIR\tM\xC3\x9CLLER.TXT\t64\t1980-01-01\tDocs\tBriefe an M\xC3\x9Cller"
            "\t\\GAMES\\SUB.DIR\t\n");

  run = Find("--json read.me CAT.DTA");
  EXPECT_EQ(run.out,
            "{\"catalog\": \"CAT.DTA\", \"disk\": \"ONE\", \"path\": \"\\\\\", \"long_path\": \"\\\\\", "
            "\"name\": \"READ.ME\", \"long_name\": null, \"size\": 1500, "
            "\"date\": \"1985-03-01\", \"category\": \"Utility\", \"description\": \"Old letters\"}\n"
            "{\"catalog\": \"CAT.DTA\", \"disk\": \"TWO\", \"path\": \"\\\\\", \"long_path\": \"\\\\\", "
            "\"name\": \"READ.ME\", \"long_name\": null, \"size\": 12, "
            "\"date\": \"1980-01-01\", \"category\": \"\", \"description\": \"\"}\n");

  struct Case {
    const char* filters;
    const char* names;  // the names found, one per line
    int status;
  } cases[] = {
      {"--category UTIL", "READ.ME", 0},
      {"--description 'm\xC3\x9C'", "M\xC3\x9CLLER.TXT", 0},
      {"--description LETTERS --category docs", "", 1},
      {"--category ''", "READ.ME|READ|ABC.BAS|A.BUS|B.BAS|ALPHA.BAT|ABC.BA|M\xC3\x9CLLER.TXT|READ.ME|NOTES.TXT", 0},
  };
  for (const Case& k : cases) {
    run = Find(std::string(k.filters) + " '*' CAT.DTA");
    std::string names;
    for (const std::string& line : Split(run.out, '\n')) names += (names.empty() ? "" : "|") + Split(line, '\t')[3];
    EXPECT_EQ(names, k.names) << k.filters;
    EXPECT_EQ(run.status, k.status) << k.filters;
  }
}

TEST_F(FindToolRun, ADamagedCatalogAmongThreeIsReportedAndTheOthersAreSearched) {
  CatalogBuilder one, two, three;
  one.AddFile(one.AddPath(one.AddDisk("ONE"), "", 0), "PACMAN", "COM", 1);
  two.AddFile(two.AddPath(two.AddDisk("TWO"), "", 0), "PACMAN", "COM", 2);
  three.AddFile(three.AddPath(three.AddDisk("THREE"), "", 0), "PACMAN", "COM", 3);
  two.record(3).set_next(3);  // the file leads to itself
  WriteCatalog(tree_.Path("ONE.DTA"), one);
  WriteCatalog(tree_.Path("TWO.DTA"), two);
  WriteCatalog(tree_.Path("THREE.DTA"), three);

  ToolRun run = Find("pacman.com ONE.DTA TWO.DTA THREE.DTA");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            "ONE.DTA\tONE\t\\\tPACMAN.COM\t1\t1980-01-01\t\t\t\\\t\n"
            "THREE.DTA\tTHREE\t\\\tPACMAN.COM\t3\t1980-01-01\t\t\t\\\t\n");
  EXPECT_EQ(run.err,
            "ox5-find: TWO.DTA is damaged (1 violations; the first: record 3: next 3 leads to a record "
            "already reached (a circle or a shared record)); ox5-check lists them all\n");

  run = Find("pacman.com ONE.DTA MISSING.DTA");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "ONE.DTA\tONE\t\\\tPACMAN.COM\t1\t1980-01-01\t\t\t\\\t\n");
  EXPECT_EQ(run.err, "ox5-find: cannot read MISSING.DTA: No such file or directory\n");

  tree_.File("HUGE.DTA", std::string(kMaxRecords * kRecordSize + 1, '\0'));
  run = Find("'*.*' HUGE.DTA");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "ox5-find: cannot read HUGE.DTA: 1048545 bytes, more than a catalog file can hold\n");
}

TEST_F(FindToolRun, AWrongCommandLineShowsTheUsage) {
  for (const char* args : {"", "--json", "--category", "--bogus '*.*'", "--duplicates --category X",
                           "--duplicates --dos", "--help --json"}) {
    const ToolRun run = Find(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_NE(run.err.find("Usage: ox5-find"), std::string::npos) << args;
  }
  EXPECT_EQ(Find("--help").out, kFindUsage);
  EXPECT_EQ(Find("--version").out.rfind("ox5-find (ORBINEX 5) ", 0), 0u);
}

// A stick read from a host folder: a directory and files with long names beside their 8.3 ones.
TEST_F(FindToolRun, LongNamesAreMatchedAsWellAndPrintedWithTheirLongPath) {
  CatalogBuilder c;
  const int disk = c.AddDisk("STICK");
  const int root = c.AddPath(disk, "", 0);
  const int euro = c.AddFile(root, "_10~4AQS", "TXT", 5);  // "€ 100.txt": no 8.3 name can hold "€"
  const int dir = c.AddPath(disk, "TR\x8A~CM60", 1);
  const int spaces = c.AddFile(dir, "LON~M42T", "TXT", 37);
  const int readme = c.AddFile(dir, "README", "TXT", 10);
  const int renamed = c.AddFile(dir, "NOTES", "TXT", 20);
  const int makefile = c.AddFile(dir, "MAKEFILE", "", 30);
  WriteCatalog(tree_.Path("CAT.DTA"), c);
  auto entry = [&c](int index, std::string host_name) {
    const Record& r = c.record(index);
    return std::pair<int, LongName>(index, {r.kind(), RecordNameField(r), r.parent(), std::move(host_name)});
  };
  std::pair<int, LongName> renamed_since = entry(renamed, "shopping list.txt");
  renamed_since.second.name = "LIST    TXT";  // renamed since: its entry no longer holds
  LongNames names = {entry(euro, "\xE2\x82\xAC 100.txt"),
                     entry(dir, "tr\xC3\xA8s_long_directory_name_here"),
                     entry(spaces, "Long File Name With Spaces 37.txt"),
                     entry(readme, "readme.txt"),
                     renamed_since,
                     entry(makefile, "Makefile")};
  tree_.File("CAT.DTL", FormatLongNames(names));

  ToolRun run = Find("'Long File*' CAT.DTA");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "CAT.DTA\tSTICK\t\\TR\xC3\xA8~CM60\tLON~M42T.TXT\t37\t1980-01-01\t\t"
            "\t\\tr\xC3\xA8s_long_directory_name_here\tLong File Name With Spaces 37.txt\n");
  run = Find("--json 'Long File*' CAT.DTA");
  EXPECT_EQ(run.out,
            "{\"catalog\": \"CAT.DTA\", \"disk\": \"STICK\", \"path\": \"\\\\TR\xC3\xA8~CM60\", "
            "\"long_path\": \"\\\\tr\xC3\xA8s_long_directory_name_here\", \"name\": \"LON~M42T.TXT\", "
            "\"long_name\": \"Long File Name With Spaces 37.txt\", \"size\": 37, \"date\": \"1980-01-01\", "
            "\"category\": \"\", \"description\": \"\"}\n");

  struct Case {
    const char* pattern;
    const char* found;  // name and long name of each match, "|" between matches
  } cases[] = {
      {"'*spaces*'", "LON~M42T.TXT Long File Name With Spaces 37.txt"},
      {"'\xE2\x82\xAC*'", "_10~4AQS.TXT \xE2\x82\xAC 100.txt"},
      {"README.TXT", "README.TXT readme.txt"},  // case is not looked at
      {"LON~M42T.*", ""},                       // the long name is the name: not the 8.3 one
      {"'--dos' LON~M42T.*", "LON~M42T.TXT Long File Name With Spaces 37.txt"},  // unless asked for
      {"'shopping*'", ""},          // an entry that no longer holds is no name
      {"NOTES.TXT", "NOTES.TXT "},  // so the file goes by its 8.3 name
      {"'tr*'", ""},                // a directory is no file
      // By the find screen's rules "*37*" would take MAKEFILE (any name, no extension).
      {"'*37*'", "LON~M42T.TXT Long File Name With Spaces 37.txt"},
      {"'make*'", "MAKEFILE Makefile"},
      {"'*[0-9].txt'", "_10~4AQS.TXT \xE2\x82\xAC 100.txt|LON~M42T.TXT Long File Name With Spaces 37.txt"},
      {"'[!lr]*.txt'", "_10~4AQS.TXT \xE2\x82\xAC 100.txt|NOTES.TXT "},
  };
  for (const Case& k : cases) {
    run = Find(std::string(k.pattern) + " CAT.DTA");
    std::string found;
    for (const std::string& line : Split(run.out, '\n')) {
      const std::vector<std::string> f = Split(line, '\t');
      found += (found.empty() ? "" : "|") + f.at(3) + " " + f.at(9);
    }
    EXPECT_EQ(found, k.found) << k.pattern;
    EXPECT_EQ(run.status, found.empty() ? 1 : 0) << k.pattern;
  }

  // The catalogs of the data drive (C:, the tree) are read through the DOS layer, long names and all.
  Dos dos(tree_.Drives());
  Options defaults;
  SaveOptions(dos, defaults);
  std::string error;
  const auto request = ParseFindArguments({"long file*"}, error);
  ASSERT_TRUE(request) << error;
  std::ostringstream out, err;
  EXPECT_EQ(RunFind(*request, dos, out, err), 0) << err.str();
  EXPECT_EQ(out.str(),
            "C:CAT.DTA"
            "\tSTICK\t\\TR\xC3\xA8~CM60\tLON~M42T.TXT\t37\t1980-01-01\t\t"
            "\t\\tr\xC3\xA8s_long_directory_name_here\tLong File Name With Spaces 37.txt\n");
}

// A stick's files with no extension and no long name (README, TODO ...): a shell pattern
// finds only the file it names, where the find screen's rules read "*party*" as "*.".
TEST_F(FindToolRun, AShellPatternTakesNoFileWithoutAnExtension) {
  CatalogBuilder c;
  const int root = c.AddPath(c.AddDisk("USB"), "", 0);
  c.AddFile(root, "README", "", 1);
  c.AddFile(root, "TODO", "", 2);
  c.AddFile(root, "PARTY", "TXT", 3);
  c.AddFile(root, "PARTY", "", 4);
  WriteCatalog(tree_.Path("USB.DTA"), c);
  struct Case {
    const char* args;
    const char* names;
  } cases[] = {
      {"'*party*'", "PARTY.TXT|PARTY"},
      {"'*party'", "PARTY"},
      {"'party.*'", "PARTY.TXT"},  // a dot must be there
      {"--dos '*party*'", "README|TODO|PARTY"},
      {"--dos 'party.*'", "PARTY.TXT|PARTY"},
  };
  for (const Case& k : cases) {
    const ToolRun run = Find(std::string(k.args) + " USB.DTA");
    std::string names;
    for (const std::string& line : Split(run.out, '\n')) names += (names.empty() ? "" : "|") + Split(line, '\t').at(3);
    EXPECT_EQ(names, k.names) << k.args;
  }
}

// Without catalog names: C: of the drives file, else the current folder when it holds the
// options file, else ~/orbinex; when none holds it, the error names where it looked.
TEST(FindDrives, TheCatalogFolderIsLookedForWhereTheProgramsKeepIt) {
  FixtureTree tree;
  fs::create_directories(tree.Path("here"));
  fs::create_directories(tree.Path("home/orbinex"));
  const std::string here = tree.Path("here").string(), home = tree.Path("home").string();
  DriveMap from_file = DriveMap::Default(here);
  from_file.Map('C', tree.Path("cats").string());
  FindDrives d = ChooseFindDrives(from_file, here, home);
  EXPECT_EQ(d.map.Root(3), tree.Path("cats").string());
  EXPECT_EQ(d.looked_in, std::vector<std::string>{tree.Path("cats").string()});

  d = ChooseFindDrives(DriveMap::Default(here), here, home);
  EXPECT_EQ(d.map.Root(3), home + "/orbinex");
  EXPECT_EQ(d.looked_in, (std::vector<std::string>{here, home + "/orbinex"}));
  const std::string message = NoOptionsFileMessage(d.looked_in);
  EXPECT_EQ(message.rfind("no OX5-PGM.DTA in " + here + " or in " + home + "/orbinex, so no catalogs", 0), 0u)
      << message;
  EXPECT_NE(message.find("ox5-find PATTERN ~/orbinex/OX5-FILE.DTA"), std::string::npos) << message;

  tree.File("here/OX5-PGM.DTA", "\"OX5-READ\"\r\n");
  d = ChooseFindDrives(DriveMap::Default(here), here, home);
  EXPECT_EQ(d.map.Root(3), here);
}

TEST_F(FindToolRun, DuplicatesAreTheFilesOnMoreThanOneDiskWithTheSameNameSizeAndDate) {
  CatalogBuilder a, b;
  const int a1 = a.AddPath(a.AddDisk("GAMES1"), "", 0);
  const int games2 = a.AddDisk("GAMES2");
  a.AddPath(games2, "", 0);
  const int a2 = a.AddPath(games2, "GAMES", 1);
  a.AddFile(a1, "PACMAN", "COM", 12345, kMarch85);
  a.AddFile(a2, "PACMAN", "COM", 12345, kMarch85);
  a.AddFile(a1, "README", "", 10, kMarch85);
  a.AddFile(a2, "README", "", 11, kMarch85);  // another size
  a.AddFile(a1, "NOTES", "TXT", 10, kMarch85);
  a.AddFile(a2, "NOTES", "TXT", 10, kJune90);  // another date
  const int b1 = b.AddPath(b.AddDisk("BACKUP"), "", 0);
  b.AddFile(b1, "PACMAN", "COM", 12345, kMarch85);
  b.AddFile(b1, "README", "", 12, kMarch85);
  WriteCatalog(tree_.Path("A.DTA"), a);
  WriteCatalog(tree_.Path("B.DTA"), b);

  const ToolRun run = Find("--duplicates A.DTA B.DTA");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "PACMAN.COM, 12345 bytes, 1985-03-01: 3 copies, 24690 bytes in the extra copies\n"
            "\tA.DTA\tGAMES1\t\\\n"
            "\tA.DTA\tGAMES2\t\\GAMES\n"
            "\tB.DTA\tBACKUP\t\\\n");
  EXPECT_EQ(Find("--duplicates B.DTA").status, 1);
}

// From end to end: a folder read by OX5-READ, then a file found from the shell by its long name.
TEST(FindTool, AFileReadFromAHostFolderIsFoundByItsLongNameAndShownWithItsLongPath) {
  ReadSession rs;
  const fs::path folder = rs.HostDir('A') / "tr\xC3\xA8s_long_directory_name_here";
  fs::create_directories(folder);
  std::ofstream(folder / "Long File Name With Spaces 37.txt") << "found";
  std::ofstream(folder / "Long Road Ahead.txt") << "not this one";
  rs.ToMainMenu();
  rs->Type("1");
  ReadWholeDisk(rs.session(), "A:\\", "STICK");
  rs->Type("\x1bQ");
  ASSERT_TRUE(rs->finished()) << rs->Screen();

  const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "ox5-find";
  const fs::path out = rs.HostDir('C') / "out";
  const std::string command = "cd '" + rs.HostDir('C').string() + "' && '" + tool.string() +
                              "' 'Long File*' OX5-FILE.DTA > '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(out);
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::string> f = Split(line, '\t');
  ASSERT_EQ(f.size(), 10u) << line;
  EXPECT_EQ(f[1] + "|" + f[2] + "|" + f[3] + "|" + f[4], "STICK|\\TR\xC3\xA8~CM60|LON~M42T.TXT|5") << line;
  EXPECT_EQ(f[8] + "|" + f[9], "\\tr\xC3\xA8s_long_directory_name_here|Long File Name With Spaces 37.txt\n");
}

// Accented host names get short names in the code page's upper case, which the find screen
// takes typed back in either case, and ox5-find finds by the long name in either case; a name
// in Latin-1 (no UTF-8) is kept byte for byte, found by its letters or "?", shown with a mark.
TEST(FindTool, AccentedAndLatin1NamesAreFoundInEitherCase) {
  ReadSession rs;
  fs::create_directories(rs.HostDir('A') / "\xC3\x89t\xC3\xA9");
  std::ofstream(rs.HostDir('A') / "r\xC3\xA9sum\xC3\xA9.pdf") << "cv";
  std::ofstream(rs.HostDir('A') / "\xC3\x89t\xC3\xA9" / "na\xC3\xAFve.md") << "md";
  std::ofstream(rs.HostDir('A') / "caf\xE9.txt") << "latin-1";
  rs.ToMainMenu();
  rs->Type("1");
  ReadWholeDisk(rs.session(), "A:\\", "STICK");

  // The short name typed back as the terminal hands the letters over (CP437 bytes), in small
  // letters: the field shows them in upper case, and the file is found.
  rs->Type(
      "\x1b"
      "6r\x82s*.*\r");
  EXPECT_EQ(rs->Text(1, 18, 21), "Location(s) of R\x90S*.*") << rs->Screen();
  EXPECT_EQ(rs->Text(3, 1, 4), "R\x90S~") << rs->Screen();
  EXPECT_EQ(rs->Text(4, 1, 12), std::string(12, ' ')) << rs->Screen();
  const std::string short_name = TrimBlanks(rs->Text(3, 1, 8)) + "." + rs->Text(3, 10, 3);
  std::string typed = short_name;  // the whole short name in small letters
  for (char& c : typed) c = c == '\x90' ? '\x82' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  rs->Type("\r6" + typed + "\r");
  EXPECT_EQ(rs->Text(1, 18, 15 + static_cast<int>(short_name.size())), "Location(s) of " + short_name) << rs->Screen();
  EXPECT_EQ(rs->Text(3, 1, 4), "R\x90S~") << rs->Screen();
  rs->Type("\r\x1bQ");
  ASSERT_TRUE(rs->finished()) << rs->Screen();

  const fs::path catalog = rs.HostDir('C') / "OX5-FILE.DTA";
  auto found = [&](const std::string& pattern, bool dos_rules = false) {
    std::string error;
    const auto request = dos_rules ? ParseFindArguments({"--dos", pattern, catalog.string()}, error)
                                   : ParseFindArguments({pattern, catalog.string()}, error);
    EXPECT_TRUE(request) << error;
    Dos dos(rs.drives());
    std::ostringstream out, err;
    RunFind(*request, dos, out, err);
    std::vector<std::string> names;
    for (const std::string& line : Split(out.str(), '\n')) {
      const std::vector<std::string> f = Split(line, '\t');
      if (f.size() == 10) names.push_back(f[3] + "|" + f[9]);
    }
    return names;
  };
  const std::string resume = Cp437ToUtf8(short_name) + "|r\xC3\xA9sum\xC3\xA9.pdf";
  for (const char* pattern : {"r\xC3\xA9sum\xC3\xA9*", "R\xC3\x89SUM\xC3\x89*", "R\xC3\x89sUm\xC3\xA9.PDF"}) {
    EXPECT_EQ(found(pattern), std::vector<std::string>{resume}) << pattern;
  }
  // By the 8.3 name with the find screen's rules, typed in either case as well.
  for (const char* pattern : {"R\xC3\x89S~*.*", "r\xC3\xA9s~*.pdf"}) {
    EXPECT_EQ(found(pattern, true), std::vector<std::string>{resume}) << pattern;
  }
  EXPECT_EQ(found("NA\xC3\x8F*").size(), 0u);  // Ï is not in the code page: ï stays ï
  EXPECT_EQ(found("na\xC3\xAFve.md").size(), 1u);
  for (const char* pattern : {"caf\xC3\xA9.txt", "CAF\xC3\x89.TXT", "caf?.txt"}) {
    const std::vector<std::string> latin1 = found(pattern);
    ASSERT_EQ(latin1.size(), 1u) << pattern;
    EXPECT_EQ(latin1[0].substr(latin1[0].find('|')), "|caf\xEF\xBF\xBD.txt") << pattern;
  }
  const LongNames on_file = LoadLongNames(*std::make_unique<Dos>(rs.drives()), "C:OX5-FILE.DTA");
  bool kept = false;
  for (const auto& [index, entry] : on_file) kept = kept || entry.host_name == "caf\xE9.txt";
  EXPECT_TRUE(kept) << "the Latin-1 name byte for byte in the long-name file";
}

TEST(DuplicateFinder, GroupsWhoseExtraCopiesTakeMostComeFirstAndCopiesOnOneDiskCount) {
  CatalogBuilder c;
  const int disk = c.AddDisk("ONE");
  const int one = c.AddPath(disk, "", 0);
  const int sub = c.AddPath(disk, "SUB", 1);
  const int two = c.AddPath(c.AddDisk("TWO"), "", 0);
  for (const int path : {one, two}) {
    c.AddFile(path, "SMALL", "DAT", 10);
    c.AddFile(path, "BIG", "DAT", 1000);
  }
  c.AddFile(one, "TWICE", "DAT", 5000);  // twice on one disk, in two folders: copies too
  c.AddFile(sub, "TWICE", "DAT", 5000);
  c.AddFile(sub, "ONCE", "DAT", 9000);
  const CatalogBytes bytes = c.Bytes();
  const CatalogTree tree = WalkCatalog(bytes);
  ASSERT_TRUE(tree.violations.empty());
  DuplicateFinder finder;
  finder.Add("C.DTA", FilesInRecordOrder(bytes, tree));
  std::ostringstream out;
  EXPECT_EQ(finder.Print(out, true), 3);
  const std::vector<std::string> lines = Split(out.str(), '\n');
  ASSERT_EQ(lines.size(), 3u) << out.str();
  EXPECT_EQ(lines[0],
            "{\"name\": \"TWICE.DAT\", \"size\": 5000, \"date\": \"1980-01-01\", \"copies\": 2, "
            "\"extra_bytes\": 5000, \"places\": [{\"catalog\": \"C.DTA\", \"disk\": \"ONE\", \"path\": \"\\\\\"}, "
            "{\"catalog\": \"C.DTA\", \"disk\": \"ONE\", \"path\": \"\\\\SUB\"}]}");
  EXPECT_EQ(lines[1].rfind("{\"name\": \"BIG.DAT\", \"size\": 1000, \"date\": \"1980-01-01\", \"copies\": 2, "
                           "\"extra_bytes\": 1000, \"places\": [{\"catalog\": \"C.DTA\", \"disk\": \"ONE\"",
                           0),
            0u)
      << lines[1];
  EXPECT_EQ(lines[2].rfind("{\"name\": \"SMALL.DAT\"", 0), 0u) << lines[2];
}

}  // namespace
}  // namespace ox5
