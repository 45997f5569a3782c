/*
 * Checks the table that gives catalog records their long host names, from its text form to the
 * file kept beside the catalog. Texts go through ParseLongNames and, piece by piece, through
 * LongNamesParser; Entries turns the resulting tables into strings, so that order and content are
 * compared together. FormatLongNames is held to the same text form, and ValidLongNames to records
 * that have changed since. The fixture then maps drive C: to a folder where saving, loading and
 * deleting go through Dos while the tests read and damage the file directly. The last test kills a
 * child process that saves without end.
 */
#include "catalog/long_names.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "catalog/catalog_store.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

// Walks the table in its own order, so equal strings mean equal entries in equal order. The
// brackets make trailing blanks visible, as in [TR\x8A~QQ2A    ] for a 12-byte path name.
std::string Entries(const LongNames& names) {
  std::string out;
  for (const auto& [index, e] : names) {
    out += std::to_string(index) + " " + e.kind + " [" + std::string(e.name) + "] " + std::to_string(e.parent) + " <" +
           std::string(e.host_name) + ">\n";
  }
  return out;
}

// The newline is part of it: with a CR before the newline, or a 2 in place of the 1, the whole
// text gives no entries.
constexpr const char* kFirst = "ORBINEX 5 long names 1\n";
// "LON~M42T" "TXT" (11 bytes) and "TR\x8A~QQ2A    " (12 bytes) in hex.
constexpr const char* kFileLine = "3 F 4C4F4E7E4D343254545854 2 Long File Name With Spaces 37.txt\n";
// The hex is the name in the DOS code page, where 8A is è; the host name at the end is UTF-8 and
// spells the same letter in two bytes.
constexpr const char* kPathLine = "2 P 54528A7E5151324120202020 1 très_long directory\n";

// Pairs each text with the entries that survive it. A bad first line costs all entries, a bad
// later line only itself, and a last line without its newline is dropped as cut off.
TEST(LongNamesText, ParsesWhatItCanTrustAndSkipsTheRest) {
  // The longest host name that is kept; the case below adds one letter, and that line is skipped.
  const std::string name255(255, 'n');
  struct Case {
    const char* what;
    std::string text;
    std::string entries;
  };
  const Case cases[] = {
      {"good file", std::string(kFirst) + kPathLine + kFileLine,
       "2 P [TR\x8A~QQ2A    ] 1 <très_long directory>\n"
       "3 F [LON~M42TTXT] 2 <Long File Name With Spaces 37.txt>\n"},
      {"cut inside the last line", std::string(kFirst) + kPathLine + "3 F 4C4F4E7E4D343254545854 2 Long Fi",
       "2 P [TR\x8A~QQ2A    ] 1 <très_long directory>\n"},
      {"cut before any entry", std::string(kFirst).substr(0, 10), ""},
      {"foreign first line", std::string("ORBINEX 5 long names 2\n") + kFileLine, ""},
      {"first line with CR", std::string("ORBINEX 5 long names 1\r\n") + kFileLine, ""},
      {"garbage lines among good ones",
       std::string(kFirst) + "hello world\n\n" + kPathLine + "x F 4C4F4E7E4D343254545854 2 a\n" +
           "4 X 4C4F4E7E4D343254545854 2 kind\n" + "4 F 4C4F4E7E4D3432545854 2 short hex\n" +
           "4 F 4C4F4E7E4D34325454585G 2 bad digit\n" + "4 F 4C4F4E7E4D343254545854 2 \n" +
           "4 F 4C4F4E7E4D343254545854 0 parent 0\n" + "0 F 4C4F4E7E4D343254545854 2 header\n" +
           "32767 F 4C4F4E7E4D343254545854 2 past the last record\n" + "-5 F 4C4F4E7E4D343254545854 2 negative\n" +
           "4 F 4C4F4E7E4D343254545854 2 cr\r\n" + "4  F 4C4F4E7E4D343254545854 2 two blanks\n" + kFileLine,
       "2 P [TR\x8A~QQ2A    ] 1 <très_long directory>\n"
       "3 F [LON~M42TTXT] 2 <Long File Name With Spaces 37.txt>\n"},
      // A host name in another encoding than UTF-8 is kept byte for byte.
      {"bytes that are no UTF-8",
       std::string(kFirst) + "4 F 4C4F4E7E4D343254545854 2 caf\xE9.txt\n" +
           "5 F 4C4F4E7E4D343254545854 2 overlong \xC0\xAF\n",
       "4 F [LON~M42TTXT] 2 <caf\xE9.txt>\n5 F [LON~M42TTXT] 2 <overlong \xC0\xAF>\n"},
      {"a second line for one index", std::string(kFirst) + kFileLine + "3 F 4C4F4E7E4D343254545854 2 other\n",
       "3 F [LON~M42TTXT] 2 <Long File Name With Spaces 37.txt>\n"},
      {"255 bytes kept, 256 skipped",
       std::string(kFirst) + "3 F 4C4F4E7E4D343254545854 2 " + name255 + "\n" + "4 F 4C4F4E7E4D343254545854 2 " +
           name255 + "m\n",
       "3 F [LON~M42TTXT] 2 <" + name255 + ">\n"},
      {"blanks kept as they are", std::string(kFirst) + "3 F 4c4f4e7e4d343254545854 2  lead and trail \n",
       "3 F [LON~M42TTXT] 2 < lead and trail >\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Entries(ParseLongNames(c.text)), c.entries) << c.what;
    // Read a piece at a time, lines and characters cut anywhere: the same entries.
    for (const std::size_t piece : {1, 5, 64}) {
      // A new parser for each piece size, since it carries an unfinished line from one Add to the
      // next. Pieces of one byte split the two bytes of è as well.
      LongNamesParser parser;
      for (std::size_t at = 0; at < c.text.size(); at += piece) parser.Add(std::string_view(c.text).substr(at, piece));
      EXPECT_EQ(Entries(std::move(parser).Entries()), c.entries) << c.what << ", pieces of " << piece;
    }
  }
}

// The long line has 5030 bytes and is cut at 3000, so the parser has to remember between two Adds
// that it is skipping. The second piece starts among the x's and must not be taken for a new line.
TEST(LongNamesText, ALineLongerThanAnyEntrysIsSkippedAndTheNextOneRead) {
  const std::string overlong = "4 F 4C4F4E7E4D343254545854 2 " + std::string(5000, 'x') + "\n";
  LongNamesParser parser;
  for (const std::string& piece :
       {std::string(kFirst), overlong.substr(0, 3000), overlong.substr(3000), std::string(kFileLine)}) {
    parser.Add(piece);
  }
  // Entry 3 is read because skipping ends at the newline that closes the long line.
  EXPECT_EQ(Entries(std::move(parser).Entries()), "3 F [LON~M42TTXT] 2 <Long File Name With Spaces 37.txt>\n");
  // A first line that never ends is no known first line.
  LongNamesParser endless;
  // The 20 bytes are the first line up to the blank before its version digit; 5000 blanks follow
  // where the digit would be.
  endless.Add(std::string(kFirst).substr(0, 20) + std::string(5000, ' '));
  // The newline ends the bad first line, yet the good entry after it stays unread, as the text as
  // a whole is refused.
  endless.Add(std::string("\n") + kFileLine);
  EXPECT_EQ(Entries(std::move(endless).Entries()), "");
}

// A record of kind with the name field and parent given.
Record NamedRecord(char kind, std::string_view name, int parent) {
  Record r;
  r.set_kind(kind);
  r.set_parent(parent);
  // A path's name is one field of 12 bytes, a file's is 8 bytes of name and 3 of extension. A
  // file's name must have at least 8 bytes here, or substr(8) throws.
  if (kind == kind::kPath) {
    r.set_dir_name(name);
  } else {
    r.set_file_name(name.substr(0, 8));
    r.set_file_ext(name.substr(8));
  }
  return r;
}

// With lines_only set, names are worked out from the lines when asked for. ParseLongNames on the
// same text is the yardstick, so both ways must agree on which of several lines for an index
// counts.
TEST(LongNamesText, LinesParsedWhenAskedAnswerAsTheParsedTable) {
  const std::string good3 = "3 F 4C4F4E7E4D343254545854 2 the good one\n";
  const std::string texts[] = {
      // The first line for an index that parses counts, whatever came before it for that index.
      std::string(kFirst) + "3 F 4C4F4E7E4D34325454585G 2 bad digit\n" + "3 F 4C4F4E7E4D343254545854 2 \n" + good3 +
          kPathLine + "3 F 4C4F4E7E4D343254545854 2 a later one\n",
      // One index for a file, then for a path; a path after a line of no kind.
      std::string(kFirst) + "2 F 4C4F4E7E4D343254545854 1 a file\n" + kPathLine + "4 X 54528A7E5151324120202020 1 x\n" +
          "4 P 54528A7E5151324120202020 1 a path\n" + "5 P 54528A7E5151324120202020 0 parent 0\n",
      std::string(kFirst) + kPathLine + "3 F 4C4F4E7E4D343254545854 2 cut off",
      std::string("ORBINEX 5 long names 2\n") + kFileLine,
      std::string(kFirst) + "garbage\n\n" + kFileLine + "6 F 4C4F4E7E4D343254545854 2 caf\xE9.txt\n",
  };
  for (const std::string& text : texts) {
    const LongNames parsed = ParseLongNames(text);
    for (const std::size_t piece : {text.size(), std::size_t{7}}) {
      LongNamesParser parser;
      // Set before the first Add, so that the whole text is taken in this mode.
      parser.lines_only = true;
      for (std::size_t at = 0; at < text.size(); at += piece) parser.Add(std::string_view(text).substr(at, piece));
      const LongNameLines lines = std::move(parser).Lines();
      // PathEntries gives paths alone, so the parsed table is filtered before the two are
      // compared. In the second text index 2 has a file line and then a path line: the file line
      // counts, and 2 must not appear among the paths.
      LongNames paths;
      for (const auto& [index, e] : parsed) {
        if (e.kind == kind::kPath) paths.Set(index, e.kind, e.name, e.parent, e.host_name);
      }
      EXPECT_EQ(Entries(lines.PathEntries()), Entries(paths)) << text;
      // The texts use indexes 2 to 6; 0, 1 and 7 have no line in any of them.
      for (int index = 0; index <= 7; ++index) {
        const std::optional<LongNameView> entry = parsed.Find(index);
        if (!entry) {
          // In the fourth text the record asked about fits the line for index 3 in name and
          // parent, but the foreign first line has already ruled that line out.
          EXPECT_FALSE(lines.HostNameHolding(index, NamedRecord(kind::kFile, "LON~M42TTXT", 2))) << text << index;
          continue;
        }
        EXPECT_TRUE(lines.Has(index));
        // The record is built from the entry itself, so kind, name and parent all agree. The two
        // checks after this one change the parent, then the kind and name, and must get nothing.
        EXPECT_EQ(lines.HostNameHolding(index, NamedRecord(entry->kind, entry->name, entry->parent)), entry->host_name)
            << text << index;
        EXPECT_FALSE(lines.HostNameHolding(index, NamedRecord(entry->kind, entry->name, entry->parent + 1)));
        const char other = entry->kind == kind::kPath ? kind::kFile : kind::kPath;
        EXPECT_FALSE(lines.HostNameHolding(index, NamedRecord(other, std::string(12, ' '), entry->parent)));
        // Where the index has one line, its host name is the entry's without parsing the rest.
        if (const auto sole = lines.SoleHostName(index)) {
          EXPECT_EQ(*sole, entry->host_name) << text << index;
        }
      }
    }
  }
  EXPECT_EQ(LongNameLines().SoleHostName(3), std::nullopt);
}

TEST(LongNamesText, FormatsWhatParsesBackAndLeavesOutWhatCannot) {
  LongNames names;
  // Entry 3 is set before entry 2, while the text has to come out in index order.
  names.Set(3, {kind::kFile, "LON~M42TTXT", 2, "Long File Name With Spaces 37.txt"});
  names.Set(2, {kind::kPath, "TR\x8A~QQ2A    ", 1, " très_long directory "});
  // The length of 11 is given because the name holds a zero byte, at which a string made from the
  // literal alone would end.
  names.Set(7, {kind::kFile, std::string("A\0\xFF     TXT", 11), 2, std::string(255, 'z')});
  names.Set(10, {kind::kFile, "CAF~1234TXT", 2, "Latin-1 caf\xE9.txt"});
  // Each entry breaks one rule of the text form: a host name has 1 to 255 bytes and no newline, a
  // file's name field has 11 bytes, the kind is file or path, the parent is not 0, and the index
  // lies within the catalog.
  const std::pair<int, LongName> unstorable[] = {
      {4, {kind::kFile, "LON~M42TTXT", 2, std::string(256, 'z')}},
      {5, {kind::kFile, "LON~M42TTXT", 2, "line\nbreak"}},
      {6, {kind::kFile, "LON~M42TTX", 2, "field of 10 bytes"}},
      {8, {kind::kDisk, "LON~M42TTXT", 2, "a disk"}},
      {9, {kind::kFile, "LON~M42TTXT", 2, ""}},
      {11, {kind::kFile, "LON~M42TTXT", 0, "parent 0"}},
      {40000, {kind::kFile, "LON~M42TTXT", 2, "past the catalog"}},
  };

  const std::string text = FormatLongNames(names);
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), kFirst);
  // Of the two blanks before très, one separates the fields and the other belongs to the name, as
  // does the blank before the newline.
  EXPECT_NE(text.find("\n2 P 54528A7E5151324120202020 1  très_long directory \n3 F "), std::string::npos) << text;
  EXPECT_EQ(Entries(ParseLongNames(text)), Entries(names));
  // An entry that could not be read back is never held.
  LongNames both = names;
  // None of these indexes is in names, so a refused Set must leave the table, and with it the
  // text, as it was.
  for (const auto& [index, entry] : unstorable) both.Set(index, entry);
  EXPECT_EQ(FormatLongNames(both), text);
}

// The table itself: entries in index order whatever the order they came in, one per index, a
// replaced or erased one gone from what is read and written, and the bytes they left behind
// dropped once they outweigh the entries.
TEST(LongNamesTable, HoldsOneEntryPerIndexInIndexOrder) {
  // A repeated index is settled in two ways: in a text the first line stays, so "second" is
  // dropped, while a later Set replaces what is there.
  LongNames names =
      ParseLongNames(std::string(kFirst) + kFileLine + kPathLine + "3 F 4C4F4E7E4D343254545854 2 second\n");
  EXPECT_EQ(Entries(names),
            "2 P [TR\x8A~QQ2A    ] 1 <très_long directory>\n"
            "3 F [LON~M42TTXT] 2 <Long File Name With Spaces 37.txt>\n");
  names.Set(5, {kind::kFile, "LON~M42TTXT", 2, "five"});
  names.Set(4, {kind::kFile, "LON~M42TTXT", 2, "four"});
  names.Set(3, {kind::kFile, "LON~M42TTXT", 2, "three again"});
  names.Erase(2);
  names.Erase(9);  // none there: nothing changes
  EXPECT_EQ(Entries(names),
            "3 F [LON~M42TTXT] 2 <three again>\n"
            "4 F [LON~M42TTXT] 2 <four>\n"
            "5 F [LON~M42TTXT] 2 <five>\n");
  EXPECT_EQ(names.size(), 3u);
  EXPECT_FALSE(names.Find(2).has_value());
  EXPECT_EQ(Entries(ParseLongNames(FormatLongNames(names))), Entries(names));
  names.Set(4, {kind::kFile, "LON~M42TTXT", 2, ""});  // nothing to hold: the entry goes
  EXPECT_FALSE(names.Contains(4));

  // Thousands of replacements leave the table as the last of them.
  for (int round = 0; round < 2000; ++round) {
    // Sets all ten again, including the one erased at the end of the round before.
    for (int i = 100; i < 110; ++i) {
      names.Set(i, {kind::kFile, "LON~M42TTXT", 2, std::to_string(round) + std::string(100, 'x')});
    }
    // Round 1999 erases 109, so 100 to 108 remain; with entries 3 and 5 that makes the 11 expected
    // below.
    names.Erase(100 + round % 10);
  }
  EXPECT_EQ(names.size(), 11u);
  EXPECT_EQ(names.Find(101)->host_name, "1999" + std::string(100, 'x'));
  EXPECT_FALSE(names.Find(109).has_value());
  names.Clear();
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(names.begin(), names.end());
}

// The new extension follows the case of the old one. The dot in the folder cats.v1 is not taken
// for an extension, and a name without one gets .DTL.
TEST(LongNamesFile, NameBesideTheCatalogInItsCase) {
  EXPECT_EQ(LongNameFileName("C:X.DTA"), "C:X.DTL");
  EXPECT_EQ(LongNameFileName("C:\\CATS\\OX5-FILE.DTA"), "C:\\CATS\\OX5-FILE.DTL");
  EXPECT_EQ(LongNameFileName("/home/u/cats.v1/my.dta"), "/home/u/cats.v1/my.dtl");
  EXPECT_EQ(LongNameFileName("B:NOEXT"), "B:NOEXT.DTL");
}

// Entries against the records they were made for, as years of editing change them.
TEST(LongNamesValid, AnEntryHoldsOnlyWhileItsRecordIsUnchanged) {
  // Each Add returns the index of its record, used below as the key of an entry and as the parent
  // of other records.
  CatalogBuilder b;
  const int disk = b.AddDisk("STICK");
  const int root = b.AddPath(disk, "", 0);
  const int dir = b.AddPath(disk, "TR\x8A~QQ2A", 1);
  const int kept = b.AddFile(dir, "LON~M42T", "TXT");
  const int renamed = b.AddFile(dir, "REN~0001", "TXT");
  const int reused = b.AddFile(dir, "NEW", "TXT");
  const int moved = b.AddFile(root, "MOV~0001", "TXT");
  const int freed = b.AddFree();
  const int disk_now = b.AddDisk("OTHER");
  LongNames names;
  names.Set(dir, {kind::kPath, "TR\x8A~QQ2A    ", disk, "très_long directory"});
  names.Set(kept, {kind::kFile, "LON~M42TTXT", dir, "Long File Name With Spaces 37.txt"});
  names.Set(renamed, {kind::kFile, "OLD~0001TXT", dir, "renamed since"});
  names.Set(reused, {kind::kFile, "OLD~0002TXT", dir, "deleted, its record reused"});
  // Only the parent differs here: the record lies in root, the entry says dir.
  names.Set(moved, {kind::kFile, "MOV~0001TXT", dir, "same name, another path"});
  names.Set(freed, {kind::kFile, "GONE       ", dir, "deleted"});
  names.Set(disk_now, {kind::kFile, "OTHER      ", 0, "now a disk"});
  names.Set(root, {kind::kFile, "           ", disk, "a path now"});
  names.Set(disk_now + 1, {kind::kFile, "LON~M42TTXT", dir, "past the last record"});

  // Picks the expected entries out of names. An index passed in must be held there, as the result
  // of Find is used unchecked.
  auto only = [&names](std::initializer_list<int> indexes) {
    LongNames kept_ones;
    for (const int i : indexes) {
      const LongNameView e = *names.Find(i);
      kept_ones.Set(i, e.kind, e.name, e.parent, e.host_name);
    }
    return kept_ones;
  };
  const std::string expected = Entries(only({dir, kept}));
  const CatalogBytes bytes = b.Bytes();
  EXPECT_EQ(Entries(ValidLongNames(names, bytes.dta)), expected);
  // The same rules with records fetched through a callback instead of from the file's bytes;
  // nullopt marks an index past the last record.
  EXPECT_EQ(Entries(ValidLongNames(names,
                                   [&](int i) -> std::optional<Record> {
                                     if (i >= b.record_count()) return std::nullopt;
                                     return b.record(i);
                                   })),
            expected);

  // Records the file holds past the header's record_count are no records of the catalog.
  CatalogBuilder shorter = b;
  // With the count set to kept, the last index is kept - 1: dir's entry still holds, while kept's
  // does not, although its bytes are in the file.
  shorter.header().set_record_count(kept);
  EXPECT_EQ(Entries(ValidLongNames(names, shorter.Bytes().dta)), Entries(only({dir})));
  // One byte short of the 32-byte header record, so there is no count to go by and no entry holds.
  EXPECT_TRUE(ValidLongNames(names, std::span<const std::uint8_t>(bytes.dta.data(), 31)).empty());
}

class LongNamesFileTest : public ::testing::Test {
 protected:
  // Members are constructed in the order of their declaration, so tree_ has to stay declared
  // before dos_, which is built from it.
  LongNamesFileTest() : dos_(tree_.Drives()) {}
  // Writes to the host folder directly, past Dos. The stream is a temporary and closes at the end
  // of the statement, so the bytes are there when a test loads them.
  void WriteDtl(const std::string& text) { std::ofstream(tree_.Path("CAT.DTL"), std::ios::binary) << text; }
  FixtureTree tree_;
  Dos dos_;
  const LongNames names_{{3, {kind::kFile, "LON~M42TTXT", 2, "Long File Name With Spaces 37.txt"}}};
};

TEST_F(LongNamesFileTest, SavedLoadedAndDeletedBesideTheCatalog) {
  SaveLongNames(dos_, "C:CAT.DTA", names_);
  EXPECT_EQ(tree_.Read("CAT.DTL"), FormatLongNames(names_));
  EXPECT_EQ(Entries(LoadLongNames(dos_, "C:CAT.DTA")), Entries(names_));
  SaveLongNames(dos_, "C:CAT.DTA", {});  // no entries: no file
  EXPECT_FALSE(tree_.Exists("CAT.DTL"));
  EXPECT_TRUE(LoadLongNames(dos_, "C:CAT.DTA").empty());
  SaveLongNames(dos_, "C:CAT.DTA", names_);
  DeleteLongNames(dos_, "C:CAT.DTA");
  EXPECT_FALSE(tree_.Exists("CAT.DTL"));
  DeleteLongNames(dos_, "C:CAT.DTA");  // nothing to delete is no error
}

TEST_F(LongNamesFileTest, AnOversizeFileIsNotRead) {
  std::string text = FormatLongNames(names_);
  // Newlines pad the text to exactly the limit. Empty lines hold no entry, so only the size
  // matters: the limit itself is read, one byte more is not.
  WriteDtl(text + std::string(kMaxLongNamesBytes - text.size(), '\n'));
  EXPECT_EQ(Entries(LoadLongNames(dos_, "C:CAT.DTA")), Entries(names_));
  WriteDtl(text + std::string(kMaxLongNamesBytes - text.size() + 1, '\n'));
  EXPECT_TRUE(LoadLongNames(dos_, "C:CAT.DTA").empty());
}

TEST_F(LongNamesFileTest, FailuresAreSilent) {
  tree_.Dir("CAT.DTL");  // a folder where the file would go: unreadable, unwritable
  EXPECT_TRUE(LoadLongNames(dos_, "C:CAT.DTA").empty());
  // Neither call may throw, as an exception would fail the test, and the delete must not remove
  // the folder.
  SaveLongNames(dos_, "C:CAT.DTA", names_);
  DeleteLongNames(dos_, "C:CAT.DTA");
  EXPECT_TRUE(std::filesystem::is_directory(tree_.Path("CAT.DTL")));

  FixtureTree other;
  other.Dir("RO");
  Dos dos(other.Drives({{'C', "RO"}}));
  other.ReadOnly("RO");
  SaveLongNames(dos, "C:CAT.DTA", names_);
  EXPECT_FALSE(other.Exists("RO/CAT.DTL"));
  EXPECT_TRUE(LoadLongNames(dos, "C:CAT.DTA").empty());
  EXPECT_TRUE(LoadLongNames(dos, "Q:CAT.DTA").empty());  // no such drive
}

// A catalog whose long-name file is damaged, cut off or out of date opens as it would without
// one: the records as they are, the entries that still hold and no others, and a close that
// changed nothing leaves the file as it was.
TEST_F(LongNamesFileTest, ACatalogOpensAsBeforeWhateverTheFileHolds) {
  CatalogBuilder b;
  const int disk = b.AddDisk("STICK");
  const int root = b.AddPath(disk, "", 0);
  const int kept = b.AddFile(root, "LON~M42T", "TXT");
  const int freed = b.AddFree();
  const CatalogBytes bytes = b.Bytes();
  // The freed record has the higher index, so its outdated entry is the last line of the text.
  const std::string good =
      FormatLongNames({{kept, {kind::kFile, "LON~M42TTXT", root, "Long File Name With Spaces 37.txt"}},
                       {freed, {kind::kFile, "GONE~1  TXT", root, "deleted since"}}});
  struct Case {
    const char* what;
    std::string text;
    bool kept_named;
  } cases[] = {
      {"good, one entry freed", good, true},
      {"cut inside its last line", good.substr(0, good.size() - 3), true},
      {"cut inside its first entry", good.substr(0, good.find('\n') + 12), false},
      {"garbage",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0",
                   10) +
           std::string(5000, '\xFF'),
       false},
      {"foreign", "ORBINEX 5 long names 9\n" + good.substr(good.find('\n') + 1), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    {
      // The enclosing block closes the stream, so the catalog is written out before the store
      // opens it.
      std::ofstream out(tree_.Path("CAT.DTA"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.dta.data()), static_cast<std::streamsize>(bytes.dta.size()));
    }
    WriteDtl(c.text);
    CatalogStore store(dos_);
    store.SetFileNames("C:CAT.DTA", "C:CAT.DT2");
    store.OpenCatalog();
    EXPECT_EQ(store.counters().record_count, b.record_count()) << c.what;
    EXPECT_EQ(store.LongNameOf(freed), std::nullopt) << c.what;
    EXPECT_EQ(store.LongNameOf(kept).has_value(), c.kept_named) << c.what;
    store.CloseCatalog();
    EXPECT_EQ(tree_.Read("CAT.DTA"), std::string(bytes.dta.begin(), bytes.dta.end())) << c.what;
    // Even the outdated entry stays in the file, as a close without changes does not tidy it.
    EXPECT_EQ(tree_.Read("CAT.DTL"), c.text) << c.what;
  }
}

// Killed while it writes the file, a program leaves the old file or the new one, whole.
TEST_F(LongNamesFileTest, AKillWhileWritingLeavesTheOldFileOrTheNew) {
  LongNames first, second;
  // The 2999 lines of roughly 240 bytes make some 700 KB, which gives a kill room to land inside a
  // save. The tables differ in every entry, so a mixture of both equals neither text.
  for (int i = 1; i < 3000; ++i) {
    first.Set(i, {kind::kFile, "LON~M42TTXT", 1, "first " + std::string(200, 'a') + std::to_string(i)});
    second.Set(i, {kind::kFile, "LON~M42TTXT", 1, "second " + std::string(200, 'b') + std::to_string(i)});
  }
  const std::string first_text = FormatLongNames(first);
  const std::string second_text = FormatLongNames(second);
  // The file has to exist before the first round, as a child may be killed before it completes a
  // save.
  SaveLongNames(dos_, "C:CAT.DTA", first);
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    // A failed fork returns -1, and kill(-1, SIGKILL) would go to every process the user may
    // signal; the assertion leaves the test before that.
    ASSERT_GE(child, 0);
    if (child == 0) {
      Dos dos(tree_.Drives());
      // Runs until killed, so the child never returns into the test framework. SIGKILL cannot be
      // caught, so no destructor tidies up after a save cut short.
      for (int n = 0;; ++n) SaveLongNames(dos, "C:CAT.DTA", n % 2 == 0 ? second : first);
    }
    // The delay grows from 5 to 82 ms, so the kills fall at different points of the work.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped it can write no more, and what is read next is final.
    waitpid(child, &status, 0);
    const std::string left = tree_.Read("CAT.DTL");
    EXPECT_TRUE(left == first_text || left == second_text) << "round " << round << ": " << left.size() << " bytes";
  }
}

}  // namespace
}  // namespace ox5
