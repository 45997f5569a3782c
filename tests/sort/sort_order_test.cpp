// Every sort choice over one catalog, with and without a range, read back from the report
// file; the disk chain is left in name order.
#include <gtest/gtest.h>

#include "tests/sort/sort_fixture.h"
#include "tests/sort/sort_session.h"
#include "tests/support/catalog_files.h"

namespace ox5 {
namespace {

using namespace fixture;
using Lines = std::vector<std::string>;

// Drives the sort from menu choice to text report over small catalogs that fit in memory, and
// compares the order of the record lines. An OrderCase holds the menu key, the START and END texts
// as typed, and the lines expected back; empty texts leave that side of the range open. The other
// tests look at what the order rests on or leads to: the relinked disk chain, ties between disks
// of one name, an empty selection, and a second sort from the output menu.
struct OrderCase {
  char choice;
  std::string start, end;
  Lines lines;
};

TEST(SortOrder, EveryChoiceAndRangeGivesItsOrder) {
  // END takes in fields that merely begin with it: "Ram" keeps "Ramdisk", and "05" keeps 12-31-05.
  // Two-digit years from 80 count as 19xx and lower ones as 20xx, so "87" to "05" is a rising
  // range.
  const OrderCase cases[] = {
      {'1', "", "", {kAutoexec, kCommand, kGame, kLetter, kReadmeAlpha, kReadmeZeta, kZip}},
      {'2', "", "", {kZip, kAutoexec, kCommand, kLetter, kGame, kReadmeAlpha, kReadmeZeta}},
      {'3', "", "", {kLetter, kReadmeAlpha, kZip, kAutoexec, kCommand, kGame, kReadmeZeta}},
      // A blank category first; then byte order: upper case before lower case.
      {'4', "", "", {kReadmeZeta, kGame, kLetter, kZip, kReadmeAlpha, kCommand, kAutoexec}},
      {'5', "", "", {kZip, kReadmeAlpha, kCommand, kReadmeZeta, kGame, kAutoexec, kLetter}},
      {'6', "", "", {kReadmeZeta, kZip, kReadmeAlpha, kCommand, kGame, kAutoexec, kLetter}},
      // The range examples: START G and END Ram on categories, size from 1000, dates.
      {'4', "G", "Ram", {kGame, kLetter, kZip, kReadmeAlpha, kCommand}},
      {'6', "1000", "", {kReadmeAlpha, kCommand, kGame, kAutoexec, kLetter}},
      {'5', "87", "05", {kCommand, kReadmeZeta, kGame, kAutoexec}},
      {'5', "0", "", {kGame, kAutoexec, kLetter}},
      {'3', "M", "MIDDLE", {kAutoexec, kCommand}},
      {'1', "G", "README", {kGame, kLetter, kReadmeAlpha, kReadmeZeta}},
      {'2', "C", "D", {kCommand, kLetter}},
  };
  for (const OrderCase& c : cases) {
    // A new session for each case, since a sort relinks the disks in the catalog and the next case
    // should again start from reading order.
    SortSession s(ThreeDisks(), {{opt::kFieldsToPrint, "12"}});
    s.SortBy(c.choice, c.start, c.end);
    EXPECT_EQ(RecordLines(s.ReportToFile('1')), c.lines)
        << "choice " << c.choice << " [" << c.start << "," << c.end << "]";
  }
}

TEST(SortOrder, TheDiskChainIsLeftInNameOrderAndTheCatalogChecksClean) {
  SortSession s(ThreeDisks(), {{opt::kFieldsToPrint, "12"}});
  // A sort by size has no need of disk names for its own order, yet the chain must still change
  // from ZETA, ALPHA, MIDDLE to name order.
  s.SortBy('6');
  EXPECT_EQ(s->Text(10, 20, 38), "12:00:00  3 Volumes, 4 Paths, 7 Files.");
  EXPECT_EQ(s->Text(12, 20, 32), "12:00:00  Reading C:OX5-FILE.DTA");
  EXPECT_EQ(s->Text(13, 20, 20), "12:00:00  Sorting   ");
  EXPECT_EQ(s->Text(14, 30, 11), "  7 records");
  s.ReportToFile('1');
  const CatalogBytes catalog = s.Catalog();
  EXPECT_EQ(Violations(catalog), "");
  const CatalogTree tree = WalkCatalog(catalog);
  std::vector<std::string> names;
  for (const auto& disk : tree.disks) names.push_back(disk.record.disk_name());
  EXPECT_EQ(names, (Lines{PadRight("ALPHA", 11), PadRight("MIDDLE", 11), PadRight("ZETA", 11)}));
}

TEST(SortOrder, DisksOfOneNameKeepTheOrderOfTheirRecordLinksLowByteFirst) {
  CatalogBuilder c;
  const int other = c.AddDisk("OTHER");
  const int other_root = c.AddPath(other, "", 0);
  const int early = c.AddDisk("TWIN");
  ASSERT_EQ(early, 3);  // stored 03 00
  c.AddFile(c.AddPath(early, "", 0), "ONE", "");
  while (c.record_count() < 257) c.AddFile(other_root, "F" + std::to_string(c.record_count()), "");
  // The filler files have used up the numbers below 257, the first whose low byte is smaller than
  // that of 3 while the number is larger.
  const int late = c.AddDisk("TWIN");
  ASSERT_EQ(late, 257);  // stored 01 01: before 03 00
  c.AddFile(c.AddPath(late, "", 0), "TWO", "");
  SortSession s(c, {{opt::kFieldsToPrint, "1"}});
  // START "T" drops OTHER and its filler files. By file name or by record number ONE would come
  // first, so TWO ahead of it shows that the stored link bytes decide.
  s.SortBy('3', "T", "");
  EXPECT_EQ(RecordLines(s.ReportToFile('1')), (Lines{"TWO     .   ", "ONE     .   "}));
}

TEST(SortOrder, ARangeThatSelectsNothingSaysSoAndStartsOver) {
  SortSession s(ThreeDisks(), {{opt::kFieldsToPrint, "12"}});
  s.SortBy('1', "ZZ", "");
  EXPECT_EQ(s->Text(16, 20, 38), "NO ENTRIES FOUND WITHIN THE PARAMETERS");
  EXPECT_EQ(s->Text(17, 20, 29), "         WHICH YOU SPECIFIED.");
  s.Answer({"\r"});
  EXPECT_EQ(s->Text(7, 21, 36), "1  Print Catalog sorted by file name");
}

TEST(SortOrder, EscOnTheOutputMenuSortsAgainWithTheNewRange) {
  SortSession s(ThreeDisks(), {{opt::kFieldsToPrint, "12"}});
  s.SortBy('1');
  // The first key leaves the press-a-key prompt; Esc then acts on the output menu and leads back
  // to START, not to the main menu. The sort choice is kept, so the next answers begin with the
  // range.
  s.Answer({"\r", "\x1b"});
  EXPECT_EQ(s->Text(5, 7, 54), "Enter all or first part of sorted field to START with:");
  s.Answer({"R\r", "\r", "\r", "\r", "\r"});
  EXPECT_EQ(RecordLines(s.ReportToFile('1')), (Lines{kReadmeAlpha, kReadmeZeta, kZip}));
}

}  // namespace
}  // namespace ox5
