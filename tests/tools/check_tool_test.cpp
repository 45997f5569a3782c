// The ox5-check program itself: its exit status, its output and where it finds the .DT2.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalog/catalog_check.h"
#include "catalog/catalog_store.h"
#include "catalog/long_names.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

// What one run leaves behind. The status is 0 for a catalog without violations, 1 for one with
// violations, and 2 when the catalog cannot be read or the arguments are wrong.
struct ToolRun {
  int status;
  std::string out, err;
};

// Runs the real program as a child process on files in a fixture tree of the test's own. The
// catalogs come from CatalogBuilder through Write, or from a CatalogStore working on the same tree
// as its drive C:.
class CheckTool : public ::testing::Test {
 protected:
  // ox5-check lies in the same folder as this test program.
  ToolRun Check(const std::string& args) {
    // The link leads to the running test program, so the tool is found from any working directory.
    const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "ox5-check";
    // The shell puts output, errors and status into three files, which the next run overwrites. As
    // echo comes last, std::system returns 0 even when the tool fails; another value means the
    // command line itself went wrong. The arguments go in as they are, so file names must be
    // quoted by Path().
    const std::string command = "'" + tool.string() + "' " + args + " > '" + tree_.Path("out").string() + "' 2> '" +
                                tree_.Path("err").string() + "'; echo $? > '" + tree_.Path("rc").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return {std::stoi(tree_.Read("rc")), tree_.Read("out"), tree_.Read("err")};
  }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    tree_.File(name, std::string(bytes.begin(), bytes.end()));
  }
  // Quoted for the shell; calls that take a file name directly use tree_.Path instead.
  std::string Path(const std::string& name) { return "'" + tree_.Path(name).string() + "'"; }
  // What a Python program prints that reads the last output back (its file is sys.argv[1]).
  std::string ReadBackWithPython(const std::string& program) {
    // The program stands between single quotes, so it may hold double quotes but no single ones.
    // It reads the output of the latest Check and must run before the next one.
    const std::string command = "python3 -c '" + program + "' " + Path("out") + " > " + Path("read");
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return tree_.Read("read");
  }

  // The header is record 0, the disk 1, the root 2 and PACMAN.COM 3. Returned by value, so a test
  // can damage its own copy.
  CatalogBuilder Sample() {
    CatalogBuilder b;
    const int disk = b.AddDisk("GAMES", 5, 320);
    const int root = b.AddPath(disk, "", 0, 12345);
    const int file = b.AddFile(root, "PACMAN", "COM", 12345, 1922, 0x21);
    b.Describe(file, "GAMES", "Maze game");
    return b;
  }

  FixtureTree tree_;
};

TEST_F(CheckTool, ACleanCatalogExitsWithZero) {
  const CatalogBytes bytes = Sample().Bytes();
  Write("CAT.DTA", bytes.dta);
  Write("cat.dt2", *bytes.dt2);  // found beside it in any case
  const ToolRun run = Check(Path("CAT.DTA"));
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "CAT.DTA: no violations\n");

  const ToolRun tree = Check("--tree " + Path("CAT.DTA"));
  EXPECT_EQ(tree.status, 0);
  EXPECT_EQ(tree.out, RenderTree(bytes));
  // Makes sure that the two sides do not merely agree on a tree without descriptions.
  EXPECT_NE(tree.out.find("description \"Maze game\""), std::string::npos) << tree.out;

  const ToolRun json = Check("--json " + Path("CAT.DTA"));
  EXPECT_EQ(json.out, RenderJson(bytes));
}

TEST_F(CheckTool, AJournalLeftBehindIsReportedAndCheckedAsTheNextOpenLeavesIt) {
  Dos dos(tree_.Drives());
  CreateCatalogFile(dos, "C:CAT.DTA");
  CatalogStore store(dos);
  store.SetFileNames("C:CAT.DTA", "C:CAT.DT2");
  store.OpenCatalog();
  store.FindDiskByName("GAMES");
  store.AddDisk("GAMES", 5, 320);
  store.Flush();  // the files as a program killed at its next key wait leaves them
  // A copy, since the killed program's lock went with it; this store still holds its own.
  const std::string dta = tree_.Read("CAT.DTA");
  // Read while the store is still open: the close writes the header, and the pair would no longer
  // be that of a program cut off.
  const std::string journal = tree_.Read("CAT.DTJ");
  // The journal is looked up by the catalog's own name, so both copies must be renamed alike.
  tree_.File("KILLED.DTA", dta);
  tree_.File("KILLED.DTJ", journal);
  const ToolRun run = Check(Path("KILLED.DTA"));
  // Without the journal the header would count 1 record and name no disk: still clean, but
  // the disk must be there.
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out,
            "KILLED.DTJ: the catalog was not closed; 1 commits not yet saved; checked as of the last commit, the "
            "journal applied in memory (nothing written; the next program to open the catalog saves them)\n"
            "KILLED.DTA: no violations\n");
  EXPECT_NE(Check("--tree " + Path("KILLED.DTA")).out.find("DISK \"GAMES\""), std::string::npos);
  EXPECT_EQ(tree_.Read("KILLED.DTA"), dta) << "the check changes nothing";
  EXPECT_EQ(tree_.Read("KILLED.DTJ"), journal);
}

TEST_F(CheckTool, ViolationsExitWithOne) {
  CatalogBuilder b = Sample();
  b.record(3).set_next(3);  // the file leads to itself
  const CatalogBytes bytes = b.Bytes();
  Write("CAT.DTA", bytes.dta);
  Write("CAT.DT2", *bytes.dt2);
  const ToolRun run = Check(Path("CAT.DTA"));
  EXPECT_EQ(run.status, 1);
  // PACMAN.COM is the only file in the root, so its chain still holds the 1 record that
  // child_count promises, and the link is the single violation.
  EXPECT_EQ(run.out,
            "record 3: next 3 leads to a record already reached (a circle or a shared record)\n"
            "CAT.DTA: 1 violations\n");

  const ToolRun tree = Check("--tree " + Path("CAT.DTA"));
  EXPECT_EQ(tree.status, 1);
  // With --tree the violations go to the error output, which leaves the standard output to the
  // tree alone; the plain check prints them as its result.
  EXPECT_EQ(tree.err, "record 3: next 3 leads to a record already reached (a circle or a shared record)\n");
  EXPECT_EQ(tree.out, RenderTree(bytes));
}

// A catalog that cannot be read exits with two and says why.
TEST_F(CheckTool, ACatalogThatCannotBeReadSaysWhy) {
  tree_.Dir("DIR.DTA");
  // This one begins with the right letter and is only too short, while TEXT.DTA has the length of
  // two records and begins wrongly. That keeps each reason apart from the others.
  tree_.File("SHORT.DTA", "H\1");
  tree_.File("TEXT.DTA", std::string(64, 'x'));
  tree_.File("LOCKED.DTA", std::string(32, 'H'));
  fs::permissions(tree_.Path("LOCKED.DTA"), fs::perms::none);
  const bool superuser = geteuid() == 0;  // reads every file whatever its rights
  const std::pair<std::string, std::string> cases[] = {
      {"NONE.DTA", "no such file"},
      {"DIR.DTA", "not a catalog but a folder"},
      {"SHORT.DTA", "too short for a catalog (2 bytes; the header record alone is 32)"},
      {"TEXT.DTA", "not a catalog (it does not begin with a header record)"},
      {"LOCKED.DTA", superuser ? "" : "Permission denied"},
  };
  for (const auto& [name, why] : cases) {
    // For the superuser the locked file opens like any other, so its row has no error to expect
    // and is skipped.
    if (why.empty()) continue;
    const ToolRun run = Check(Path(name));
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_EQ(run.err, "ox5-check: cannot read " + tree_.Path(name).string() + ": " + why + "\n");
    EXPECT_EQ(run.out, "");
  }
}

// A catalog that a program has open is not checked: its header is written at the close.
TEST_F(CheckTool, ACatalogInUseIsNotChecked) {
  const CatalogBytes bytes = Sample().Bytes();
  Write("CAT.DTA", bytes.dta);
  Write("CAT.DT2", *bytes.dt2);
  Dos dos(tree_.Drives());
  CatalogStore store(dos);
  store.SetFileNames("C:CAT.DTA", "C:CAT.DT2");
  // This process holds the catalog open while the tool tries to read it from another.
  store.OpenCatalog();
  const ToolRun in_use = Check(Path("CAT.DTA"));
  EXPECT_EQ(in_use.status, 2);
  EXPECT_NE(in_use.err.find("in use by another program"), std::string::npos) << in_use.err;
  store.CloseCatalog();
  // The same file passes once the store has closed it, so the refusal came from the open catalog
  // and not from its contents.
  EXPECT_EQ(Check(Path("CAT.DTA")).status, 0);
}

TEST_F(CheckTool, HelpVersionAndBadArguments) {
  const ToolRun help = Check("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: ox5-check [--tree | --json")) << help.out;
  EXPECT_EQ(help.err, "");
  const ToolRun version = Check("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("ox5-check (ORBINEX 5) ")) << version.out;
  // Three ways to misuse the arguments: no file, an unknown option, and --help with a file name
  // beside it.
  EXPECT_EQ(Check("").status, 2);
  EXPECT_EQ(Check("--frobnicate " + Path("NONE.DTA")).status, 2);
  EXPECT_EQ(Check("--help " + Path("NONE.DTA")).status, 2);
}

TEST_F(CheckTool, TheCsvReadsBackAsTheTreeOfTheCatalog) {
  // The entries cover what a row has to carry: commas and quotes in a text, a directory without
  // files, letters outside ASCII, and a disk without paths.
  CatalogBuilder b;
  const int games = b.AddDisk("GAMES", 5, 320);
  const int root = b.AddPath(games, "", 0, 12345);
  b.Describe(b.AddFile(root, "PACMAN", "COM", 12345, 1922, 0x21), "GAMES", "Maze game, \"classic\"");
  b.AddFile(root, "README", "", 1000);
  b.AddPath(games, "EMPTY", 1);
  const int sub = b.AddPath(games, "SUB.DIR", 2);
  b.Describe(sub, "", "Zwei, drei");
  // 0x9A, 0x81 and the 0xE0 below are Ü, ü and α in code page 437, and the CSV has them in UTF-8.
  // The date is 25 * 372 + 5 * 31 + 14 = 9469, read back as 2005-06-15.
  b.AddFile(sub, "M\x9ALLER", "T\x81T", 70000, (105 - 80) * 372 + 5 * 31 + 14, 0x27);
  b.AddDisk("\xE0LPHA", 2);  // no paths yet
  const CatalogBytes bytes = b.Bytes();
  Write("CAT.DTA", bytes.dta);
  Write("CAT.DT2", *bytes.dt2);

  const ToolRun run = Check("--csv " + Path("CAT.DTA"));
  EXPECT_EQ(run.status, 0) << run.err;
  // The column names take 90 characters and the line end 2, so 100 reach into the first row and
  // show the raw CR LF, which the csv module would hide.
  EXPECT_EQ(run.out.substr(0, 100),
            "disk,disk type,path,name,ext,size,date,attributes,category,description,long path,long name\r\nGAMES,Fi");
  // Read back through Python's csv module: one line per row, the fields joined by "|".
  EXPECT_EQ(ReadBackWithPython("import csv, sys\n"
                               "for row in csv.reader(open(sys.argv[1], newline=\"\", encoding=\"utf-8\")):\n"
                               "    print(\"|\".join(row))"),
            "disk|disk type|path|name|ext|size|date|attributes|category|description|long path|long name\n"
            "GAMES|Fixed Disk||||||||||\n"
            "GAMES|Fixed Disk|\\||||||||\\|\n"
            "GAMES|Fixed Disk|\\|PACMAN|COM|12345|1985-03-01|R--A|GAMES|Maze game, \"classic\"|\\|\n"
            "GAMES|Fixed Disk|\\|README||1000|1980-01-01|---A|||\\|\n"
            "GAMES|Fixed Disk|\\EMPTY||||||||\\EMPTY|\n"
            "GAMES|Fixed Disk|\\EMPTY\\SUB.DIR|||||||Zwei, drei|\\EMPTY\\SUB.DIR|\n"
            "GAMES|Fixed Disk|\\EMPTY\\SUB.DIR|M\u00dcLLER|T\u00fcT|70000|2005-06-15|RHSA|||\\EMPTY\\SUB.DIR|\n"
            "\u03b1LPHA|SS, 9 Sec.||||||||||\n");
}

// A directory and a file with long names, and one entry made for a parent the file no longer has.
TEST_F(CheckTool, TheLongNamesBesideTheCatalogAreShownAndAnEntryThatNoLongerHoldsIsANote) {
  CatalogBuilder b = Sample();  // the disk 1, its root 2, PACMAN.COM 3
  // 0x8A is è in code page 437. This directory becomes record 4 and the file in it record 5. No
  // byte total is passed, so the tree shows bytes 0 although the file has 37.
  const int dir = b.AddPath(1, "TR\x8A~CM60", 1);
  const int file = b.AddFile(dir, "LON~M42T", "TXT", 37);
  const CatalogBytes bytes = b.Bytes();
  Write("CAT.DTA", bytes.dta);
  Write("CAT.DT2", *bytes.dt2);
  // Taken before a long-name file exists, as the measure for the damaged ones further down.
  const std::string plain = Check(Path("CAT.DTA")).out, json = Check("--json " + Path("CAT.DTA")).out,
                    csv = Check("--csv " + Path("CAT.DTA")).out;
  // The first entry gives record 4 as the parent of PACMAN.COM, which lies in the root, record 2.
  // Kind and name fit, so it fails by its parent alone; the other two agree with their records.
  const LongNames names = {{3, {'F', RecordNameField(b.record(3)), dir, "pacman.com"}},
                           {dir, {'P', RecordNameField(b.record(dir)), 1, "tr\xC3\xA8s_long_directory_name_here"}},
                           {file, {'F', RecordNameField(b.record(file)), dir, "Long File Name With Spaces 37.txt"}}};
  tree_.File("cat.dtl", FormatLongNames(names));  // found beside it in any case
  // The program puts the six characters of "note: " before the text. JSON has the text without
  // them, hence the substr(6) below.
  const std::string note =
      "note: record 3: the long name \"pacman.com\" no longer holds: the record's parent is 2 now; "
      "it was made under 4\n";

  ToolRun run = Check(Path("CAT.DTA"));
  EXPECT_EQ(run.status, 0);
  // A note does not raise the exit status. The plain check prints it with the result, while --tree
  // and --json send it to the error output.
  EXPECT_EQ(run.out, note + "CAT.DTA: no violations\n");
  run = Check("--tree " + Path("CAT.DTA"));
  EXPECT_EQ(run.err, note);
  EXPECT_NE(
      run.out.find("  PATH \"\\TR\xC3\xA8~CM60\" files 1 bytes 0 long_path \"\\tr\xC3\xA8s_long_directory_name_here\"\n"
                   "    FILE \"LON~M42T.TXT\" size 37 date 01/01/80 attr ---A category \"\" description \"\" "
                   "long_name \"Long File Name With Spaces 37.txt\"\n"),
      std::string::npos)
      << run.out;
  run = Check("--json " + Path("CAT.DTA"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, note);
  // Read back as JSON: each path's long_path and long_name, each file's long_name, the notes.
  EXPECT_EQ(
      ReadBackWithPython("import json, sys\n"
                         "c = json.load(open(sys.argv[1], encoding=\"utf-8\"))\n"
                         "for p in c[\"disks\"][0][\"paths\"]:\n"
                         "    print(p[\"long_path\"], p[\"long_name\"], [f[\"long_name\"] for f in p[\"files\"]])\n"
                         "print(*c[\"notes\"], len(c[\"violations\"]), sep=\"\\n\")"),
      "\\ None [None]\n"
      "\\tr\xC3\xA8s_long_directory_name_here tr\xC3\xA8s_long_directory_name_here "
      "['Long File Name With Spaces 37.txt']\n" +
          note.substr(6) + "0\n");
  run = Check("--csv " + Path("CAT.DTA"));
  EXPECT_NE(run.out.find(",\\tr\xC3\xA8s_long_directory_name_here,Long File Name With Spaces 37.txt\r\n"),
            std::string::npos)
      << run.out;

  // A long-name file that is damaged, cut, foreign or no file at all changes nothing.
  const std::string text = FormatLongNames(names);
  // The garbage holds a zero byte, so its length of 13 is given. The cut one keeps the first line,
  // its newline and 7 characters of the first entry. The foreign one has its entries whole behind
  // a different first line, so that line alone decides.
  const std::pair<const char*, std::string> damaged[] = {
      {"garbage", std::string("\x01\xFF\0garbage\n\n\n", 13)},
      {"cut in its first entry", text.substr(0, text.find('\n') + 8)},
      {"foreign", "ORBINEX 5 long names 2" + text.substr(text.find('\n'))},
      {"empty", ""},
  };
  for (const auto& [what, contents] : damaged) {
    tree_.File("cat.dtl", contents);
    // Equal to the run without the file, so the note about record 3 is gone as well: no entry of a
    // damaged file is used.
    EXPECT_EQ(Check(Path("CAT.DTA")).out, plain) << what;
    EXPECT_EQ(Check("--csv " + Path("CAT.DTA")).out, csv) << what;
    run = Check("--json " + Path("CAT.DTA"));
    EXPECT_EQ(run.out, json) << what;
    EXPECT_EQ(run.err, "") << what;
    EXPECT_EQ(run.status, 0) << what;
  }
  // The file goes first, since the lookup ignores case and would otherwise find two names that
  // fit.
  fs::remove(tree_.Path("cat.dtl"));
  tree_.Dir("CAT.DTL");
  EXPECT_EQ(Check("--json " + Path("CAT.DTA")).out, json);
}

TEST_F(CheckTool, AMissingCatalogOrBadArgumentsExitWithTwo) {
  // A catalog that cannot be read and wrong arguments share status 2, which leaves 1 to
  // violations.
  EXPECT_EQ(Check(Path("NONE.DTA")).status, 2);
  EXPECT_EQ(Check("").status, 2);
  EXPECT_EQ(Check("--frobnicate " + Path("NONE.DTA")).status, 2);
  EXPECT_EQ(Check("--help " + Path("NONE.DTA")).status, 2);
}

}  // namespace
}  // namespace ox5
