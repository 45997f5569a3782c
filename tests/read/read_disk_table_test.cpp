// The pure pieces of the disk reading: the drive answer, path components, file name texts,
// listing lines, markers, and the Shell sort of the directory table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "kit/number_text.h"
#include "platform/codepage/dos_text.h"
#include "read/directory_table.h"

namespace ox5 {
namespace {

TEST(ReadDiskTable, DriveAnswers) {
  struct Case {
    const char* typed;
    bool asks_again;
    const char* drive;
    const char* path;
  };
  const Case cases[] = {
      {"A:", false, "A:", ""},  // "A:\" is assumed
      {"A:\\", false, "A:", ""},
      {"B:X", false, "B:", ""},  // under 4 characters: the whole volume
      {"C:\\GAMES", false, "C:", "\\GAMES"},
      {"C:\\GAMES\\SAVE\\", false, "C:", "\\GAMES\\SAVE"},  // a trailing "\" names no root
      // "." and ".." lead to another folder: that folder is the path, never a path named ".."
      {"C:\\GAMES\\..", false, "C:", ""},
      {"C:\\..\\..\\GAMES\\.\\SAVE\\..\\DOCS", false, "C:", "\\GAMES\\DOCS"},
      {"C:..", false, "C:", ""},
      {"", true, "", ""},
      {"A", true, "", ""},
      {"AB\\", true, "", ""},
      {"AB", true, "", ""},  // "AB\" after the append: no ":"
  };
  for (const Case& c : cases) {
    const auto answer = ParseDriveAnswer(c.typed);
    ASSERT_EQ(!answer.has_value(), c.asks_again) << c.typed;
    if (!answer) continue;
    EXPECT_EQ(answer->drive_text, c.drive) << c.typed;
    EXPECT_EQ(answer->path, c.path) << c.typed;
    EXPECT_EQ(answer->whole_volume(), std::string(c.path).empty()) << c.typed;
  }
}

TEST(ReadDiskTable, PathComponents) {
  EXPECT_EQ(PathComponents(""), std::vector<std::string>{});
  EXPECT_EQ(PathComponents("\\GAMES"), std::vector<std::string>{"GAMES"});
  EXPECT_EQ(PathComponents("\\GAMES\\SAVE.DIR"), (std::vector<std::string>{"GAMES", "SAVE.DIR"}));
  EXPECT_EQ(PathComponents("GAMES\\\\SAVE"), (std::vector<std::string>{"GAMES", "SAVE"}));
}

TEST(ReadDiskTable, FileNamesBothWays) {
  struct Case {
    const char* listed;  // as the directory lists it
    const char* base;
    const char* ext;
  };
  const Case cases[] = {
      {"READ.ME", "READ    ", "ME "},     {"MAKEFILE", "MAKEFILE", "   "},  // no extension: no dot in the name text
      {"COMMAND.COM", "COMMAND ", "COM"}, {"LONGNA~1.TXT", "LONGNA~1", "TXT"}, {"A.B", "A       ", "B  "},
      {"MY FILE.TXT", "MY FILE ", "TXT"},  // a blank inside: found again at an update
  };
  for (const Case& c : cases) {
    const SplitName split = SplitFileName(PadRight(c.listed, 12));
    EXPECT_EQ(split.base, c.base) << c.listed;
    EXPECT_EQ(split.ext, c.ext) << c.listed;
    Record file;
    file.set_file_name(split.base);
    file.set_file_ext(split.ext);
    EXPECT_EQ(ShortFileName(file), c.listed) << c.listed;
  }
}

TEST(ReadDiskTable, ListingLineAndMarkers) {
  std::string line = "a longer line left in the buffer by the line before it";
  EXPECT_EQ(ListingLine(line, "COMMAND.COM", DateKey(85, 3, 1), 25307), "COMMAND.COM    03/01/85      25307");
  EXPECT_EQ(ListingLine(line, "GAMES", DateKey(90, 12, 31), 0), "GAMES          12/31/90          0");
  EXPECT_EQ(ListingLine(line, "BIG.DAT", DateKey(80, 1, 1), 4294967296.0).size(), 34u);
  EXPECT_EQ(EntryMarker(attr::kDirectory), "-S");
  EXPECT_EQ(EntryMarker(attr::kDirectory | attr::kHidden), "-S");
  EXPECT_EQ(EntryMarker(attr::kVolumeLabel), "-V");
  EXPECT_EQ(EntryMarker(attr::kVolumeLabel | attr::kArchive), " ");
  EXPECT_EQ(EntryMarker(attr::kArchive), " ");
  EXPECT_EQ(EntryMarker(attr::kDirectory | attr::kVolumeLabel), " ");
}

DirectoryEntry Entry(std::string_view name, std::uint8_t attribute = attr::kArchive) {
  DirectoryEntry entry;
  const std::string padded = PadRight(name, 12);
  std::copy(padded.begin(), padded.end(), entry.bytes.begin());
  entry.bytes[14] = attribute;
  return entry;
}

TEST(ReadDiskTable, SortOrdersByEntryBytes) {
  std::mt19937 random(5);
  for (int count : {0, 1, 2, 3, 17, 1000}) {
    std::vector<DirectoryEntry> table;
    for (int i = 0; i < count; ++i) {
      std::string name;
      for (int k = 0; k < 8; ++k) name += static_cast<char>('A' + random() % 26);
      table.push_back(Entry(name));
    }
    std::vector<DirectoryEntry> expected = table;
    std::sort(expected.begin(), expected.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.bytes < b.bytes; });
    SortByEntryBytes(table);
    for (int i = 0; i < count; ++i) EXPECT_EQ(table[i].name(), expected[i].name()) << count;
  }
  // Bytes compare unsigned, and "." sorts before letters, as the listing order needs.
  std::vector<DirectoryEntry> table = {Entry("\x80X"), Entry("ZZ"), Entry(".."), Entry("."), Entry("A.B"), Entry("A")};
  SortByEntryBytes(table);
  std::vector<std::string> names;
  for (const auto& e : table) names.push_back(UpToBlank(e.name()));
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "A", "A.B", "ZZ", "\x80X"}));
}

}  // namespace
}  // namespace ox5
