/*
 * Opens, reads, writes, renames and deletes files by DOS path in a host directory tree. A test
 * puts host files into a FixtureTree, builds a Dos from that tree's drive map, acts through DOS
 * paths, and often checks the outcome on the host side through the tree. Failures come as
 * FileError exceptions, which the two helpers turn into plain values, so one comparison covers
 * success and failure. The link tests root drive C: in a subfolder, which leaves room in the same
 * tree for files the drive must not reach.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

// Zero stands for "no error", so comparing the result with a nonzero number also fails when the
// action wrongly succeeds. Exceptions of other types pass through to the test framework.
int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FileError& e) {
    return e.number();
  }
  return 0;
}

// The iterator pair keeps all eight bytes; a string built from a character pointer would stop at
// the first zero, and the zeros are what some tests look for.
std::string Bytes(const std::array<std::uint8_t, 8>& b) { return {b.begin(), b.end()}; }

TEST(DosFileTest, RandomRecordsReadZerosBeyondTheEnd) {
  FixtureTree tree;
  Dos dos(tree.Drives());
  DosFile f = dos.Open("C:\\CAT.DTA", OpenMode::kRandom);
  const std::string rec = "ABCDEFGH";
  // The file is new and empty, so writing 8 bytes at offset 16 gives 16 + 8 = 24 bytes and leaves
  // a gap at 0 to 15.
  f.WriteAt(16, {reinterpret_cast<const std::uint8_t*>(rec.data()), rec.size()});
  EXPECT_EQ(f.Size(), 24u);
  std::array<std::uint8_t, 8> got{};
  f.ReadAt(16, got);
  EXPECT_EQ(Bytes(got), rec);
  // Only 24 - 20 = 4 bytes remain here. The buffer still holds "ABCDEFGH" from the read before, so
  // the expected zeros show that ReadAt clears the rest of the buffer and does not leave old bytes
  // in it.
  f.ReadAt(20, got);
  EXPECT_EQ(Bytes(got), std::string("EFGH\0\0\0\0", 8));
  f.ReadAt(0, got);
  EXPECT_EQ(Bytes(got), std::string(8, '\0'));
  f.Close();
  EXPECT_EQ(tree.Read("CAT.DTA").substr(16), rec) << "created under its DOS name";
}

TEST(DosFileTest, TextLinesInAndOut) {
  FixtureTree tree;
  // The three lines end in CR LF, in LF alone and at the end of the file; each must come back
  // without its line end, and the last must not be lost.
  tree.File("IN.TXT", "one\r\ntwo\nthree");
  Dos dos(tree.Drives());
  DosFile in = dos.Open("c:in.txt", OpenMode::kInput);
  std::string line;
  std::vector<std::string> lines;
  while (in.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));

  DosFile out = dos.Open("C:\\OUT.TXT", OpenMode::kOutput);
  out.Write("\"A\"\r\n");
  out.Write("\"B\"\r\n");
  // Passes if the file is not there yet or is there but empty, so the test does not fix when the
  // host file is created, only when its contents arrive.
  EXPECT_FALSE(tree.Exists("OUT.TXT") && !tree.Read("OUT.TXT").empty()) << "buffered until Close";
  out.Close();
  EXPECT_EQ(tree.Read("OUT.TXT"), "\"A\"\r\n\"B\"\r\n");
  DosFile more = dos.Open("C:\\OUT.TXT", OpenMode::kAppend);
  more.Write("C");
  more.Close();
  EXPECT_EQ(tree.Read("OUT.TXT"), "\"A\"\r\n\"B\"\r\nC");
}

TEST(DosFileTest, ShortNamesOpenTheHostFile) {
  FixtureTree tree;
  tree.File("long file name.txt", "long");
  tree.File("readme.txt", "lower");
  Dos dos(tree.Drives());
  // The short name is spelled out in full, so any change to how the part after "~" is derived
  // breaks this test.
  EXPECT_TRUE(dos.Exists("C:\\LON~I058.TXT"));
  EXPECT_TRUE(dos.Exists("C:\\README.TXT"));
  // The host path carries the name as the host spells it, not the DOS name that was asked for.
  EXPECT_EQ(dos.HostPath("C:\\lon~i058.txt"), tree.Path("long file name.txt").string());
  dos.Rename("C:\\LON~I058.TXT", "C:\\SHORT.TXT");
  EXPECT_EQ(tree.Read("SHORT.TXT"), "long");
  dos.Delete("C:\\readme.TXT");
  EXPECT_FALSE(tree.Exists("readme.txt"));
}

TEST(DosFileTest, ANewFileNameMustListBackAsItself) {
  // A name with a PC character from 80h up would be listed by a short name and never found
  // again by its own: a new file may not take it. A host file of such a name is reached by
  // its short name.
  FixtureTree tree;
  tree.File("caf\u00e9.txt", "old");
  tree.File("HERE.TXT", "here");
  Dos dos(tree.Drives());
  // The literal is split because a \x escape takes every hex digit that follows: unsplit, the "CD"
  // would become part of the escape.
  const std::string pc_name =
      "C:\\AB\xAE"
      "CD.DTA";
  // The four ways a new name can come into being: a random open, an output open, an atomic write
  // and the target of a rename.
  for (const auto& create : std::vector<std::function<void()>>{
           [&] { dos.Open(pc_name, OpenMode::kRandom); }, [&] { dos.Open(pc_name, OpenMode::kOutput); },
           [&] { dos.WriteFileAtomically(pc_name, "x"); }, [&] { dos.Rename("C:\\HERE.TXT", pc_name); }}) {
    EXPECT_EQ(ErrorOf(create), 64);
  }
  // The refused rename must leave its source in place.
  EXPECT_TRUE(dos.Exists("C:\\HERE.TXT"));
  std::string line;
  EXPECT_TRUE(dos.Open("C:\\CAF~OBS7.TXT", OpenMode::kInput).ReadLine(line));
  EXPECT_EQ(line, "old");
}

TEST(DosFileTest, ExistsIsForFilesOnly) {
  FixtureTree tree;
  tree.File("GAMES/PACMAN.COM");
  Dos dos(tree.Drives());
  EXPECT_TRUE(dos.Exists("C:\\GAMES\\PACMAN.COM"));
  EXPECT_FALSE(dos.Exists("C:\\GAMES"));
  EXPECT_FALSE(dos.Exists("C:\\GAMES\\NONE.COM"));
  EXPECT_FALSE(dos.Exists("C:\\NONE\\PACMAN.COM"));
  // An unmapped drive and a missing folder give a plain false here, while Open reports them as
  // errors.
  EXPECT_FALSE(dos.Exists("Q:\\PACMAN.COM"));
}

TEST(DosFileTest, DeleteWithWildcards) {
  FixtureTree tree;
  tree.File("DTAMERGE.0");
  tree.File("DTAMERGE.1");
  tree.File("DTASORT");
  tree.Dir("DTAMERGE.DIR");
  Dos dos(tree.Drives());
  dos.Delete("C:\\DTAMERGE.*");
  EXPECT_FALSE(tree.Exists("DTAMERGE.0"));
  EXPECT_FALSE(tree.Exists("DTAMERGE.1"));
  EXPECT_TRUE(tree.Exists("DTAMERGE.DIR")) << "directories are not deleted";
  EXPECT_TRUE(tree.Exists("DTASORT"));
  // Only the directory still matches the pattern, and it does not count, so this is the same error
  // 53 as for a missing file.
  EXPECT_EQ(ErrorOf([&] { dos.Delete("C:\\DTAMERGE.*"); }), 53);
}

TEST(DosFileTest, WriteFileAtomicallyReplacesTheWholeFile) {
  FixtureTree tree;
  // Longer than the new contents, so that writing over it without cutting it off would leave a
  // visible tail.
  tree.File("ox5-pgm.dta", "old contents that are longer");
  Dos dos(tree.Drives());
  dos.WriteFileAtomically("C:\\OX5-PGM.DTA", "new");
  EXPECT_EQ(tree.Read("ox5-pgm.dta"), "new") << "the existing host name is kept";
  dos.WriteFileAtomically("C:\\FRESH.DTA", "made");
  EXPECT_EQ(tree.Read("FRESH.DTA"), "made");
  int entries = 0;
  // The two entries are ox5-pgm.dta and FRESH.DTA; a leftover temporary file would make a third.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tree.root())) ++entries;
  EXPECT_EQ(entries, 2) << "no temporary file is left";
}

TEST(DosFileTest, ErrorNumbers) {
  FixtureTree tree;
  tree.File("RO.TXT", "r");
  tree.ReadOnly("RO.TXT");
  tree.File("LOCKED/IN.TXT", "x");
  // Made read-only only after IN.TXT is inside, since the rename case needs a file that already
  // exists there.
  tree.ReadOnly("LOCKED");
  tree.File("HERE.TXT");
  tree.Dir("SUB");
  DriveMap drives = tree.Drives();
  // D: is mapped to a folder that does not exist, which gives 71 (not ready), while Q: has no
  // mapping at all and gives 68.
  drives.Map('D', tree.Path("gone").string());
  // E: lies inside the tree of C:, so the rename between them is refused because the drives
  // differ, not because the host could not do it.
  drives.Map('E', tree.Path("SUB").string());
  Dos dos(drives);
  struct Case {
    const char* what;
    std::function<void()> action;
    int number;
  };
  // Every action is expected to fail and so leaves the tree as built. That lets several cases
  // share HERE.TXT and keeps them independent of their order; a case that succeeds would need its
  // own files.
  const Case cases[] = {
      {"missing file", [&] { dos.Open("C:\\NONE.TXT", OpenMode::kInput); }, 53},
      {"missing directory", [&] { dos.Open("C:\\NONE\\A.TXT", OpenMode::kOutput); }, 76},
      {"file as directory", [&] { dos.Open("C:\\HERE.TXT\\A.TXT", OpenMode::kOutput); }, 76},
      {"read-only file", [&] { dos.Open("C:\\RO.TXT", OpenMode::kOutput); }, 70},
      {"read-only file, atomic", [&] { dos.WriteFileAtomically("C:\\RO.TXT", "x"); }, 70},
      {"read-only file, delete", [&] { dos.Delete("C:\\RO.TXT"); }, 70},
      {"read-only directory", [&] { dos.Open("C:\\LOCKED\\NEW.TXT", OpenMode::kOutput); }, 70},
      {"read-only directory, rename", [&] { dos.Rename("C:\\LOCKED\\IN.TXT", "C:\\LOCKED\\B"); }, 70},
      {"unmapped drive", [&] { dos.Open("Q:\\A.TXT", OpenMode::kInput); }, 68},
      {"drive not ready", [&] { dos.Open("D:\\A.TXT", OpenMode::kOutput); }, 71},
      {"bad file name", [&] { dos.Open("C:\\A\"B.TXT", OpenMode::kOutput); }, 64},
      {"wildcard in open", [&] { dos.Open("C:\\*.TXT", OpenMode::kOutput); }, 64},
      {"directory as file", [&] { dos.Open("C:\\SUB", OpenMode::kInput); }, 75},
      {"rename onto a file", [&] { dos.Rename("C:\\HERE.TXT", "C:\\ro.txt"); }, 58},
      {"rename a missing file", [&] { dos.Rename("C:\\NONE.TXT", "C:\\B.TXT"); }, 53},
      {"rename to another drive", [&] { dos.Rename("C:\\HERE.TXT", "E:\\B.TXT"); }, 75},
      {"write to an input file", [&] { dos.Open("C:\\HERE.TXT", OpenMode::kInput).Write("x"); }, 54},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.action), c.number) << c.what;
}

TEST(DosFileTest, ReadOnlyFileOpensForRecordsButRefusesWrites) {
  FixtureTree tree;
  tree.File("CAT.DTA", "12345678");
  tree.ReadOnly("CAT.DTA");
  Dos dos(tree.Drives());
  // A read-only file can still be opened for records; the refusal comes with the first write, as
  // error 70.
  DosFile f = dos.Open("C:\\CAT.DTA", OpenMode::kRandom);
  std::array<std::uint8_t, 8> got{};
  f.ReadAt(0, got);
  EXPECT_EQ(Bytes(got), "12345678");
  EXPECT_EQ(ErrorOf([&] { f.WriteAt(0, got); }), 70);
}

TEST(DosFileTest, NothingLeavesTheDriveRoot) {
  FixtureTree tree;
  tree.File("outside.txt", "secret");
  tree.File("drive/INSIDE.TXT", "ok");
  // The link leads from the drive's folder to its parent, where outside.txt lies.
  tree.Link("drive/ESCAPE", "..");
  Dos dos(tree.Drives({{'C', "drive"}}));
  // ".." at the root stays at the root, so this asks for drive/outside.txt, which does not exist;
  // the next line finds INSIDE.TXT by the same rule.
  EXPECT_FALSE(dos.Exists("C:\\..\\outside.txt"));
  EXPECT_TRUE(dos.Exists("C:\\..\\..\\INSIDE.TXT"));
  EXPECT_FALSE(dos.Exists("C:\\ESCAPE\\outside.txt"));
  EXPECT_EQ(dos.HostPath("C:\\..\\NEW.TXT"), tree.Path("drive/NEW.TXT").string());
  // A host path typed as a DOS path is a path below the root, and a zero byte ends a path.
  EXPECT_FALSE(dos.Exists("C:" + tree.Path("outside.txt").string()));
  EXPECT_EQ(ErrorOf([&] { dos.Open("C:" + tree.Path("made.txt").string(), OpenMode::kOutput); }), 76);
  // The length is needed to carry the text past the zero byte: 10 characters of path, the zero and
  // 18 more make 29. Without it the string would end at the zero and the test would prove nothing.
  EXPECT_EQ(dos.HostPath(std::string("C:\\NEW.TXT\0\\..\\..\\outside.txt", 29)), tree.Path("drive/NEW.TXT").string());
  // Forward slashes, backslashes and repeated separators all part a path in the same way.
  dos.Open("C:/../..//\\NEW.TXT", OpenMode::kOutput).Close();
  EXPECT_TRUE(tree.Exists("drive/NEW.TXT"));
  // A broken link never creates the file it points to.
  tree.Link("drive/OUT.TXT", "../made-outside.txt");
  EXPECT_EQ(ErrorOf([&] { dos.Open("C:\\OUT.TXT", OpenMode::kOutput); }), 75);
  EXPECT_EQ(ErrorOf([&] { dos.WriteFileAtomically("C:\\OUT.TXT", "x"); }), 75);
  EXPECT_FALSE(tree.Exists("made-outside.txt"));
}

// The whole contents of a file opened for reading, or the error number of the open.
std::string ContentsOrError(Dos& dos, const std::string& path) {
  try {
    DosFile f = dos.Open(path, OpenMode::kInput);
    // Lines are joined without their ends, which is enough for the one-line files used here.
    std::string line, text;
    while (f.ReadLine(line)) text += line;
    return text;
  } catch (const FileError& e) {
    return "error " + std::to_string(e.number());
  }
}

// A file link is followed while its target lies in the drive's folder, whatever way it gets
// there (relative, absolute, a chain of links); one whose target lies outside is a file that
// is not there for every open and every replacement, though a search still lists it.
TEST(DosFileTest, FileLinksReachFilesInsideTheDriveFolderOnly) {
  FixtureTree tree;
  tree.File("outside.txt", "secret");
  tree.File("drive/DOCS/REAL.TXT", "real");
  tree.Link("drive/REL.TXT", "DOCS/REAL.TXT");
  // An absolute target spelled through "drive". When C: is mapped to "linked-root", it shares no
  // path text with the drive's root as given, yet it must still count as inside.
  tree.Link("drive/ABS.TXT", tree.Path("drive/DOCS/REAL.TXT"));
  tree.Link("drive/CHAIN.TXT", "REL.TXT");
  tree.Link("drive/DOCS/UP.TXT", "../ABS.TXT");
  tree.Link("drive/OUT.TXT", "../outside.txt");
  tree.Link("drive/OUTABS.TXT", tree.Path("outside.txt"));
  tree.Link("drive/LEAVES.TXT", "OUT.TXT");  // inside, then out
  // Climbs out, comes back into the drive's folder and leaves again; only the place where the
  // whole path ends decides.
  tree.Link("drive/ROUND.TXT", "../drive/DOCS/../../outside.txt");
  tree.Link("drive/ESCAPE", "..");
  tree.Link("drive/SNEAK.TXT", "ESCAPE/outside.txt");  // out through a folder link
  tree.Link("linked-root", "drive");                   // the drive's folder named through a link of its own
  const struct {
    const char* name;
    bool inside;
  } cases[] = {{"REL.TXT", true},      {"ABS.TXT", true},    {"CHAIN.TXT", true},
               {"DOCS\\UP.TXT", true}, {"OUT.TXT", false},   {"OUTABS.TXT", false},
               {"LEAVES.TXT", false},  {"ROUND.TXT", false}, {"SNEAK.TXT", false}};
  for (const char* root : {"drive", "linked-root"}) {
    Dos dos(tree.Drives({{'C', root}}));
    for (const auto& c : cases) {
      const std::string path = std::string("C:\\") + c.name;
      SCOPED_TRACE(std::string(root) + " " + path);
      EXPECT_EQ(ContentsOrError(dos, path), c.inside ? "real" : "error 53");
      EXPECT_EQ(dos.Exists(path), c.inside);
      // The write attempts are for outside links only, so REAL.TXT still reads "real" when the
      // second root is tried.
      if (c.inside) continue;
      for (const OpenMode mode : {OpenMode::kRandom, OpenMode::kOutput, OpenMode::kAppend}) {
        // Random and output opens create a missing file elsewhere, but here the name is taken by a
        // link, so they too must fail.
        EXPECT_EQ(ErrorOf([&] { dos.Open(path, mode); }), 53);
      }
      EXPECT_EQ(ErrorOf([&] { dos.WriteFileAtomically(path, "overwritten"); }), 53);
    }
    // Listed as the file it shows: only its contents are kept from the programs.
    FindRecord r;
    ASSERT_EQ(dos.DirSearch(kFindFirst, 0xFF, "C:\\OUT.TXT", r), 0);
    // Six bytes is the length of "secret": the listing gives the size of the target, not of the
    // link.
    EXPECT_EQ(r.size32(), 6u);
  }
  EXPECT_EQ(tree.Read("outside.txt"), "secret");
  EXPECT_EQ(tree.Read("drive/DOCS/REAL.TXT"), "real");
  // A link inside is written through as before: the file it shows is replaced.
  Dos dos(tree.Drives({{'C', "drive"}}));
  // CHAIN.TXT leads to REL.TXT and that to DOCS/REAL.TXT. Putting a new file in place of the first
  // link would leave REAL.TXT unchanged and fail the check below.
  dos.WriteFileAtomically("C:\\CHAIN.TXT", "new");
  EXPECT_EQ(tree.Read("drive/DOCS/REAL.TXT"), "new");
}

}  // namespace
}  // namespace ox5
