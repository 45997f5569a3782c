// The tree read ahead of a walk: what a walk finds with it is what it finds without, and a
// directory changed after it was read ahead is read again.
#include "platform/host_drive/internal/read_ahead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

// Directories changed within moments are never read ahead: the tree waits until its last
// change is older than that.
void LetSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

// Long enough for the workers to have read a small tree.
void LetReadAhead() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

// Every entry of a directory search, as a line: name, attribute, date, time, size, host name.
std::vector<std::string> List(Dos& dos, const std::string& dir) {
  std::vector<std::string> lines;
  const std::string search = "C:" + dir + "\\*.*";
  FindRecord r;
  for (int code = dos.DirSearch(kFindFirst, 0xFF, search, r); code == 0;
       code = dos.DirSearch(kFindNext, 0xFF, search, r)) {
    const int time = r.bytes[22] | r.bytes[23] << 8;
    lines.push_back(dir + "\\" + r.name() + " " + std::to_string(r.attribute()) + " " + std::to_string(r.dos_date()) +
                    " " + std::to_string(time) + " " + std::to_string(r.size_bytes) + " " + r.host_name);
  }
  return lines;
}

// The walk of a disk read: each directory searched once, depth first.
void Walk(Dos& dos, const std::string& dir, std::vector<std::string>& lines) {
  const std::vector<std::string> listed = List(dos, dir);
  lines.insert(lines.end(), listed.begin(), listed.end());
  FindRecord r;
  std::vector<std::string> below;
  const std::string search = "C:" + dir + "\\*.*";
  for (int code = dos.DirSearch(kFindFirst, attr::kDirectory | attr::kHidden, search, r); code == 0;
       code = dos.DirSearch(kFindNext, attr::kDirectory | attr::kHidden, search, r)) {
    if ((r.attribute() & attr::kDirectory) != 0 && r.name() != "." && r.name() != "..") {
      below.push_back(r.name());
    }
  }
  for (const std::string& name : below) Walk(dos, dir + "\\" + name, lines);
}

// The line of the entry at path (such as "\\GAMES\\PACMAN.COM"), or "" when none is listed.
std::string LineOf(const std::vector<std::string>& lines, const std::string& path) {
  for (const std::string& line : lines) {
    if (line.starts_with(path + " ")) return line;
  }
  return "";
}

// The size in a line of List.
std::string SizeOf(const std::string& line) {
  std::istringstream in(line);
  std::string field;
  for (int i = 0; i < 5; ++i) in >> field;
  return field;
}

// Directories, files, a read-only one, hidden ones, long names, links to a directory and to
// a file, a broken link.
void BuildTree(FixtureTree& tree) {
  tree.File("README.TXT", "hello");
  tree.File("GAMES/PACMAN.COM", "pac");
  tree.File("GAMES/Space Invaders.exe", "space");
  tree.File("GAMES/SAVE/game one.sav", "1");
  tree.File("GAMES/SAVE/DEEP/LEVEL3.DAT", "333");
  tree.File("UTIL/ED.EXE", "ed");
  tree.File("UTIL/.config/settings", "s");
  tree.ReadOnly("UTIL/ED.EXE");
  tree.Dir("EMPTY");
  for (int i = 0; i < 20; ++i) tree.File("MANY/D" + std::to_string(i) + "/F.TXT", std::string(i, 'x'));
  tree.Modified("GAMES/PACMAN.COM", 1989, 4, 1, 12, 30, 0);
  tree.Link("GAMELINK", "GAMES");
  tree.Link("GAMES/LINK.TXT", "PACMAN.COM");
  tree.Link("GAMES/BROKEN", "MISSING");
  LetSettle();
}

class ReadAheadTest : public ::testing::Test {
 protected:
  ReadAheadTest() { BuildTree(tree); }
  FixtureTree tree;
};

TEST_F(ReadAheadTest, AWalkFindsWhatItFindsWithout) {
  Dos plain(tree.Drives());
  std::vector<std::string> expected;
  Walk(plain, "", expected);
  ASSERT_NE(LineOf(expected, "\\GAMES\\SAVE\\DEEP\\LEVEL3.DAT"), "");
  ASSERT_EQ(SizeOf(LineOf(expected, "\\MANY\\D19\\F.TXT")), "19");

  Dos dos(tree.Drives());
  dos.ReadTreeAhead(true);
  std::vector<std::string> found;
  Walk(dos, "", found);
  EXPECT_EQ(found, expected);
  // Again, after the workers had time to run ahead of the walk.
  dos.Release();
  List(dos, "");
  LetReadAhead();
  found.clear();
  Walk(dos, "", found);
  EXPECT_EQ(found, expected);
}

TEST_F(ReadAheadTest, TakesEachQueuedDirectoryOnceWithTheStatsOfItsEntries) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "no workers on one processor";
  const std::string root = tree.root().string();
  const auto root_fd = std::make_shared<const HostFd>(open(root.c_str(), O_RDONLY | O_DIRECTORY));
  struct stat root_st {};
  ASSERT_EQ(fstat(root_fd->get(), &root_st), 0);
  const HostDirectory listing = ReadHostDirectory(root, root_fd->get());

  ReadAhead ahead;
  ahead.Queue({root_fd, root_st, root, {}}, listing);
  LetReadAhead();
  std::optional<ReadAhead::Directory> games = ahead.Take(root_st, "GAMES");
  ASSERT_TRUE(games.has_value());
  EXPECT_FALSE(ahead.Take(root_st, "GAMES").has_value());
  EXPECT_FALSE(ahead.Take(root_st, "GAMELINK").has_value());  // a link is not walked into
  std::vector<std::string> names;
  for (const HostEntry& e : games->names.entries) names.push_back(e.host_name);
  EXPECT_EQ(names, (std::vector<std::string>{"BROKEN", "LINK.TXT", "PACMAN.COM", "SAVE", "Space Invaders.exe"}));
  ASSERT_EQ(games->stats.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    struct stat st {};
    const int flags = games->names.entries[i].type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW;
    const int error = fstatat(games->fd->get(), names[i].c_str(), &st, flags) == 0 ? 0 : errno;
    EXPECT_EQ(games->stats[i].error, error);
    if (error == 0) {
      EXPECT_EQ(games->stats[i].st.st_ino, st.st_ino);
      EXPECT_EQ(games->stats[i].st.st_size, st.st_size);
    }
  }
  // Those below a directory taken were queued by its worker; a parent that changed since its
  // name was looked up gives nothing.
  EXPECT_TRUE(ahead.Take(games->st, "SAVE").has_value());
  struct stat changed = root_st;
  changed.st_mtim.tv_nsec ^= 1;
  EXPECT_FALSE(ahead.Take(changed, "UTIL").has_value());
}

TEST(ReadAhead, ADirectoryChangedAfterItWasReadAheadIsReadAgain) {
  struct Change {
    const char* name;
    void (*make)(FixtureTree&);
    const char* listed;  // an entry the search of \GAMES must show
    const char* gone;    // and one it must not
  };
  for (const Change& c : {
           Change{"a file added", [](FixtureTree& t) { t.File("GAMES/NEW.TXT", "n"); }, "\\GAMES\\NEW.TXT",
                  "\\GAMES\\ED.EXE"},
           Change{"a file removed", [](FixtureTree& t) { fs::remove(t.Path("GAMES/PACMAN.COM")); }, "\\GAMES\\SAVE",
                  "\\GAMES\\PACMAN.COM"},
           Change{"two directories swapped",
                  [](FixtureTree& t) {
                    fs::rename(t.Path("GAMES"), t.Path("SWAP"));
                    fs::rename(t.Path("UTIL"), t.Path("GAMES"));
                    fs::rename(t.Path("SWAP"), t.Path("UTIL"));
                  },
                  "\\GAMES\\ED.EXE", "\\GAMES\\PACMAN.COM"},
       }) {
    SCOPED_TRACE(c.name);
    FixtureTree tree;
    BuildTree(tree);
    Dos dos(tree.Drives());
    dos.ReadTreeAhead(true);
    List(dos, "");
    LetReadAhead();
    c.make(tree);
    const std::vector<std::string> games = List(dos, "\\GAMES");
    EXPECT_NE(LineOf(games, c.listed), "") << ::testing::PrintToString(games);
    EXPECT_EQ(LineOf(games, c.gone), "") << ::testing::PrintToString(games);
  }
}

// Descriptors this process holds now.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST(ReadAhead, AWalkWithFewDescriptorsToSpareReadsEveryDirectory) {
  FixtureTree tree;
  for (int i = 0; i < 300; ++i) tree.File("MANY/D" + std::to_string(i) + "/F.TXT", "f");
  LetSettle();
  Dos plain(tree.Drives());
  std::vector<std::string> expected;
  Walk(plain, "", expected);

  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit few = before;
  few.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 48);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  std::vector<std::string> found;
  {
    Dos dos(tree.Drives());
    dos.ReadTreeAhead(true);
    List(dos, "\\MANY\\D0");  // the walk's first directory starts the read-ahead
    LetReadAhead();
    // The program itself still has half of what was spare: a catalog and its journal to write.
    std::vector<HostFd> own;
    for (int i = 0; i < 24; ++i) own.emplace_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
    for (const HostFd& fd : own) EXPECT_GE(fd.get(), 0);
    own.clear();
    Walk(dos, "", found);
  }
  setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_EQ(found, expected);
}

TEST_F(ReadAheadTest, AKeyWaitForgetsWhatWasReadAhead) {
  Dos dos(tree.Drives());
  dos.ReadTreeAhead(true);
  List(dos, "");
  LetReadAhead();
  // A file rewritten in place leaves its directory's times as they were.
  dos.Release();
  std::ofstream(tree.Path("GAMES/PACMAN.COM"), std::ios::binary | std::ios::trunc) << "pacman";
  const std::string line = LineOf(List(dos, "\\GAMES"), "\\GAMES\\PACMAN.COM");
  EXPECT_EQ(SizeOf(line), "6") << line;
}

}  // namespace
}  // namespace ox5
