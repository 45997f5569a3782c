// OX5-CONV run headless on version-4 files built here; the version-5 catalog it writes is
// checked field by field and with the catalog checker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "catalog/catalog_check.h"
#include "catalog/catalog_writer.h"
#include "catalog/records.h"
#include "conv/conv_program.h"
#include "platform/pc/headless.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/screen_reference.h"
#include "tests/support/write_points.h"

namespace ox5 {
namespace {

struct OldFile {
  std::string name, ext, disk, category, description, date = "01/01/80", size = "     0";
};

std::string OldRecord(const OldFile& f) {
  std::string r = PadRight(f.name, 8) + "." + PadRight(f.ext, 3) + PadRight(f.disk, 8) + PadRight(f.category, 10) +
                  PadRight(f.description, 36) + f.date + PadRight(f.size, 6) + "\r\n";
  EXPECT_EQ(r.size(), 82u);
  return r;
}

std::string DiskLine(std::string_view name, std::string_view type, std::string_view free_space) {
  return PadRight(name, 8) + " " + PadRight(type, 19) + std::string(free_space);
}

// Three disks, one of an unknown type; entries that are no files; files with and without
// descriptions; the first day of 1980.
const std::vector<std::string> kDiskLines = {
    DiskLine("DISK1", "Double-Sided 9-sect", " 120"),
    DiskLine("DISK2", "Single-Sided 8-sect", " 5"),
    DiskLine("DISK3", "Quad density 80-trk", " 300"),
};
const std::vector<OldFile> kOldFiles = {
    {"MYLABEL", "", "DISK1", "Vol. Name ", "", "01/01/80", "     0"},
    {"COMMAND", "COM", "DISK1", "System", "Command processor of the old disk", "01/01/80", " 17792"},
    {"/README", "", "DISK2", "", "", "01/01/80", "     0"},
    {"GAMES", "", "DISK2", "Subdir.   ", "", "05/05/86", "     0"},
    {"PAC", "EXE", "DISK2", "", "", "03/01/85", "  4000"},
    {"\\X", "", "DISK3", "", "", "01/01/80", "     0"},
    {"zfile", "", "DISK1", "", "", "01/01/80", "     0"},
    {"NOTES", "TXT", "DISK3", "", "My notes", "12/31/99", "   100"},
    {"AUTOEXEC", "BAT", "DISK1", "Boot", "", "06/15/90", "    50"},
};

class ConvTest : public ::testing::Test {
 protected:
  ConvTest() {
    drives_.Map('C', root_.string());
    drives_.current_drive = 3;
  }

  void WriteOld(const std::string& counts, const std::vector<std::string>& disk_lines,
                const std::vector<OldFile>& files) {
    std::ofstream dt2(root_ / "OLD.DT2", std::ios::binary | std::ios::trunc);
    dt2 << counts << "\r\n";
    for (const std::string& line : disk_lines) dt2 << line << "\r\n";
    std::ofstream dta(root_ / "OLD.DTA", std::ios::binary | std::ios::trunc);
    for (const OldFile& f : files) dta << OldRecord(f);
  }
  void WriteOld() { WriteOld("3,9", kDiskLines, kOldFiles); }

  HeadlessSession& Start() {
    session_ = std::make_unique<HeadlessSession>(drives_, [](Pc& pc) { return ConvProgram(pc).Run(); });
    session_->RunToInput();
    return *session_;
  }
  HeadlessSession& Convert(std::string_view width) {
    HeadlessSession& s = Start();
    s.Type("OLD.DTA\rNEW\r" + std::string(width) + "\r");
    return s;
  }
  CatalogBytes New() { return CatalogBytes{FileBytes(root_ / "NEW.DTA"), FileBytes(root_ / "NEW.DT2")}; }
  Record At(const CatalogBytes& c, int index) {
    return Record(std::span<const std::uint8_t, kRecordSize>(c.dta.data() + index * kRecordSize, kRecordSize));
  }
  DescriptionRecord Description(const CatalogBytes& c, int n, int length) {
    DescriptionRecord d(length);
    std::copy_n(c.dt2->begin() + (n - 1) * length, length, d.bytes().begin());
    return d;
  }
  // The row whose text from column col starts with text, 0 when none does.
  int RowWith(HeadlessSession& s, std::string_view text, int col) {
    for (int row = 1; row <= kScreenRows; ++row)
      if (s.Text(row, col, static_cast<int>(text.size())) == text) return row;
    return 0;
  }

  FixtureTree tree_;
  const std::filesystem::path root_ = tree_.root();
  DriveMap drives_;
  std::unique_ptr<HeadlessSession> session_;  // ends before the tree goes
};

TEST_F(ConvTest, QuestionsScreen) {
  HeadlessSession& s = Start();
  EXPECT_EQ(s.Text(2, 27, 18), " O R B I N E X - 5");
  EXPECT_EQ(s.Text(6, 21, 33), std::string(33, '\xCD'));
  EXPECT_EQ(s.Text(8, 17, 42), "Convert Version 4 files to Version 5 files");
  EXPECT_EQ(s.Text(10, 18, 42), "What is the filename of your OX4 catalog? ");
  EXPECT_EQ(s.Text(12, 33, 12), "        .DTA");
  EXPECT_EQ(s.Attr(12, 33), 0x70);
  s.Type("\r");  // an empty answer asks again
  EXPECT_EQ(s.cursor_row(), 12);
  s.Type("OLD\r");
  EXPECT_EQ(s.Text(14, 18, 47), "What name do you want to give the OX5 catalog? ");
  s.Type("old\r");  // the old catalog's own name is refused
  EXPECT_EQ(s.Text(22, 18, 40), "The OX5 catalog needs a name of its own.");
  EXPECT_EQ(s.cursor_row(), 16);
  s.Type("NEW\r");
  EXPECT_EQ(s.Text(18, 18, 47), "What should the maximum description length be? ");
  EXPECT_EQ(s.Text(20, 33, 10), "(0 - 49)  ");
  s.Type("50\r");  // outside 0-49: the tone, and asked again
  EXPECT_EQ(s.cursor_row(), 20);
  EXPECT_EQ(s.cursor_col(), 43);
  ASSERT_FALSE(s.tones().empty());
  EXPECT_FALSE(std::filesystem::exists(root_ / "NEW.DTA"));
}

// Esc (or Ctrl-C) at any question ends the program with nothing written.
TEST_F(ConvTest, EscAtAnyQuestionEndsWithNothingWritten) {
  WriteOld();
  for (const std::string keys : {"\x1b", "OLD\r\x1b", "OLD\rNEW\r\x1b", "OLD\rNEW\r\x03"}) {
    HeadlessSession& s = Start();
    s.Type(keys);
    ASSERT_TRUE(s.finished()) << s.Screen();
    EXPECT_EQ(s.exit_status(), 0);
    EXPECT_FALSE(std::filesystem::exists(root_ / "NEW.DTA"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "NEW.DT2"));
  }
}

// Sizes and free space are read as the old format's number reading read them; only a broken
// structure is refused.
TEST_F(ConvTest, SizesAndFreeSpaceAreTheValuesOfTheirTexts) {
  std::vector<OldFile> files = kOldFiles;
  files[4].size = "  4k00";       // PAC.EXE: 4
  files[7].size = "      ";       // NOTES.TXT: 0
  files[8].size = "   -50";       // AUTOEXEC.BAT: 0
  files.push_back(kOldFiles[4]);  // one record more than the count: left out
  std::vector<std::string> disks = kDiskLines;
  disks[0] = DiskLine("DISK1", "Double-Sided 9-sect", " lots");
  disks[1] = "DISK2    Single-Sided";  // short: its type text and free space are blank
  disks[2] = DiskLine("DISK3", "Quad density 80-trk", " -300");
  WriteOld("3,9", disks, files);
  HeadlessSession& s = Convert("20");
  ASSERT_TRUE(s.finished()) << s.Screen();
  EXPECT_EQ(s.exit_status(), 0) << s.Screen();
  const CatalogBytes c = New();
  EXPECT_EQ(Violations(c), "");
  const std::string tree = RenderTree(c);
  for (const char* line : {"DISK \"DISK1\" type \"DS, 9 Sec.\" free_kb 0", "DISK \"DISK2\" type \"Unknown.\" free_kb 0",
                           "DISK \"DISK3\" type \"Unknown.\" free_kb 0", "FILE \"PAC.EXE\" size 4 ",
                           "FILE \"NOTES.TXT\" size 0 ", "FILE \"AUTOEXEC.BAT\" size 0 "}) {
    EXPECT_NE(tree.find(line), std::string::npos) << line << "\n" << tree;
  }
  EXPECT_EQ(At(c, 0).file_count(), 4);
  // Too long for column 28: moved left so that it ends at column 80.
  EXPECT_GT(RowWith(s, "    1 records after the count of OLD.DT2 were left out", 27), 0) << s.Screen();
}

// The old catalog reached through another drive letter for the same folder is still the old
// catalog: creating the new files would empty it before it is read.
TEST_F(ConvTest, TheOldCatalogThroughAnotherDriveIsRefused) {
  WriteOld();
  const std::vector<std::uint8_t> old_dta = FileBytes(root_ / "OLD.DTA"), old_dt2 = FileBytes(root_ / "OLD.DT2");
  std::filesystem::create_directory(root_ / "SUB");
  std::filesystem::create_directory_symlink(root_, root_ / "LINK");
  drives_.Map('D', (root_ / "LINK").string());
  drives_.Map('E', (root_ / "SUB" / "..").string());
  for (const char* name : {"D:OLD", "e:old"}) {
    HeadlessSession& s = Start();
    s.Type("OLD\r" + std::string(name) + "\r");
    EXPECT_EQ(s.Text(22, 18, 40), "The OX5 catalog needs a name of its own.") << name;
    s.Type("NEW\r20\r");
    ASSERT_TRUE(s.finished()) << s.Screen();
    EXPECT_EQ(s.exit_status(), 0) << s.Screen();
    EXPECT_EQ(FileBytes(root_ / "OLD.DTA"), old_dta) << name;
    EXPECT_EQ(FileBytes(root_ / "OLD.DT2"), old_dt2) << name;
  }
}

TEST_F(ConvTest, ConvertsDisksRootPathsFilesAndDescriptions) {
  WriteOld();
  HeadlessSession& s = Convert("20");
  ASSERT_TRUE(s.finished()) << s.Screen();
  EXPECT_EQ(s.exit_status(), 0);
  const CatalogBytes c = New();
  EXPECT_EQ(Violations(c), "");
  EXPECT_EQ(RenderTree(c),
            "CATALOG disks 3 paths 3 files 4\n"
            "DISK \"DISK1\" type \"DS, 9 Sec.\" free_kb 120\n"
            "  PATH \"\\\" files 2 bytes 17842\n"
            "    FILE \"COMMAND.COM\" size 17792 date 01/01/80 attr ---A category \"System\" description \"Command "
            "processor of\"\n"
            "    FILE \"AUTOEXEC.BAT\" size 50 date 06/15/90 attr ---A category \"Boot\" description \"\"\n"
            "DISK \"DISK2\" type \"SS, 8 Sec.\" free_kb 5\n"
            "  PATH \"\\\" files 1 bytes 4000\n"
            "    FILE \"PAC.EXE\" size 4000 date 03/01/85 attr ---A category \"\" description \"\"\n"
            "DISK \"DISK3\" type \"Unknown.\" free_kb 300\n"
            "  PATH \"\\\" files 1 bytes 100\n"
            "    FILE \"NOTES.TXT\" size 100 date 12/31/99 attr ---A category \"\" description \"My notes\"\n");

  // Placement: disk i at index 2i - 1 with its root at 2i, files from index 7 in their order.
  struct Links {
    int index;
    char kind;
    int parent, first_child, next, prev, child_count, description_ref;
  };
  const Links links[] = {
      {1, 'V', 0, 2, 3, 0, 1, 0}, {2, 'P', 1, 7, 0, 0, 2, 0},  {3, 'V', 0, 4, 5, 1, 1, 0},  {4, 'P', 3, 8, 0, 0, 1, 0},
      {5, 'V', 0, 6, 0, 3, 1, 0}, {6, 'P', 5, 9, 0, 0, 1, 0},  {7, 'F', 2, 0, 10, 0, 0, 2}, {8, 'F', 4, 0, 0, 0, 0, 0},
      {9, 'F', 6, 0, 0, 0, 0, 3}, {10, 'F', 2, 0, 0, 7, 0, 4},
  };
  for (const Links& l : links) {
    const Record r = At(c, l.index);
    SCOPED_TRACE("record index " + std::to_string(l.index));
    EXPECT_EQ(r.kind(), l.kind);
    EXPECT_EQ(r.parent(), l.parent);
    EXPECT_EQ(r.first_child(), l.first_child);
    EXPECT_EQ(r.next(), l.next);
    EXPECT_EQ(r.prev(), l.prev);
    EXPECT_EQ(r.child_count(), l.child_count);
    EXPECT_EQ(r.description_ref(), l.description_ref);
    if (l.kind == 'F') {
      EXPECT_EQ(r.attributes(), 32);  // left from a blank in the record buffer
    }
    if (l.kind == 'P') {
      EXPECT_EQ(r.dir_name(), std::string(12, ' '));
    }
  }
  // The disk fields the tree does not show: the type code of an unknown text is 7, the name
  // is padded to 11, the reserved bytes stay 0.
  const std::tuple<int, std::string, int> disk_fields[] = {
      {1, "DISK1      ", 4}, {3, "DISK2      ", 1}, {5, "DISK3      ", 7}};
  for (const auto& [index, name, type] : disk_fields) {
    const Record d = At(c, index);
    EXPECT_EQ(d.disk_name(), name);
    EXPECT_EQ(d.disk_type(), type) << name;
    EXPECT_EQ(d.bytes()[21] | d.bytes()[22] | d.bytes()[23], 0) << name;
  }
  EXPECT_EQ(At(c, 8).date_key(), 1922);  // 03/01/85
  EXPECT_EQ(At(c, 8).bytes()[21], 0);
  const Record h = At(c, 0);
  EXPECT_EQ(h.kind(), 'H');
  EXPECT_EQ(h.record_count(), 11);
  EXPECT_EQ(c.dta.size(), 11u * kRecordSize);
  EXPECT_EQ(h.first_disk(), 1);
  EXPECT_EQ(h.desc_record_length(), 35);
  EXPECT_EQ(h.desc_record_count(), 4);
  EXPECT_EQ(h.description_ref(), 1);
  EXPECT_EQ(At(c, 7).date_key(), 0);

  // Record 1 is the catalog's own, blank; the files' descriptions follow with their owners.
  ASSERT_EQ(c.dt2->size(), 4u * 35);
  const DescriptionRecord one = Description(c, 1, 35);
  EXPECT_EQ(one.kind(), 'S');
  EXPECT_EQ(one.category() + one.description(), std::string(30, ' '));
  const std::tuple<int, int, std::string, std::string> described[] = {{2, 7, "System    ", "Command processor of"},
                                                                      {3, 9, "          ", "My notes            "},
                                                                      {4, 10, "Boot      ", std::string(20, ' ')}};
  for (const auto& [n, owner, category, description] : described) {
    const DescriptionRecord d = Description(c, n, 35);
    EXPECT_EQ(d.kind(), 'S') << n;
    EXPECT_EQ(d.owner(), owner) << n;
    EXPECT_EQ(d.category(), category) << n;
    EXPECT_EQ(d.description(), description) << n;
  }

  const int summary = RowWith(s, "    3 Disks", 28);
  ASSERT_GT(summary, 0) << s.Screen();
  EXPECT_EQ(s.Text(summary + 1, 28, 11), "    4 Files");
  EXPECT_EQ(s.Text(summary + 2, 28, 18), "    3 Descriptions");
  EXPECT_EQ(s.Text(summary - 3, 35, 15), " 9 AUTOEXEC.BAT");
}

TEST_F(ConvTest, DescriptionLengthZeroGivesFifteenByteRecords) {
  WriteOld();
  HeadlessSession& s = Convert("0");
  ASSERT_TRUE(s.finished());
  const CatalogBytes c = New();
  EXPECT_EQ(Violations(c), "");
  EXPECT_EQ(At(c, 0).desc_record_length(), 15);
  ASSERT_EQ(c.dt2->size(), 4u * 15);
  EXPECT_EQ(Description(c, 2, 15).category(), "System    ");
  EXPECT_EQ(Description(c, 2, 15).description(), "");
}

TEST_F(ConvTest, MissingOrDamagedOldFilesEndWithAClearLine) {
  std::vector<OldFile> stranger = kOldFiles;
  stranger[0].disk = "DISK9";  // even a volume name entry, skipped later, must name a known disk
  struct Case {
    std::string name;
    std::function<void()> prepare;
    std::string line;
  };
  const Case cases[] = {
      {"no old .DT2",
       [&] {
         WriteOld();
         std::filesystem::remove(root_ / "OLD.DT2");
       },
       "'OLD.DT2' not found"},
      {"no old .DTA",
       [&] {
         WriteOld();
         std::filesystem::remove(root_ / "OLD.DTA");
       },
       "'OLD.DTA' not found"},
      {"unknown disk", [&] { WriteOld("3,9", kDiskLines, stranger); }, "DISK9   not in OX4's .DT2 file."},
      {"counts no numbers", [&] { WriteOld("three,9", kDiskLines, kOldFiles); },
       "'OLD.DT2' is damaged: no disk and record counts"},
      {"counts missing", [&] { WriteOld("", {}, kOldFiles); }, "'OLD.DT2' is damaged: no disk and record counts"},
      {"disk line missing", [&] { WriteOld("4 9", kDiskLines, kOldFiles); },
       "'OLD.DT2' is damaged: disk line 4 is missing"},
      {"fewer records than announced", [&] { WriteOld("3\r\n12", kDiskLines, kOldFiles); },
       "'OLD.DTA' is damaged: it holds 9 records, not 12"},
      {"more disks than a catalog holds", [&] { WriteOld("20000,9", kDiskLines, kOldFiles); },
       "Error 210  at line 21 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    std::ofstream(root_ / "NEW.DTA", std::ios::binary | std::ios::trunc) << "an older catalog";
    HeadlessSession& s = Convert("49");
    ASSERT_TRUE(s.finished()) << s.Screen();
    EXPECT_EQ(s.exit_status(), 1);
    EXPECT_GT(RowWith(s, c.line, 22), 0) << s.Screen();
    ASSERT_FALSE(s.tones().empty());
    EXPECT_EQ(s.tones().back().hz, 800);
    // Nothing of the new catalog is written before it is complete: the catalog of that name
    // stays as it was, with no temporary file beside it.
    EXPECT_EQ(FileBytes(root_ / "NEW.DTA").size(), 16u);
    for (const auto& entry : std::filesystem::directory_iterator(root_))
      EXPECT_FALSE(entry.path().filename().string().starts_with("NEW.$")) << entry.path();
  }
}

TEST_F(ConvTest, NoDisksGiveAnEmptyCatalog) {
  OldFile dir{"/DIR", "", "DISK1", "", ""}, name_z{"zfile", "", "DISK1", "", ""};  // no files
  WriteOld("0,2", {}, {dir, name_z});
  HeadlessSession& s = Convert("49");
  ASSERT_TRUE(s.finished()) << s.Screen();
  EXPECT_EQ(s.exit_status(), 0);
  const CatalogBytes c = New();
  EXPECT_EQ(Violations(c), "");
  const Record h = At(c, 0);
  EXPECT_EQ(h.record_count(), 1);
  EXPECT_EQ(h.first_disk(), 0);
  EXPECT_EQ(h.disk_count(), 0);
  EXPECT_EQ(h.description_ref(), 1);
  EXPECT_GT(RowWith(s, "    0 Files", 28), 0) << s.Screen();
}

// Ended as by a kill at every write point of its commit, a conversion over an earlier catalog
// of the new name leaves that catalog byte for byte or the whole new one, once settled.
TEST_F(ConvTest, EndedAtEveryWritePointTheEarlierCatalogOrTheWholeNewOneIsLeft) {
  WriteOld();
  const auto prepare = [&] {
    std::ofstream(root_ / "NEW.DTA", std::ios::binary | std::ios::trunc) << "an older catalog";
    std::ofstream(root_ / "NEW.DT2", std::ios::binary | std::ios::trunc) << "its descriptions";
  };
  const auto convert = [&] {
    HeadlessSession& s = Convert("20");
    if (!s.finished() || s.exit_status() != 0) throw std::runtime_error(s.Screen());
  };
  prepare();
  const testing::FolderFiles earlier = testing::ReadFolder(root_);
  ASSERT_EQ(testing::RunEndedAtWritePoint(convert, 0), testing::PointRun::kFinished);
  const testing::FolderFiles converted = testing::ReadFolder(root_);
  EXPECT_EQ(converted.size(), earlier.size());  // no temporary file
  EXPECT_EQ(Violations(New()), "");

  int kept = 0, replaced = 0;
  for (int point = 1; point < 40; ++point) {
    SCOPED_TRACE("ended at write point " + std::to_string(point));
    prepare();
    const testing::PointRun run = testing::RunEndedAtWritePoint(convert, point);
    if (run == testing::PointRun::kFinished) break;
    ASSERT_EQ(run, testing::PointRun::kEnded);
    const testing::FolderFiles left = testing::ReadFolder(root_);
    if (left.count("NEW.DTA")) {  // a reader finds a whole pair, old or new, or none
      const bool old_pair = left.at("NEW.DTA") == earlier.at("NEW.DTA") && left.at("NEW.DT2") == earlier.at("NEW.DT2");
      const bool new_pair =
          left.at("NEW.DTA") == converted.at("NEW.DTA") && left.at("NEW.DT2") == converted.at("NEW.DT2");
      EXPECT_TRUE(old_pair || new_pair);
    }
    Dos dos(drives_);
    SettleCatalogInstall(dos, "NEW");
    const testing::FolderFiles settled = testing::ReadFolder(root_);
    EXPECT_TRUE(settled == earlier || settled == converted);
    kept += settled == earlier;
    replaced += settled == converted;
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(replaced, 0);
}

// The questions, the description length question and the end of a conversion, each compared
// cell by cell with its reference in tests/screens/conv/.
TEST_F(ConvTest, EachScreenEqualsItsReference) {
  WriteOld();
  HeadlessSession& s = Start();
  EXPECT_TRUE(MatchesScreen(s, "conv/title", "OX5-CONV: the title screen and its first question"));
  s.Type("OLD\rNEW\r");
  EXPECT_TRUE(MatchesScreen(s, "conv/length", "OX5-CONV: the description length question"));
  s.Type("20\r");
  ASSERT_TRUE(s.finished()) << s.Screen();
  EXPECT_TRUE(MatchesScreen(s, "conv/done", "OX5-CONV: the screen a finished conversion leaves"));
}

}  // namespace
}  // namespace ox5
