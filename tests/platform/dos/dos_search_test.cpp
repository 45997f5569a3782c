/*
 * Runs DOS directory searches over a host tree and checks the names, attributes, dates, sizes and
 * result codes they give. A search starts with kFindFirst and goes on with kFindNext on the same
 * FindRecord until a nonzero code ends it; List does this for most tests, and others read the
 * record itself. DirSearchTest builds the starting tree, to which tests add their own entries.
 * Unlike file opens, failed searches are checked by the code they return and not by an exception.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

// Holds the two parts of a found entry that the tests compare as whole lists, so order and count
// are checked too.
struct Listed {
  std::string name;
  std::uint8_t attribute;
  bool operator==(const Listed&) const = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages. The int conversion
// makes the attribute print as a number, such as GAMES/10, and not as a character.
void PrintTo(const Listed& l, std::ostream* os) { *os << l.name << "/" << std::hex << int{l.attribute}; }

// Every entry a search returns, and the code that ended it.
std::vector<Listed> List(Dos& dos, std::string_view search, std::uint8_t mask, int* end_code = nullptr) {
  std::vector<Listed> listed;
  FindRecord r;
  int code = dos.DirSearch(kFindFirst, mask, search, r);
  // A failed first call skips the loop, giving an empty list with the failure in end_code; a
  // normal end leaves 18 there.
  while (code == 0) {
    listed.push_back({r.name(), r.attribute()});
    code = dos.DirSearch(kFindNext, mask, search, r);
  }
  if (end_code != nullptr) *end_code = code;
  return listed;
}

class DirSearchTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so files added or changed in one test are
  // not seen by the next.
  DirSearchTest() {
    tree.File("README.TXT", "hello");
    tree.File("prog.com", "MZ");
    tree.File(".profile", "x");
    tree.Dir("GAMES");
    tree.File("GAMES/PACMAN.COM", "pac");
    tree.File("GAMES/TETRIS", "t");
    tree.Dir("GAMES/SAVES");
  }
  FixtureTree tree;
};

TEST_F(DirSearchTest, RootListsFilesAndDirectoriesByMask) {
  Dos dos(tree.Drives());
  int end = -1;
  // The length 7 takes in the zero byte after the six characters of the pattern, which must end
  // the pattern and not become part of it. The attribute 0x22 is archive (0x20) plus hidden
  // (0x02), given to the host's dot file.
  EXPECT_EQ(List(dos, std::string("C:\\*.*\0", 7), 0xFF, &end),
            (std::vector<Listed>{{"GAMES", 0x10}, {"PROG.COM", 0x20}, {"PRO~9N2O", 0x22}, {"README.TXT", 0x20}}));
  EXPECT_EQ(end, 18);
  // Without the hidden and directory bits only the normal files are found.
  EXPECT_EQ(List(dos, "C:\\*.*", 0x00), (std::vector<Listed>{{"PROG.COM", 0x20}, {"README.TXT", 0x20}}));
}

TEST_F(DirSearchTest, SubdirectoryListsDotEntriesFirst) {
  Dos dos(tree.Drives());
  EXPECT_EQ(List(dos, "C:\\games\\*.*", 0xFF),
            (std::vector<Listed>{{".", 0x10}, {"..", 0x10}, {"PACMAN.COM", 0x20}, {"SAVES", 0x10}, {"TETRIS", 0x20}}));
  EXPECT_EQ(List(dos, "C:\\games\\*.*", 0x02), (std::vector<Listed>{{"PACMAN.COM", 0x20}, {"TETRIS", 0x20}}))
      << "without the directory bit no directory is listed, nor are the dot entries";
}

// Each entry carries its own host name where the 8.3 name shows less; the dot entries and
// names that are their own 8.3 name carry none.
TEST_F(DirSearchTest, HostNamesBesideTheShortNames) {
  Dos dos(tree.Drives());
  // Joins the short name and the host name with "=", so an entry without a host name of its own
  // ends in a bare "=".
  auto host_names = [&dos](std::string_view search) {
    std::vector<std::string> names;
    FindRecord r;
    for (int code = dos.DirSearch(kFindFirst, 0xFF, search, r); code == 0;
         code = dos.DirSearch(kFindNext, 0xFF, search, r)) {
      names.push_back(r.name() + "=" + r.host_name);
    }
    return names;
  };
  EXPECT_EQ(host_names("C:\\*.*"),
            (std::vector<std::string>{"GAMES=", "PROG.COM=prog.com", "PRO~9N2O=.profile", "README.TXT="}));
  // Created while the Dos object is already in use, so the next search must show it.
  tree.File("GAMES/Save Game 1.sav");
  EXPECT_EQ(
      host_names("C:\\GAMES\\*.*"),
      (std::vector<std::string>{".=", "..=", "PACMAN.COM=", "SAVES=", "SAV~CR6H.SAV=Save Game 1.sav", "TETRIS="}));
}

TEST_F(DirSearchTest, WildcardsMatchAsDosDoes) {
  Dos dos(tree.Drives());
  struct Case {
    const char* search;
    std::vector<std::string> names;
  };
  // The blanks in "PACMAN  .COM" fill the name to its eight places (6 + 2), so it is the same name
  // as PACMAN.COM.
  const Case cases[] = {
      {"C:\\GAMES\\*.COM", {"PACMAN.COM"}},
      {"C:\\GAMES\\P*", {}},  // "*" alone matches names without an extension only
      {"C:\\GAMES\\*", {".", "..", "SAVES", "TETRIS"}},
      {"C:\\GAMES\\TETRIS?.*", {"TETRIS"}},  // "?" also matches the padding blank
      {"C:\\GAMES\\?ACMAN.C?M", {"PACMAN.COM"}},
      {"C:\\GAMES\\PACMAN  .COM", {"PACMAN.COM"}},
      {"C:\\GAMES\\pacman.com", {"PACMAN.COM"}},
      {"\\GAMES\\*.COM", {"PACMAN.COM"}},  // current drive
      {"*.TXT", {"README.TXT"}},
      {"C:\\GAMES", {"GAMES"}},                          // a directory by its name
      {"C:\\GAMES\\..\\..\\..\\*.TXT", {"README.TXT"}},  // ".." stops at the root
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const Listed& l : List(dos, c.search, 0xFF)) names.push_back(l.name);
    EXPECT_EQ(names, c.names) << c.search;
  }
}

TEST_F(DirSearchTest, FailureCodes) {
  FixtureTree other;
  DriveMap drives = tree.Drives();
  // Mapped, but to a folder that does not exist: code 21, as against 15 for the unmapped Q:.
  drives.Map('D', (other.root() / "missing").string());
  Dos dos(drives);
  struct Case {
    const char* search;
    int code;
  };
  // A missing entry in a good folder gives 18, while a folder part that is missing or is a file
  // gives 3. The bare root also gives 3, as it names nothing to search for.
  const Case cases[] = {
      {"C:\\NOSUCH.TXT", 18},
      {"C:\\NOSUCH\\*.*", 3},
      {"C:\\README.TXT\\*.*", 3},
      {"Q:\\*.*", 15},
      {"D:\\*.*", 21},
      {"C:\\A.B.C", 2},
      {"C:\\", 3},
  };
  for (const Case& c : cases) {
    FindRecord r;
    EXPECT_EQ(dos.DirSearch(kFindFirst, 0xFF, c.search, r), c.code) << c.search;
    // Going on after a failed first call gives 18 whatever code that call returned.
    EXPECT_EQ(dos.DirSearch(kFindNext, 0xFF, c.search, r), 18) << c.search;
  }
}

TEST_F(DirSearchTest, RecordHoldsDateSizeAndReadOnly) {
  tree.Modified("README.TXT", 1989, 4, 1, 13, 45, 30);
  tree.File("OLD.TXT");
  tree.Modified("OLD.TXT", 1975, 6, 1);
  tree.File("FUTURE.TXT");
  tree.Modified("FUTURE.TXT", 2099, 6, 1);
  tree.ReadOnly("prog.com");
  tree.Modified("prog.com", 1989, 4, 1, 13, 59, 58);  // the same quarter hour as README.TXT
  Dos dos(tree.Drives());
  FindRecord r;
  ASSERT_EQ(dos.DirSearch(kFindFirst, 0xFF, "C:\\README.TXT", r), 0);
  // The date packs the year since 1980, the month and the day: 1989 is year 9, so 9 << 9 | 4 << 5
  // | 1 = 4737.
  EXPECT_EQ(r.dos_date(), (9 << 9) | (4 << 5) | 1);
  // The time is stored low byte first, with seconds in steps of two: 30 seconds is 15, and the 58
  // of prog.com below is 29.
  EXPECT_EQ(r.bytes[22] | r.bytes[23] << 8, (13 << 11) | (45 << 5) | 15);
  EXPECT_EQ(r.size32(), 5u);
  EXPECT_EQ(r.size_bytes, 5u);
  // The name starts at byte 30 and README.TXT has 10 characters, so the zero is at byte 40.
  EXPECT_EQ(r.bytes[30 + 10], 0) << "name ends with a zero byte";
  ASSERT_EQ(dos.DirSearch(kFindFirst, 0xFF, "C:\\PROG.COM", r), 0);
  // Archive (0x20) plus read-only (0x01).
  EXPECT_EQ(r.attribute(), 0x21);
  EXPECT_EQ(r.dos_date(), (9 << 9) | (4 << 5) | 1);
  EXPECT_EQ(r.bytes[22] | r.bytes[23] << 8, (13 << 11) | (59 << 5) | 29);
  ASSERT_EQ(dos.DirSearch(kFindFirst, 0xFF, "C:\\OLD.TXT", r), 0);
  // Dates before 1980 cannot be packed and show as the first one that can, 1 January 1980.
  EXPECT_EQ(r.dos_date(), (0 << 9) | (1 << 5) | 1);
  ASSERT_EQ(dos.DirSearch(kFindFirst, 0xFF, "C:\\FUTURE.TXT", r), 0);
  // The latest date shown is 31 December 2067 (1980 + 87), although the seven-bit year field could
  // hold 2099.
  EXPECT_EQ(r.dos_date(), (87 << 9) | (12 << 5) | 31);
}

TEST_F(DirSearchTest, SizesOf4GiBAndMoreBesideTheRecord) {
  tree.File("HUGE.IMG");
  std::filesystem::resize_file(tree.Path("HUGE.IMG"), 5ull << 30);  // sparse: no disk used
  Dos dos(tree.Drives());
  FindRecord r;
  ASSERT_EQ(dos.DirSearch(kFindFirst, 0xFF, "C:\\HUGE.IMG", r), 0);
  EXPECT_EQ(r.size_bytes, 5ull << 30);
  // Cut to 32 bits, 5 GiB would read as 1 GiB.
  EXPECT_EQ(r.size32(), 0xFFFFFFFFu) << "the 32-bit field holds its largest value, not a wrapped one";
}

TEST_F(DirSearchTest, LinksAndSpecialFiles) {
  tree.Link("TOFILE.TXT", "README.TXT");
  tree.Link("TODIR", "GAMES");
  tree.Link("BROKEN", "nowhere");
  tree.Link("DEVICE", "/dev/null");
  Dos dos(tree.Drives());
  std::vector<std::string> names;
  for (const Listed& l : List(dos, "C:\\*.*", 0xFF)) names.push_back(l.name);
  // Of the four links only the one to a regular file is listed; those to a directory, to nothing
  // and to a device are left out.
  EXPECT_EQ(names, (std::vector<std::string>{"GAMES", "PROG.COM", "PRO~9N2O", "README.TXT", "TOFILE.TXT"}));
  FindRecord r;
  ASSERT_EQ(dos.DirSearch(kFindFirst, 0xFF, "C:\\TOFILE.TXT", r), 0);
  EXPECT_EQ(r.size32(), 5u) << "a link lists as the file it shows";
  EXPECT_EQ(dos.DirSearch(kFindFirst, 0xFF, "C:\\TODIR\\*.*", r), 3) << "never followed into";
}

TEST_F(DirSearchTest, LabelEntryInTheRootOnly) {
  Dos dos(tree.Drives());
  LabelBuffer b;
  // The buffer holds the drive in its first two places and the label in the next 11. Split as 8 +
  // 3 like a file name, "MYDISK VOL1" lists as "MYDISK V.OL1".
  b.fill(' ');
  b[0] = 'C';
  b[1] = ':';
  std::copy_n("MYDISK VOL1", 11, b.begin() + 2);
  ASSERT_EQ(dos.VolumeLabel(b), 0);
  EXPECT_EQ(List(dos, "C:\\*.*", 0x08), (std::vector<Listed>{{"MYDISK V.OL1", 0x08}}));
  const auto all = List(dos, "C:\\*.*", 0xFF);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all.front(), (Listed{"MYDISK V.OL1", 0x08}));
  // 0x16 asks for directories, system and hidden files but not for the label (0x08), leaving the
  // four entries of the fixture.
  EXPECT_EQ(List(dos, "C:\\*.*", 0x16).size(), 4u) << "no label without its bit; label file unseen";
  // Two dot entries and three others: even with the label bit set, a subdirectory shows no label.
  EXPECT_EQ(List(dos, "C:\\GAMES\\*.*", 0xFF).size(), 5u);
}

// One Dos searching on while directories are renamed, swapped, replaced by links or removed
// between its searches: each search lists what its path names at that moment. The tree is
// left to settle first, so that the listings are kept from one search to the next.
TEST_F(DirSearchTest, EachSearchFollowsThePathAsItIsNow) {
  tree.File("GAMES/SAVES/ONE.SAV", "1");
  tree.File("OTHER/SAVES/TWO.SAV", "2");
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  Dos dos(tree.Drives());
  const auto files = [&](std::string_view search) {
    int end = -1;
    std::vector<std::string> names;
    for (const Listed& l : List(dos, search, 0x00, &end)) names.push_back(l.name);
    // Any ending other than 18 is added as a name, so a failed search cannot pass for an empty
    // directory.
    if (end != 18) names.push_back("end " + std::to_string(end));
    return names;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(files("C:\\OTHER\\SAVES\\*.*"), Names{"TWO.SAV"});
  ASSERT_EQ(files("C:\\GAMES\\SAVES\\*.*"), Names{"ONE.SAV"});

  // Three renames swap the two folders. Both paths stay valid but name other directories, so a
  // listing kept by path alone would give the old files.
  std::filesystem::rename(tree.Path("GAMES"), tree.Path("SWAP"));
  std::filesystem::rename(tree.Path("OTHER"), tree.Path("GAMES"));
  std::filesystem::rename(tree.Path("SWAP"), tree.Path("OTHER"));
  EXPECT_EQ(files("C:\\GAMES\\SAVES\\*.*"), Names{"TWO.SAV"});
  EXPECT_EQ(files("C:\\OTHER\\SAVES\\*.*"), Names{"ONE.SAV"});

  std::filesystem::rename(tree.Path("OTHER"), tree.Path("MOVED"));
  EXPECT_EQ(files("C:\\OTHER\\SAVES\\*.*"), Names{"end 3"});
  EXPECT_EQ(files("C:\\MOVED\\SAVES\\*.*"), Names{"ONE.SAV"});

  // A link put where a directory was is not followed.
  std::filesystem::remove_all(tree.Path("MOVED/SAVES"));
  // The target does hold TWO.SAV, so following the link would list it and not end with code 3.
  tree.Link("MOVED/SAVES", tree.Path("GAMES/SAVES"));
  EXPECT_EQ(files("C:\\MOVED\\SAVES\\*.*"), Names{"end 3"});

  // The drive's folder gone: the drive is not ready.
  const std::filesystem::path away = tree.root().string() + ".away";
  std::filesystem::rename(tree.root(), away);
  EXPECT_EQ(files("C:\\GAMES\\SAVES\\*.*"), Names{"end 21"});
  // With the folder back in place the same Dos object must list it again, so the failure before
  // must not stick.
  std::filesystem::rename(away, tree.root());
  EXPECT_EQ(files("C:\\GAMES\\SAVES\\*.*"), Names{"TWO.SAV"});
}

}  // namespace
}  // namespace ox5
