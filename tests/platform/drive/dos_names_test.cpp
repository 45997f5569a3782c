#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/drive/dos_names.h"
#include "platform/drive/dos_values.h"
#include "platform/drive/drive_support.h"
#include "platform/drive/short_names.h"

namespace ox5 {
namespace {

TEST(ShortNamesTest, OneDirectoryAtATime) {
  struct Case {
    std::vector<std::string> host;
    std::vector<std::string> dos;
  };
  const Case cases[] = {
      {{"readme.txt", "Makefile", "A.B", "x~1"}, {"README.TXT", "MAKEFILE", "A.B", "X~1"}},
      // Three readable bytes, "~", four from the hash of the whole name, the extension cut.
      {{"long file name.txt", "a.b.c", "my file.txt", "a+b=c.txt", "page.html"},
       {"LON~I058.TXT", "AB~R8RC.C", "MYF~USPI.TXT", "A_B~9TVR.TXT", "PAG~EQPA.HTM"}},
      {{".bashrc", ".config.yml", "...", "abcdefghij"}, {"BAS~F033", "CON~1ONL.YML", "_~SRF8", "ABC~AJRE"}},
      // Non-ASCII as its CP437 byte in the code page's upper case (é as É, à without a capital
      // there as à), or "_" without one.
      {{"caf\xC3\xA9.txt", "\xC3\xA9t\xC3\xA9.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt", "na\xC3\xAFve.md",
        "\xC3\xA0 faire"},
       {"CAF~OBS7.TXT", "\x90T\x90~88KI.TXT", "__~2E7M.TXT", "NA\x8B~VP9M.MD",
        "\x85"
        "FA~KERC"}},
      // Names that upper-case alike: the one spelled in upper case keeps it.
      {{"readme.txt", "README.TXT"}, {"REA~9QJU.TXT", "README.TXT"}},
      {{"readme.txt", "Readme.txt"}, {"REA~9QJU.TXT", "REA~B1PD.TXT"}},
      // Two hashes that meet: the first in byte order keeps its own, the other probes on,
      // whatever the order they are listed in.
      {{"report 433.txt", "report 210.txt"}, {"REP~TPPA.TXT", "REP~LSMF.TXT"}},
      {{"report 433.txt"}, {"REP~LSMF.TXT"}},
      // A host name that looks like a short name is not given to another file.
      {{"report 210.txt", "REP~LSMF.TXT"}, {"REP~UPJ2.TXT", "REP~LSMF.TXT"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortNames(c.host), c.dos) << c.host.front();
  }
}

// The short name of a file that stays never moves when others come, go or are renamed.
TEST(ShortNamesTest, NeighboursNeverMoveAName) {
  const std::vector<std::string> before = {"Long File Name With Spaces 37.txt", "Long File Name 2.txt",
                                           "m\xC3\xBCsli recipe.doc", "notes.txt", "zz top.mp3"};
  struct Change {
    const char* what;
    std::vector<std::string> after;
  };
  const Change changes[] = {
      {"insert before",
       {"Long File Name 1.txt", "Long File Name With Spaces 37.txt", "Long File Name 2.txt", "m\xC3\xBCsli recipe.doc",
        "notes.txt", "zz top.mp3"}},
      {"insert after",
       {"Long File Name With Spaces 37.txt", "Long File Name 2.txt", "m\xC3\xBCsli recipe.doc", "notes.txt",
        "zz top.mp3", "zzz last one.mp3"}},
      {"delete", {"Long File Name With Spaces 37.txt", "m\xC3\xBCsli recipe.doc", "notes.txt", "zz top.mp3"}},
      {"rename a neighbour",
       {"Long File Name With Spaces 37.txt", "A Long File Name 2.txt", "m\xC3\xBCsli recipe.doc", "notes.txt",
        "zz top.mp3"}},
  };
  const std::vector<std::string> old_names = ShortNames(before);
  for (const Change& change : changes) {
    const std::vector<std::string> new_names = ShortNames(change.after);
    for (std::size_t i = 0; i < before.size(); ++i) {
      for (std::size_t j = 0; j < change.after.size(); ++j) {
        if (change.after[j] == before[i]) {
          EXPECT_EQ(new_names[j], old_names[i]) << change.what << ": " << before[i];
        }
      }
    }
  }
  // A directory of many like names still gets distinct names.
  std::vector<std::string> many;
  for (int i = 0; i < 5000; ++i) many.push_back("report " + std::to_string(i) + ".txt");
  std::vector<std::string> names = ShortNames(many);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST(ShortNamesTest, ValidShortNames) {
  const std::pair<const char*, bool> cases[] = {
      {"PACMAN.COM", true},   {"pacman.com", true}, {"A", true},       {"12345678.123", true}, {"OX5-PGM.DTA", true},
      {"LONGNA~1.TXT", true}, {"123456789", false}, {"A.1234", false}, {"A.", false},          {".A", false},
      {"A B", false},         {"A.B.C", false},     {"A+B", false},    {"caf\xC3\xA9", false}, {"", false},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(IsValidShortName(name), valid) << name;
}

TEST(DosNamesTest, Normalize) {
  const std::pair<const char*, std::optional<std::string>> plain[] = {
      {"PACMAN  .COM", "PACMAN.COM"},
      {"pacman.com", "PACMAN.COM"},
      {"PACMAN.COM  ", "PACMAN.COM"},
      {"LONGFILENAME.TEXT", "LONGFILE.TEX"},
      {"FOO.", "FOO"},
      {"OX5-FILE", "OX5-FILE"},
      {"\x82t\xE9", "\x90T\xE9"},
      {"A.B.C", std::nullopt},  // é as É; Θ has no small form {"", std::nullopt},
      {".TXT", std::nullopt},
      {"MY FILE", std::nullopt},
      {" A", std::nullopt},
      {"A|B", std::nullopt},
      {"*.*", std::nullopt},
      {"A?", std::nullopt},
  };
  for (const auto& [text, name] : plain) EXPECT_EQ(NormalizeDosName(text, false), name) << text;
  EXPECT_EQ(NormalizeDosName("*.*", true), "*.*");
  EXPECT_EQ(NormalizeDosName("pac?an.*", true), "PAC?AN.*");
}

TEST(DosNamesTest, FcbForms) {
  const auto fcb = [](std::string_view name) {
    const FcbName f = ToFcbName(name);
    return std::string(f.begin(), f.end());
  };
  EXPECT_EQ(fcb("PACMAN.COM"), "PACMAN  COM");
  EXPECT_EQ(fcb("TETRIS"), "TETRIS     ");
  EXPECT_EQ(fcb("*.*"), "???????????");
  EXPECT_EQ(fcb("P*.C*"), "P???????C??");
  EXPECT_EQ(fcb("*"), "????????   ");
  EXPECT_EQ(fcb(".."), "..         ");
}

TEST(DosNamesTest, LabelTexts) {
  EXPECT_EQ(LabelFromText("backup 1\n"), (std::array<char, 11>{'B', 'A', 'C', 'K', 'U', 'P', ' ', '1', ' ', ' ', ' '}));
  EXPECT_EQ(LabelFromText("much longer than eleven"),
            (std::array<char, 11>{'M', 'U', 'C', 'H', ' ', 'L', 'O', 'N', 'G', 'E', 'R'}));
  EXPECT_EQ(LabelFromText("   \n"), std::nullopt);
  // Upper case as the code page has it: "été" is "ÉTÉ".
  EXPECT_EQ(LabelFromText("\xC3\xA9t\xC3\xA9"),
            (std::array<char, 11>{'\x90', 'T', '\x90', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
  EXPECT_EQ(UnescapeDeviceLabel("MY\\x20DISK"), "MY DISK");
  EXPECT_EQ(UnescapeDeviceLabel("A\\xZZ"), "A\\xZZ");
}

TEST(DosValuesTest, StampsAreClampedToTheCatalogYears) {
  struct Case {
    int y, mo, d, h, mi, s;
    std::uint16_t date, time;
  };
  const Case cases[] = {
      {1989, 4, 1, 13, 45, 31, (9 << 9) | (4 << 5) | 1, (13 << 11) | (45 << 5) | 15},
      {1980, 1, 1, 0, 0, 0, (1 << 5) | 1, 0},
      {1979, 12, 31, 23, 59, 59, (1 << 5) | 1, 0},
      {2067, 12, 31, 23, 59, 59, (87 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
      {2068, 1, 1, 0, 0, 0, (87 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
  };
  for (const Case& c : cases) {
    const DosStamp stamp = ToDosStamp(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(stamp.date, c.date) << c.y << "-" << c.mo << "-" << c.d;
    EXPECT_EQ(stamp.time, c.time) << c.y << "-" << c.mo << "-" << c.d;
  }
}

// Host times of any size: a file system with 64-bit times may hold years no local time reaches.
TEST(DosValuesTest, FarHostTimesGiveTheFirstOrLastDate) {
  constexpr std::uint16_t kFirst = (1 << 5) | 1;
  constexpr std::uint16_t kLast = (87 << 9) | (12 << 5) | 31;
  const std::pair<std::time_t, std::uint16_t> cases[] = {
      {4'000'000'000, kLast}, {100'000'000'000'000'000, kLast}, {INT64_MAX, kLast}, {-100'000'000'000, kFirst},
      {INT64_MIN, kFirst},
  };
  LocalDates dates;
  for (const auto& [seconds, date] : cases) {
    EXPECT_EQ(dates.Stamp(timespec{seconds, 0}).date, date) << seconds;
  }
}

TEST(DosValuesTest, FreeSpaceFieldsMultiplyToTheFreeBytes) {
  const std::uint64_t kTb = 1'000'000'000'000;
  const std::uint64_t cases[] = {
      0,
      1,
      512,
      360 * 1024,
      4096ull * 65535,
      4096ull * 1'000'003,  // a prime number of blocks
      2 * kTb + 12'288,
      64 * kTb,
      (1ull << 40) * 7,
      281 * kTb - 1,
  };
  for (std::uint64_t free : cases) {
    const FreeSpaceInfo f = SplitFreeSpace(free, 2 * free + 1);
    const std::uint64_t product = std::uint64_t{f.bytes_per_sector} * f.sectors_per_cluster * f.free_clusters;
    EXPECT_LE(product, free) << free;
    if (free < 140 * kTb) {
      EXPECT_LT(free - product, 1000u) << free;
    } else {
      EXPECT_LT(static_cast<double>(free - product) / static_cast<double>(free), 2e-5) << free;
    }
    EXPECT_NE(f.sectors_per_cluster, 0xFFFF) << free;
    EXPECT_GE(f.total_clusters, f.free_clusters) << free;
  }
  for (const std::uint64_t free :
       std::vector<std::uint64_t>{4096ull * 65535 * 3, 2 * kTb, 1'000'000'000}) {  // splits exist
    const FreeSpaceInfo f = SplitFreeSpace(free, free);
    EXPECT_EQ(std::uint64_t{f.bytes_per_sector} * f.sectors_per_cluster * f.free_clusters, free);
  }
  // Beyond what the fields hold (an object store may report 16 EiB free): the largest values,
  // but never the invalid drive's 0xFFFF sectors per cluster.
  for (const std::uint64_t free : {300 * kTb, UINT64_MAX}) {
    const FreeSpaceInfo huge = SplitFreeSpace(free, free);
    EXPECT_EQ(huge.free_clusters, 0xFFFF);
    EXPECT_EQ(huge.bytes_per_sector, 0xFFFF);
    EXPECT_EQ(huge.sectors_per_cluster, 0xFFFE);
  }
}

TEST(DosValuesTest, HostErrorsMapToTheFileLayerAndDosNumbers) {
  struct Case {
    int host_errno;
    int read, write, dos;
  };
  const Case cases[] = {
      {ENOENT, 53, 53, 2},       {ENOTDIR, 76, 76, 3}, {EACCES, 75, 70, 5},     {EPERM, 75, 70, 5},
      {EROFS, 70, 70, 19},       {ENOSPC, 61, 61, 5},  {EDQUOT, 61, 61, 5},     {EEXIST, 58, 58, 5},
      {ENAMETOOLONG, 64, 64, 3}, {EMFILE, 67, 67, 4},  {EIO, 57, 57, 31},       {ENOMEDIUM, 71, 71, 21},
      {EISDIR, 75, 75, 5},       {EXDEV, 75, 75, 17},  {EHOSTDOWN, 57, 57, 31},  // unknown: device I/O
  };
  for (const Case& c : cases) {
    const ErrnoNumbers n = NumbersOfErrno(c.host_errno);
    EXPECT_EQ(n.file_number, c.read) << c.host_errno;
    EXPECT_EQ(n.file_number_write, c.write) << c.host_errno;
    EXPECT_EQ(n.dos_code, c.dos) << c.host_errno;
  }
}

}  // namespace
}  // namespace ox5
