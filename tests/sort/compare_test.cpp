// Comparing two catalogs: the catalog questions, the report lines of every kind in a text
// file byte for byte, the pause question, and descriptions copied into the catalog whose file
// has none (the free chain reused, the .DT2 grown, a catalog without descriptions given its
// .DT2, damaged links left alone), every catalog clean afterwards.
#include <gtest/gtest.h>

#include <string>

#include "tests/sort/compare_session.h"

namespace ox5 {
namespace {

std::vector<std::string> Faults(const CatalogBytes& c) {
  std::vector<std::string> out;
  for (const Violation& v : CheckCatalog(c)) out.push_back(v.text);
  return out;
}

Record RecordOf(const CatalogBytes& c, int i) {
  return Record(std::span<const std::uint8_t, kRecordSize>(c.dta.data() + i * kRecordSize, kRecordSize));
}

DescriptionRecord StoredDescription(const CatalogBytes& c, int n, int length = kDefaultDescRecordLength) {
  DescriptionRecord d(length);
  std::copy_n(c.dt2->begin() + (n - 1) * length, length, d.bytes().begin());
  return d;
}

// The first catalog: two copies of DUP.EXE, a file only here, one that differs, one the same
// without a description, and a free description record.
struct First {
  CatalogBuilder c;
  int readme, same, dup, only, dup_in_sub;
  First() {
    c.Describe(0, "Header", "");
    const int disk = c.AddDisk("OLD");
    const int root = c.AddPath(disk, "", 0);
    readme = c.AddFile(root, "README", "TXT", 1000, DateKey(85, 3, 1));
    c.Describe(readme, "Docs", "Read me first");
    same = c.AddFile(root, "SAME", "COM", 500, DateKey(87, 1, 15));
    dup = c.AddFile(root, "DUP", "EXE", 10, DateKey(90, 1, 1));
    only = c.AddFile(root, "ONLY1", "BAT", 20, DateKey(99, 12, 31));
    const int sub = c.AddPath(disk, "SUB", 1);
    dup_in_sub = c.AddFile(sub, "DUP", "EXE", 10, DateKey(90, 1, 1));
    c.AddFreeDescription();  // record 3
  }
};

// The second catalog: the descriptions the first lacks, and the last name of all.
struct Second {
  CatalogBuilder c;
  int readme, same, dup, last;
  Second() {
    c.Describe(0, "Header", "");
    const int disk = c.AddDisk("NEW");
    const int root = c.AddPath(disk, "", 0);
    readme = c.AddFile(root, "README", "TXT", 2000, DateKey(85, 3, 1));
    same = c.AddFile(root, "SAME", "COM", 500, DateKey(87, 1, 15));
    c.Describe(same, "Tools", "A tool");
    dup = c.AddFile(root, "DUP", "EXE", 10, DateKey(90, 1, 1));
    c.Describe(dup, "Games", "Dup");
    last = c.AddFile(root, "ZZZ", "LST", 1'234'567, DateKey(100, 1, 1));
  }
};

const std::string kExpectedReport = "\f" + std::string(34, ' ') + "OX5-FILE" + std::string(16, ' ') +
                                    "SECOND\r\n"
                                    "Filename Ext  Disk Name     Filesize   Created      Filesize   Created\r\n"
                                    "DUP     .EXE                      10  01-01-90        ===== same ===== \r\n"
                                    "DUP     .EXE  OLD                 10  01-01-90        --- no match ---\r\n"
                                    "ONLY1   .BAT  OLD                 20  12-31-99        --- no match ---\r\n"
                                    "README  .TXT                   1,000  03-01-85         2,000  03-01-85 \r\n"
                                    "SAME    .COM                     500  01-15-87        ===== same ===== \r\n"
                                    "ZZZ     .LST  NEW             --- no match ---     1,234,567  01-01-00\r\n"
                                    "\f";

TEST(CompareCatalogs, EveryKindOfLineReachesTheFileAsLaidOut) {
  First first;
  Second second;
  CompareSession s(first.c, second.c);
  s.ChooseCatalogs("N");
  s.Answer({"3", "W", "OUT.TXT\r", "\r"});
  EXPECT_EQ(s.tree().Read("w/OUT.TXT"), kExpectedReport);
  EXPECT_EQ(s->Text(25, 29, 5), "press");
  s.Answer({"\r"});
  EXPECT_EQ(s->Text(13, 21, 23), "7  Compare two Catalogs");
  // Without copying neither catalog changes.
  EXPECT_EQ(s.Catalog("OX5-FILE").dta, first.c.Bytes().dta);
  EXPECT_EQ(s.Catalog("SECOND").dt2, second.c.Bytes().dt2);
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(s.tree().Path("w"))) ++files;
  EXPECT_EQ(files, 1) << "work files left behind";
}

TEST(CompareCatalogs, CopyingFillsTheBlankDescriptionsOfBothCatalogs) {
  First first;
  Second second;
  CompareSession s(first.c, second.c);
  s.ChooseCatalogs("Y");
  s.Answer({"3", "W", "OUT.TXT\r", "\r", "\r"});
  EXPECT_EQ(s.tree().Read("w/OUT.TXT"), kExpectedReport);

  const CatalogBytes one = s.Catalog("OX5-FILE");
  EXPECT_EQ(Faults(one), std::vector<std::string>{});
  // The first pair of DUP.EXE took the free record 3; SAME.COM a record past the end.
  const Record header = RecordOf(one, 0);
  EXPECT_EQ(header.desc_record_count(), 4);
  EXPECT_EQ(header.desc_free_count(), 0);
  EXPECT_EQ(header.desc_free_head(), 0);
  EXPECT_EQ(RecordOf(one, first.dup).description_ref(), 3);
  EXPECT_EQ(RecordOf(one, first.dup_in_sub).description_ref(), 0);
  EXPECT_EQ(RecordOf(one, first.same).description_ref(), 4);
  const DescriptionRecord same = StoredDescription(one, 4);
  EXPECT_EQ(same.kind(), 'S');
  EXPECT_EQ(same.owner(), first.same + 1);
  EXPECT_EQ(same.category(), "Tools     ");
  EXPECT_EQ(same.description().substr(0, 7), "A tool ");
  EXPECT_EQ(StoredDescription(one, 3).category(), "Games     ");

  const CatalogBytes two = s.Catalog("SECOND");
  EXPECT_EQ(Faults(two), std::vector<std::string>{});
  EXPECT_EQ(RecordOf(two, 0).desc_record_count(), 4);
  EXPECT_EQ(RecordOf(two, second.readme).description_ref(), 4);
  EXPECT_EQ(StoredDescription(two, 4).description().substr(0, 14), "Read me first ");
  EXPECT_EQ(StoredDescription(two, 4).owner(), second.readme + 1);
}

TEST(CompareCatalogs, ACatalogWithoutDescriptionsGetsItsDescriptionFileFirst) {
  CatalogBuilder bare(0);
  const int disk = bare.AddDisk("BARE");
  const int root = bare.AddPath(disk, "", 0);
  const int dup = bare.AddFile(root, "DUP", "EXE", 10, DateKey(90, 1, 1));
  Second second;
  CompareSession s(bare, second.c);
  s.ChooseCatalogs("Y");
  s.Answer({"3", "W", "OUT.TXT\r", "\r", "\r"});
  const CatalogBytes one = s.Catalog("OX5-FILE");
  EXPECT_EQ(Faults(one), std::vector<std::string>{});
  ASSERT_TRUE(one.dt2.has_value());
  const Record header = RecordOf(one, 0);
  EXPECT_EQ(header.description_ref(), 1);
  EXPECT_EQ(header.desc_record_count(), 2);
  EXPECT_EQ(header.desc_record_length(), kDefaultDescRecordLength);
  EXPECT_EQ(StoredDescription(one, 1).owner(), 1);
  EXPECT_EQ(RecordOf(one, dup).description_ref(), 2);
  EXPECT_EQ(StoredDescription(one, 2).category(), "Games     ");
}

TEST(CompareCatalogs, ADamagedDescriptionLinkCopiesNothing) {
  First first;
  Second second;
  // SAME.COM names the free record; DUP.EXE a record past the end of the .DT2.
  const int free_record = second.c.AddFreeDescription();
  second.c.record(second.same).set_description_ref(free_record);
  second.c.record(second.dup).set_description_ref(99);
  CompareSession s(first.c, second.c);
  s.ChooseCatalogs("Y");
  s.Answer({"3", "W", "OUT.TXT\r", "\r", "\r"});
  EXPECT_EQ(s->Text(13, 21, 23), "7  Compare two Catalogs");
  const CatalogBytes one = s.Catalog("OX5-FILE");
  EXPECT_EQ(Faults(one), std::vector<std::string>{});
  EXPECT_EQ(RecordOf(one, first.same).description_ref(), 0);
  EXPECT_EQ(RecordOf(one, first.dup).description_ref(), 0);
  EXPECT_EQ(RecordOf(one, 0).desc_free_count(), 1);  // the free record is still free
}

TEST(CompareQuestions, TheSameCatalogByTwoNamesIsRefused) {
  First first;
  Second second;
  CompareSession s(first.c, second.c);
  for (std::string_view other : {"OX5-FILE\r", "D:OX5-FILE.DTA\r"}) {
    s.Answer({"7", "OX5-FILE\r", other});
    EXPECT_EQ(s->Text(11, 55, 17), "Must be different");
    EXPECT_EQ(s->Text(12, 10, 38), "Drive and name of first ORBINEX file: ");
    EXPECT_EQ(s->cursor_row(), 12);
    s->Extended(key::kEsc);
    s->RunToInput();
  }
  // The next message is shown on a blank row, not over the end of this one.
  s.Answer({"7", "OX5-FILE\r", "OX5-FILE\r", "NOPE\r"});
  EXPECT_EQ(s->Text(11, 55, 20), "FILE NOT FOUND      ");
}

TEST(CompareQuestions, ADriveAloneListsItsCatalogsAndAMissingOneIsNotFound) {
  First first;
  Second second;
  CompareSession s(first.c, second.c);
  s.tree().File("a/BACKUP.DTA", "");
  s.Answer({"7"});
  // The data drive's catalogs, never the options file.
  const std::string top = s->Row(1);
  EXPECT_NE(top.find("OX5-FILE.DTA"), std::string::npos);
  EXPECT_NE(top.find("SECOND.DTA"), std::string::npos);
  EXPECT_EQ(top.find("OX5-PGM"), std::string::npos);
  EXPECT_NE(s->Row(2).find("2 File(s)"), std::string::npos);
  EXPECT_EQ(s->Text(3, 1, 23), "IF COPYING DESCRIPTIONS");
  EXPECT_EQ(s->Attr(3, 1), 15);
  s.Answer({"A:\r"});
  EXPECT_EQ(s->Text(1, 1, 10), "BACKUP.DTA");
  EXPECT_NE(s->Row(2).find("1 File(s)"), std::string::npos);
  EXPECT_EQ(s->cursor_row(), 12);
  s.Answer({"NOPE\r"});
  EXPECT_EQ(s->Text(11, 55, 14), "FILE NOT FOUND");
  EXPECT_EQ(s->cursor_row(), 12);
  s.Answer({"OX5-FILE\r"});
  EXPECT_EQ(s->Text(11, 55, 14), "              ");
  EXPECT_EQ(s->Text(13, 27, 21), "second ORBINEX file: ");
}

TEST(CompareQuestions, EscOnTheOutputMenuReturnsToTheCatalogQuestions) {
  First first;
  Second second;
  CompareSession s(first.c, second.c);
  s.ChooseCatalogs("N");
  EXPECT_EQ(s->Text(11, 34, 12), "2  To screen");
  s->Extended(key::kEsc);
  s->RunToInput();
  EXPECT_EQ(s->Text(12, 10, 38), "Drive and name of first ORBINEX file: ");
  EXPECT_EQ(s->Text(12, 48, 8), "OX5-FILE");  // the previous answer
}

// Thirty files only in the first catalog, to the screen.
CatalogBuilder ThirtyFiles() {
  CatalogBuilder c;
  const int disk = c.AddDisk("MANY");
  const int root = c.AddPath(disk, "", 0);
  for (int i = 0; i < 30; ++i) c.AddFile(root, "F" + std::to_string(100 + i), "DAT", i, DateKey(90, 1, 1));
  return c;
}

TEST(CompareOutput, TheScreenPausesAfterEachScreenUnlessTheAnswerIsN) {
  Second second;
  {
    CompareSession s(ThirtyFiles(), second.c);
    s.ChooseCatalogs("N");
    s.Answer({"2", "\r"});  // Y: a pause once the screen is full
    EXPECT_EQ(s->Text(25, 29, 5), "press");
    EXPECT_EQ(s->Text(2, 1, 12), "Filename Ext");
    EXPECT_EQ(s->Attr(2, 1), 15);
    EXPECT_EQ(s->Text(3, 1, 12), "DUP     .EXE");
    EXPECT_EQ(s->Screen().find("F129"), std::string::npos);
  }
  CompareSession s(ThirtyFiles(), second.c);
  s.ChooseCatalogs("N");
  s.Answer({"2", "N"});
  // No pause: the walk runs to its end, where the last line stands above the prompt.
  EXPECT_EQ(s->Text(25, 29, 5), "press");
  EXPECT_NE(s->Screen().find("ZZZ     .LST  NEW"), std::string::npos);
  EXPECT_NE(s->Screen().find("F129    .DAT  MANY"), std::string::npos);
}

// More files than the sort array holds: the list goes through run files and their merge.
TEST(CompareCatalogs, ALongListIsMergedFromRunFilesOnTheWorkDrive) {
  auto catalog = [](int files, int skip) {
    CatalogBuilder c;
    const int root = c.AddPath(c.AddDisk("BIG"), "", 0);
    for (int i = 0; i < files; ++i) {
      if (i % skip != 0) c.AddFile(root, "F" + std::to_string(10000 + i), "DAT", i, DateKey(90, 1, 1));
    }
    return c;
  };
  CompareSession s(catalog(1500, 1000), catalog(1500, 3));
  s.ChooseCatalogs("N");
  s.Answer({"3", "W", "OUT.TXT\r", "\r"});
  const std::string report = s.tree().Read("w/OUT.TXT");
  auto count = [&](std::string_view what) {
    int n = 0;
    for (std::size_t at = report.find(what); at != std::string::npos; at = report.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("===== same ====="), 999);  // in both
  EXPECT_EQ(count("--- no match ---"), 500);  // 499 only in the first, F11000 only in the second
  EXPECT_NE(report.find("F10001  .DAT                       1  01-01-90        ===== same"), std::string::npos);
  EXPECT_NE(report.find("F10003  .DAT  BIG                  3  01-01-90        --- no match"), std::string::npos);
  EXPECT_LT(report.find("F10998"), report.find("F10999"));
  s.Answer({"\r"});
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(s.tree().Path("w"))) ++files;
  EXPECT_EQ(files, 1) << "work files left behind";
}

}  // namespace
}  // namespace ox5
