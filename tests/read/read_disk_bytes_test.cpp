// The catalog a disk read writes, byte for byte: a small tree with every kind of entry the
// directory search treats apart (short names of long and clashing host names, names without
// an extension, hidden, read-only, linked and empty entries, three levels) read as a new
// disk, updated unchanged, and updated after changes. The digests are those of catalogs
// written before the disk reading was made faster (with the short names of the hashed
// scheme); a faster read must write the same bytes.
// Only the disks' free space (the host's) is left out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "catalog/catalog_check.h"
#include "tests/support/catalog_files.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

void Modified(const fs::path& path, int year, int month, int day) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
}

class Tree {
 public:
  explicit Tree(fs::path root) : root_(std::move(root)) {}
  // A file of size bytes, dated day of June 1990 plus the size's last digit in years.
  void File(const std::string& relative, int size) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(static_cast<std::size_t>(size), 'x');
    Modified(path, 1990 + size % 10, 6, 1 + size % 28);
  }
  void Remove(const std::string& relative) { fs::remove_all(root_ / relative); }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

void BuildTree(Tree& t) {
  t.File("README.TXT", 5);
  t.File("Makefile", 4);
  t.File("a long name.text", 1);
  t.File("a long name.txt2", 12);
  t.File("A LONG NAME.TEXT", 23);
  t.File("readme.txt", 7);  // upper-cases like README.TXT: gets a short name
  t.File(".hidden", 3);
  t.File("LOCKED.DAT", 9);
  fs::permissions(t.root() / "LOCKED.DAT", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  t.File("GAMES/PACMAN.COM", 2);
  t.File("GAMES/Space Invaders.exe", 4000);
  t.File("GAMES/SAVE/game1.sav", 11);
  t.File("GAMES/SAVE/game2.sav", 31);
  t.File("GAMES/SAVE/DEEP/LEVEL3.DAT", 333);
  t.File("UTIL/ED.EXE", 1234);
  t.File("UTIL/NOTES", 17);
  for (int i = 0; i < 30; ++i) t.File("MANY/file number " + std::to_string(i) + ".doc", i * 3);
  fs::create_directories(t.root() / "EMPTY");
  fs::create_directory_symlink("GAMES", t.root() / "GAMELINK");
  fs::create_symlink("README.TXT", t.root() / "LINK.TXT");
  fs::create_symlink("MISSING", t.root() / "BROKEN");
}

void ChangeTree(Tree& t) {
  t.File("README.TXT", 15);
  t.Remove("Makefile");
  t.File("NEW.DAT", 44);
  t.Remove("GAMES/SAVE");
  t.Remove("UTIL/ED.EXE");
  t.File("UTIL/NEWTOOL.EXE", 8);
  t.File("MANY/file number 99.doc", 99);
}

// 64-bit FNV-1a: a digest that stays the same on every machine and build.
std::uint64_t Digest(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3u;
  }
  return h;
}

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

struct Case {
  const char* name;
  bool unchanged_update;
  bool changed_update;
  const char* dta_digest;
  // The tree left alone a while before each read: only then are its directories read ahead
  // of the walk (one changed within moments is read when the walk gets there).
  bool settled = false;
};

void LetSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

TEST(ReadDiskBytes, TheCatalogIsTheSameByteForByte) {
  for (const Case& c : {
           Case{"new disk", false, false, "fa45b59559634807"},
           Case{"new disk, updated unchanged", true, false, "fa45b59559634807"},
           Case{"new disk, updated after changes", true, true, "8948398f2711e065"},
           Case{"new disk, read ahead", false, false, "fa45b59559634807", true},
           Case{"new disk, updated after changes, read ahead", true, true, "8948398f2711e065", true},
       }) {
    SCOPED_TRACE(c.name);
    ReadSession rs;
    Tree tree(rs.HostDir('A'));
    BuildTree(tree);
    {
      Dos dos(rs.drives());
      LabelBuffer label;
      label.fill(' ');
      const std::string text = "A:FIXTURE";
      std::copy(text.begin(), text.end(), label.begin());
      ASSERT_EQ(dos.VolumeLabel(label), 0);
    }
    if (c.settled) LetSettle();
    rs.ToMainMenu();
    rs->Type("1");
    ReadWholeDisk(rs.session());
    if (c.unchanged_update) ReadWholeDisk(rs.session());
    if (c.changed_update) {
      ChangeTree(tree);
      if (c.settled) LetSettle();
      ReadWholeDisk(rs.session());
    }
    rs->Type("\x1bQ");
    ASSERT_TRUE(rs->finished()) << rs->Screen();

    CatalogBytes bytes = ReadBackChecked(rs.drives());
    EXPECT_FALSE(bytes.dt2.has_value());
    for (std::size_t at = 0; at + kRecordSize <= bytes.dta.size(); at += kRecordSize) {
      if (bytes.dta[at] == kind::kDisk) std::fill_n(bytes.dta.begin() + at + 24, 4, 0);
    }
    EXPECT_EQ(Hex(Digest(bytes.dta)), c.dta_digest) << RenderTree(bytes);
  }
}

}  // namespace
}  // namespace ox5
