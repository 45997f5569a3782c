// Catalogs larger than the sort array: runs on the work drive, the cascade merge, the same
// order as a sort in memory, and no work file left behind on any way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "tests/sort/sort_fixture.h"
#include "tests/sort/sort_session.h"
#include "tests/support/fat_images.h"

namespace ox5 {
namespace {

using fixture::RecordLines;
using Lines = std::vector<std::string>;

// Runs whole sorts through a headless session with catalogs too large for the sort array, then two
// whose record chains loop. The tests that reach a report build a catalog, work out the expected
// lines with std::sort, type the answers, and compare both the report and the files left behind.
// Disks take slots of the array as well as entries, so 2000 slots and 2 disks leave runs of 1998.
// Exact listings of W: come before ReportToFile, which writes OUT.TXT there. Name pads to four
// digits so that text order is number order.
std::string Name(char letter, int k) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%04d", letter, k);
  return text;
}

// Two disks read as DISKB, DISKA; names N0000-N1249 on DISKB and N0625-N1874 on DISKA, each
// in a shuffled order. Returns the lines of a name report (fields "12").
Lines TwoDisks(CatalogBuilder& c) {
  Lines lines;
  std::mt19937 random(14);
  // DISKB is read first, and the 625 names N0625-N1249 are on both disks, so a sort that kept
  // reading order for equal names would put DISKB before DISKA and fail.
  for (const auto& [disk, first] : {std::pair{"DISKB", 0}, std::pair{"DISKA", 625}}) {
    std::vector<int> numbers;
    for (int k = first; k < first + 1250; ++k) numbers.push_back(k);
    std::shuffle(numbers.begin(), numbers.end(), random);
    const int root = c.AddPath(c.AddDisk(disk), "", 0);
    for (int k : numbers) {
      c.AddFile(root, Name('N', k), "DAT");
      lines.push_back(PadRight(Name('N', k), 8) + ".DAT " + PadRight(disk, 11));
    }
  }
  std::sort(lines.begin(), lines.end());  // "DISKA" before "DISKB" for equal names
  return lines;
}

// Goes by prefix because OUT.TXT, the options and the catalog may rightly be in the folder. An
// empty folder passes too, so a test has to see DTASORT there first for the check to mean
// anything.
bool NoWorkFiles(const std::vector<std::string>& names) {
  return std::none_of(names.begin(), names.end(), [](const std::string& n) {
    return n.starts_with("DTASORT") || n.starts_with("DTAMERGE") || n.starts_with("dta");
  });
}

TEST(RunFiles, MoreFilesThanTheArrayAreSortedThroughRunsOnTheWorkDrive) {
  CatalogBuilder c;
  const Lines expected = TwoDisks(c);
  SortSession s(c, {{opt::kFieldsToPrint, "12"}});
  s.Answer({"1", "\r", "\r", "\r", "\r"});
  EXPECT_EQ(s->Text(7, 20, 40), "Drive to use for temporary work space: C");
  s.Answer({"W"});
  // 2500 files with 2 disks: the first run takes 2000 - 2 = 1998 entries and the second the other
  // 502. Two runs need one merge step, shown as # 2.
  EXPECT_EQ(s->Text(13, 20, 44), "12:00:00  Writing W:DTAMERGE.1, 1998 records");
  EXPECT_EQ(s->Text(14, 20, 20), "12:00:00  Sorting   ");
  EXPECT_EQ(s->Text(15, 20, 43), "12:00:00  Writing W:DTAMERGE.2, 502 records");
  EXPECT_EQ(s->Text(16, 20, 23), "12:00:00  Merging   # 2");
  EXPECT_EQ(s->Text(17, 20, 24), "12:00:00  Ready to print");
  // The runs must be gone once the merge ends, not only at start over; DTASORT stays because the
  // report is still to be printed from it.
  EXPECT_EQ(s.FilesIn("w"), (Lines{"DTASORT"}));
  EXPECT_EQ(RecordLines(s.ReportToFile('1')), expected);
  s.Answer({"\r"});  // the press-a-key prompt after DONE: the program starts over
  EXPECT_TRUE(NoWorkFiles(s.FilesIn("w")));
  EXPECT_TRUE(NoWorkFiles(s.FilesIn("c")));
}

TEST(RunFiles, ExactlyTheArraysRoomLessTheDisksWritesOneRunThatIsTheList) {
  CatalogBuilder c;
  const int root = c.AddPath(c.AddDisk("ONLY"), "", 0);
  Lines expected;
  // Added from F1998 down to F0000, so the list comes out right only if the full array is really
  // sorted before it is written.
  for (int k = 1998; k >= 0; --k) {
    c.AddFile(root, Name('F', k), "");
    expected.push_back(PadRight(Name('F', k), 8) + ".   ");
  }
  std::sort(expected.begin(), expected.end());
  SortSession s(c, {{opt::kFieldsToPrint, "1"}});
  s.SortBy('1');  // 1999 files fit a capacity of 2000: no work drive is asked
  // One disk leaves 2000 - 1 = 1999 slots, just filled. The full array is written as a run, but
  // with no second run there is no merge step, and the next line is already "Ready to print".
  EXPECT_EQ(s->Text(13, 20, 42), "12:00:00  Writing DTAMERGE.1, 1999 records");
  EXPECT_EQ(s->Text(14, 20, 24), "12:00:00  Ready to print");
  EXPECT_EQ(s.FilesIn("c").size(), 3u);  // the options file, the catalog, DTASORT
  EXPECT_TRUE(s.tree().Exists("c/DTASORT"));
  EXPECT_EQ(RecordLines(s.ReportToFile('1')), expected);
  s.Answer({"\r"});
  EXPECT_TRUE(NoWorkFiles(s.FilesIn("c")));
}

TEST(RunFiles, TheDateSortCascadesThreeRunsInChronologicalOrder) {
  CatalogBuilder c;
  const int root = c.AddPath(c.AddDisk("DATES"), "", 0);
  std::vector<std::pair<std::string, std::string>> files;  // yyyymmdd + name, line
  for (int k = 0; k < 3500; ++k) {
    // k = 1 gives 2017, month 8, day 14. Days stop at 28, so each date is valid in its month. The
    // three remainders repeat together after 1848 files, so D0000 and D1848 share a date and the
    // name has to settle their order.
    const int year = 1980 + k * 37 % 88, month = 1 + k * 7 % 12, day = 1 + k * 13 % 28;
    c.AddFile(root, Name('D', k), "", 0, DateKey(year - 1900, month, day));
    char sortable[16], date[16];
    std::snprintf(sortable, sizeof sortable, "%04d%02d%02d", year, month, day);
    std::snprintf(date, sizeof date, "%02d-%02d-%02d", month, day, year % 100);
    // The four-digit year is only in the key: the printed line has two digits, and sorting on
    // those would put 2000 before 1999.
    files.emplace_back(sortable + Name('D', k), PadRight(Name('D', k), 8) + ".    " + date);
  }
  std::sort(files.begin(), files.end());
  Lines expected;
  for (const auto& f : files) expected.push_back(f.second);
  SortSession s(c, {{opt::kFieldsToPrint, "15"}});
  s.SortBy('5');
  s.Answer({"W"});
  // 3500 - 502 = 2998, two full runs of 1499: the array holds fewer entries for this sort than the
  // 1999 of a name sort over one disk. Three runs then take two merge steps, # 2 and # 3.
  EXPECT_EQ(s->Text(16, 20, 43), "12:00:00  Writing W:DTAMERGE.3, 502 records");
  EXPECT_EQ(s->Text(17, 20, 23), "12:00:00  Merging   # 2");
  EXPECT_EQ(s->Text(18, 20, 23), "12:00:00  Merging   # 3");
  EXPECT_EQ(RecordLines(s.ReportToFile('1')), expected);
  s.Answer({"\r"});
  EXPECT_TRUE(NoWorkFiles(s.FilesIn("w")));
}

TEST(RunFiles, WorkFilesAreRemovedOnStartOverAndOnATerminationSignal) {
  CatalogBuilder c;
  // The expected lines are not needed here; the catalog only has to be big enough to make the sort
  // ask for a work drive.
  TwoDisks(c);
  SortSession s(c, {{opt::kFieldsToPrint, "12"}});
  s.Answer({"1", "\r", "\r", "\r", "\r", "W"});
  // Without a DTASORT on the drive at this point, the check after Esc would pass with nothing
  // having been removed.
  ASSERT_EQ(s.FilesIn("w"), (Lines{"DTASORT"}));
  s.Answer({"\x1b"});  // Esc at the press-a-key prompt starts over
  EXPECT_TRUE(NoWorkFiles(s.FilesIn("w")));
  EXPECT_EQ(s->Text(7, 21, 36), "1  Print Catalog sorted by file name");
  s.Answer({"2", "\r", "\r", "\r", "\r", "W"});
  ASSERT_EQ(s.FilesIn("w"), (Lines{"DTASORT"}));
  // The session ends while the program still waits at the press-a-key prompt, so the removal
  // cannot depend on a further key or on a finished report.
  s.End();
  EXPECT_TRUE(NoWorkFiles(s.FilesIn("w")));
}

TEST(RunFiles, AThousandRunsAndMoreKeepDistinctNamesThroughTheMerge) {
  // 1998 disks leave 2 of the 2000 slots for entries: 2001 files make 1001 runs.
  CatalogBuilder c;
  // 1997 disks here and FILES below make 1998. With 2 entries a run, 2001 files give 1000 full
  // runs and one of a single entry.
  for (int k = 1; k < 1998; ++k) c.AddDisk(Name('V', k));
  const int root = c.AddPath(c.AddDisk("FILES"), "", 0);
  Lines expected;
  for (int k = 2000; k >= 0; --k) {
    c.AddFile(root, Name('F', k), "");
    expected.push_back(PadRight(Name('F', k), 8) + ".   ");
  }
  std::sort(expected.begin(), expected.end());
  SortSession s(c, {{opt::kFieldsToPrint, "1"}});
  s.SortBy('1');
  s.Answer({"W"});
  // Run numbers past 999 no longer fit a three-character extension as digits: cut short, 1000 and
  // 1001 would both become DTAMERGE.100, the name of run 100. Two runs sharing a file would lose
  // entries from the report.
  ASSERT_EQ(s->Text(13, 20, 26), "12:00:00  Merging   # 1001") << s->Screen();
  EXPECT_EQ(s->Text(14, 20, 24), "12:00:00  Ready to print");
  EXPECT_EQ(s.FilesIn("w"), (Lines{"DTASORT"}));
  EXPECT_EQ(RecordLines(s.ReportToFile('1')), expected);
  s.Answer({"\r"});
  EXPECT_TRUE(NoWorkFiles(s.FilesIn("w")));
}

TEST(RunFiles, AWorkDriveWithoutRoomForTheMergesPeakIsRefusedBeforeAnythingIsWritten) {
  // 4500 files of one disk: runs of 1999, 1999 and 502 entries of 15 bytes. The runs take
  // 67,500 bytes; the last merge step holds them twice, 135,000.
  CatalogBuilder c;
  const int root = c.AddPath(c.AddDisk("ONLY"), "", 0);
  Lines expected;
  for (int k = 4499; k >= 0; --k) {
    c.AddFile(root, Name('F', k), "");
    expected.push_back(PadRight(Name('F', k), 8) + ".   ");
  }
  std::sort(expected.begin(), expected.end());
  std::filesystem::path small, large;
  // The images are made and mapped in this callback because the program starts inside the
  // constructor. The paths live outside it, as mtools needs them again for the checks below.
  SortSession s(c, {{opt::kFieldsToPrint, "1"}}, {}, [&](FixtureTree& tree, DriveMap& drives) {
    // 160K, 2K clusters: 145,408 bytes free less a file of 40,960 leaves 104,448.
    small = tree.Path("small.img");
    MakeImage(small, 160, "");
    tree.File("filler", std::string(40'960, 'x'));
    Mtools("mcopy", small, Quote(tree.Path("filler").string()) + " ::/FILLER");
    drives.Map('S', small.string());
    large = tree.Path("large.img");
    MakeImage(large, 360, "");
    drives.Map('L', large.string());
  });
  // The free space has to lie between the two needs, 67,500 < 104,448 < 135,000: a check that
  // counted only the runs would accept this drive.
  ASSERT_NE(Mtools("mdir -a", small, "::").find("104 448 bytes free"), std::string::npos);
  s.SortBy('1');
  s.Answer({"S"});
  EXPECT_EQ(s->Text(12, 28, 24), "Insufficient work space.") << s->Screen();
  EXPECT_EQ(Mtools("mdir -b -a", small, "::"), "::/FILLER\n");  // no run was written
  s.Answer({"\r"});
  EXPECT_EQ(s->Text(7, 20, 40), "Drive to use for temporary work space: C");
  EXPECT_EQ(s->Text(12, 28, 24), std::string(24, ' '));
  s.Answer({"L"});
  EXPECT_EQ(s->Text(19, 20, 24), "12:00:00  Ready to print") << s->Screen();
  EXPECT_EQ(RecordLines(s.ReportToFile('1')), expected);
  s.Answer({"\r"});
  // The report went to W:, so here the whole root must be empty, DTASORT included.
  EXPECT_EQ(Mtools("mdir -b -a", large, "::"), "");
  EXPECT_EQ(FsckImage(large), "");
}

TEST(RunFiles, ACatalogWithMoreDisksThanTheArrayIsRefusedUnchanged) {
  CatalogBuilder c;
  // 2000 disks would leave no slot for an entry; 1999 leave one. They are added in falling name
  // order, so a disk chain put in name order before the refusal would show up as changed bytes.
  for (int k = 2000; k > 0; --k) c.AddDisk(Name('V', k));
  const CatalogBytes before = c.Bytes();
  SortSession s(c, {{opt::kFieldsToPrint, "12"}});
  s.Answer({"1", "\r", "\r", "\r", "\r"});
  EXPECT_EQ(s->Text(16, 20, 45), "THE CATALOG HAS 2000 DISKS: TOO MANY TO SORT.");
  EXPECT_EQ(s->Text(17, 20, 33), "AT MOST 1999 DISKS CAN BE SORTED.");
  s.Answer({"\r"});
  EXPECT_EQ(s->Text(7, 21, 36), "1  Print Catalog sorted by file name");
  EXPECT_EQ(s.Catalog().dta, before.dta);
}

TEST(DamagedCatalog, ADiskChainThatLoopsGivesTheErrorScreenAndChangesNothing) {
  CatalogBuilder c = fixture::ThreeDisks();
  c.record(11).set_next(1);  // MIDDLE leads back to ZETA
  // Record numbers follow the order of the Add calls in ThreeDisks; this stops the test if a
  // change there makes 11 some other record.
  ASSERT_EQ(c.record(11).disk_name(), PadRight("MIDDLE", 11));
  // Taken after the link is bent, so the comparison below expects the damage itself to be left as
  // it was.
  const CatalogBytes before = c.Bytes();
  SortSession s(c, {{opt::kFieldsToPrint, "12"}});
  s.Answer({"1", "\r", "\r", "\r", "\r"});
  EXPECT_EQ(s->Text(12, 36, 10), "Error 211 ");
  EXPECT_EQ(s->Text(13, 12, 54), "(The file ERR.MSG lists what each error number means.)");
  // What the number means, centred under them.
  EXPECT_EQ(s->Text(15, 5, 70), "The catalog's records do not fit together: a link, a count or a chain.");
  s.Answer({"\r"});
  EXPECT_EQ(s->Text(7, 21, 36), "1  Print Catalog sorted by file name");
  EXPECT_EQ(s.Catalog().dta, before.dta);
}

TEST(DamagedCatalog, AFileChainThatLoopsGivesTheErrorScreen) {
  CatalogBuilder c = fixture::ThreeDisks();
  // README is record 3 and GAME record 4, so the chain runs 3, 4, 3 and never reaches an end.
  c.record(4).set_next(3);  // GAME leads back to README
  ASSERT_EQ(c.record(4).file_name(), PadRight("GAME", 8));
  SortSession s(c, {{opt::kFieldsToPrint, "12"}});
  s.Answer({"1", "\r", "\r", "\r", "\r"});
  EXPECT_EQ(s->Text(12, 36, 10), "Error 211 ");
}

}  // namespace
}  // namespace ox5
