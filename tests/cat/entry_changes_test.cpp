// Renaming (Alt-N), removing (Alt-K) and adding (Alt-M) entries: files on the mapped drives
// first, then the catalog; a failed file operation leaves the catalog byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/cat/cat_fixture.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;
constexpr std::uint8_t kAltN = 49, kAltK = 37, kAltM = 50;

// Puts a file in a drive's host folder, making its directories first. The unnamed stream closes at
// the end of the statement, so the file is complete before the program looks for it.
void Touch(const fs::path& path, const std::string& text = "data") {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// The second argument must be the later reading: only its journal is checked, and one left behind
// counts as a difference even when both files match.
bool SameBytes(const CatalogBytes& a, const CatalogBytes& b) { return a.dta == b.dta && a.dt2 == b.dt2 && !b.journal; }

// For a file the new name comes first, then the drive that holds it. The host file has to be there
// before the drive key, because the rename on the drive runs as soon as the letter is typed.
TEST(RenameEntry, AFileIsRenamedOnItsDiskThenInTheCatalog) {
  // Names are cut to eight and three characters on the disk as well as in the record: LONGERNAME.T
  // becomes LONGERNA.T, stored as LONGERNA and T with two blanks. README without a dot gives a
  // blank extension and a host name without a dot.
  struct Case {
    int steps;        // PgDn presses to the file
    const char* dir;  // its directory on drive A
    const char* old_host;
    const char* typed;
    const char* name;
    const char* ext;
    const char* new_host;
  } cases[] = {
      {6, "GAMES", "PACMAN.COM", "PAC.EXE", "PAC     ", "EXE", "PAC.EXE"},
      {9, "", "README.TXT", "README", "README  ", "   ", "README"},
      {2, "", "REPORT.DOC", "LONGERNAME.T", "LONGERNA", "T  ", "LONGERNA.T"},
  };
  for (const Case& c : cases) {
    Fixture f;
    CatSession cs(f.builder);
    auto& s = cs.session();
    const fs::path dir = cs.HostDir('A') / c.dir;
    Touch(dir / c.old_host);
    Forward(s, c.steps);
    s.Extended(kAltN);
    s.RunToInput();
    EXPECT_TEXT(s, 18, 24, "Enter new name:  ");
    s.Type(std::string(c.typed) + "\r");
    EXPECT_TEXT(s, 18, 22, "Which drive has ");
    s.Type("a");
    EXPECT_TRUE(fs::exists(dir / c.new_host)) << c.typed;
    EXPECT_FALSE(fs::exists(dir / c.old_host)) << c.typed;
    EXPECT_TEXT(s, 14, 1, std::string(c.name) + "." + c.ext);
    cs.End();
    const CatalogBytes bytes = cs.Catalog();
    const int index = c.steps == 6 ? f.pacman : c.steps == 9 ? f.readme : f.report;
    EXPECT_EQ(RecordOf(bytes, index).file_name(), c.name);
    EXPECT_EQ(RecordOf(bytes, index).file_ext(), c.ext);
  }
}

TEST(RenameEntry, ADiskIsRenamedInTheCatalogOnlyAndAPathNotAtAll) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 1);
  s.Extended(kAltN);
  // The disk name is raised to capitals and taken without asking for a drive.
  s.Type("backup\r");
  EXPECT_TEXT(s, 14, 1, "BACKUP");
  Forward(s, 4);  // the GAMES path: nothing asked
  // Read after the disk rename, so the comparison at the end covers the path alone.
  const CatalogBytes before = cs.Catalog();
  s.Extended(kAltN);
  s.RunToInput();
  EXPECT_TEXT(s, 18, 24, "                 ");
  cs.End();
  const CatalogBytes bytes = cs.Catalog();
  EXPECT_EQ(RecordOf(bytes, f.work).disk_name(), "BACKUP     ");
  EXPECT_EQ(bytes.dta, before.dta);
}

TEST(RenameEntry, AFailedRenameShowsTheErrorScreenAndChangesNothing) {
  // OTHER.TXT makes the GAMES directory exist without PACMAN.COM, so the missing file is the only
  // thing wrong. The empty error text is found in any row, so the unmapped drive is judged by the
  // prompt on row 25.
  struct Case {
    const char* what;
    const char* existing;  // host files on drive A
    const char* typed;
    const char* drive;
    const char* error;
  } cases[] = {
      {"missing file", "OTHER.TXT", "PAC.EXE", "a", "FILE NOT FOUND IN 640 "},
      {"name exists", "PACMAN.COM,PAC.EXE", "PAC.EXE", "a", "FILE ALREADY EXISTS"},
      {"blank name", "PACMAN.COM", ".EXE", "a", "BAD FILE NAME IN 640 "},
      {"unmapped drive", "PACMAN.COM", "PAC.EXE", "q", ""},
  };
  for (const Case& c : cases) {
    Fixture f;
    CatSession cs(f.builder);
    auto& s = cs.session();
    std::string names = c.existing;
    // Takes the comma list apart: for PACMAN.COM,PAC.EXE the comma is at 10, so eleven characters
    // go after the first file; then no comma is found, and the whole rest is the last name.
    for (std::size_t at = 0; !names.empty(); names.erase(0, at == std::string::npos ? names.size() : at + 1)) {
      at = names.find(',');
      Touch(cs.HostDir('A') / "GAMES" / names.substr(0, at));
    }
    Forward(s, 6);
    const CatalogBytes before = cs.Catalog();
    s.Extended(kAltN);
    s.Type(std::string(c.typed) + "\r" + c.drive);
    EXPECT_NE(s.Row(24).find(c.error), std::string::npos) << c.what << ": " << s.Row(24);
    EXPECT_NE(s.Row(25).find("Correct & and press Enter"), std::string::npos) << c.what;
    s.Type("\r");
    EXPECT_TEXT(s, 14, 1, "PACMAN  .COM");
    EXPECT_TRUE(SameBytes(before, cs.Catalog())) << c.what;
    cs.End();
    EXPECT_TRUE(SameBytes(before, cs.Catalog())) << c.what;
  }
}

// A catalog whose names try to climb out of the drive: a directory "..\C" (drive C is the
// folder beside drive A's) and file names holding a drive and a parent directory.
TEST(HostileNames, RenameAndKillTouchNothingOutsideTheDrive) {
  struct Case {
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {{"..\\C", "TARGET", "TXT"}, {"", "..\\C\\TAR", "TXT"}, {"", "A:\\..", "TXT"}, {"", "*", "*"}};
  for (const Case& c : cases) {
    // Each command gets its own catalog and drives, so one cannot hide what the other touched.
    for (const std::uint8_t command : {kAltN, kAltK}) {
      CatalogBuilder b;
      b.Describe(0, "Header", "OX5-FILE.dta catalog header record.");
      const int disk = b.AddDisk("EVIL");
      const int root = b.AddPath(disk, "", 0);
      // An empty directory name puts the file straight into the root, one PgDn nearer than inside
      // a directory of its own.
      const int dir = *c.dir ? b.AddPath(disk, c.dir, 1) : root;
      b.AddFile(dir, c.name, c.ext, 10);
      CatSession cs(b, {.expect_clean = false});
      auto& s = cs.session();
      // These are the files the names would reach if followed as they stand: ..\C leads to
      // TARGET.TXT and ..\C\TAR to TAR.TXT in drive C's folder, and *.* matches KEEP.TXT on drive
      // A.
      Touch(cs.HostDir('C') / "TARGET.TXT");
      Touch(cs.HostDir('C') / "TAR.TXT");
      Touch(cs.HostDir('A') / "KEEP.TXT");
      Forward(s, *c.dir ? 3 : 2);
      const CatalogBytes before = cs.Catalog();
      s.Extended(command);
      // Rename takes the new name, then the drive; removal takes Y for the disk file, then the
      // drive.
      s.Type(command == kAltN ? "NEW.TXT\ra" : "ya");
      EXPECT_NE(s.Row(25).find("Correct & and press Enter"), std::string::npos) << c.name << ": " << s.Row(25);
      s.Type("\r");
      EXPECT_TRUE(fs::exists(cs.HostDir('C') / "TARGET.TXT")) << c.name;
      EXPECT_TRUE(fs::exists(cs.HostDir('C') / "TAR.TXT")) << c.name;
      EXPECT_TRUE(fs::exists(cs.HostDir('A') / "KEEP.TXT")) << c.name;
      EXPECT_FALSE(fs::exists(cs.HostDir('A') / "NEW.TXT")) << c.name;
      EXPECT_TRUE(SameBytes(before, cs.Catalog())) << c.name;
    }
  }
}

TEST(KillEntry, NOnTheOnlyFileOfADirectoryEmptiesItAndFreesTheRecord) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 9);  // README.TXT, alone in SPARE's root
  s.Extended(kAltK);
  s.RunToInput();
  EXPECT_TEXT(s, 18, 23, "Delete file from disk too?  ");
  s.Type("x");  // asked again
  EXPECT_TEXT(s, 18, 23, "Delete file from disk too?  ");
  s.Type("n");
  EXPECT_TEXT(s, 14, 1, "SPARE");  // the step back goes up to the disk
  cs.End();
  const CatalogBytes bytes = cs.Catalog();
  EXPECT_EQ(RecordOf(bytes, f.spare_root).first_child(), 0);
  EXPECT_EQ(RecordOf(bytes, f.spare_root).child_count(), 0);
  // The freed record becomes the head of the free list. Of the fixture's six files five are left.
  EXPECT_EQ(RecordOf(bytes, 0).free_head(), f.readme);
  EXPECT_EQ(RecordOf(bytes, 0).free_count(), 1);
  EXPECT_EQ(RecordOf(bytes, 0).file_count(), 5);
  EXPECT_EQ(RecordOf(bytes, f.readme).kind(), kind::kFree);
}

TEST(KillEntry, TheNextSiblingOrElseThePreviousOneIsShown) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 3);  // SHEET.WKS, between REPORT and GAME
  s.Extended(kAltK);
  s.Type("n");
  EXPECT_TEXT(s, 14, 1, "GAME    .BAS");
  s.Extended(kAltK);  // GAME.BAS, the last of the root
  s.Type("n");
  EXPECT_TEXT(s, 14, 1, "REPORT  .DOC");
  cs.End();
  const CatalogBytes bytes = cs.Catalog();
  EXPECT_EQ(RecordOf(bytes, f.report).next(), 0);
  // Three files less two leaves REPORT.DOC; the GAMES directory is not counted in the root.
  EXPECT_EQ(RecordOf(bytes, f.work_root).child_count(), 1);
}

TEST(KillEntry, ADescribedEntryFreesItsDescriptionWhichTheNextSaveReuses) {
  Fixture f;
  f.builder.Describe(f.report, "OLD", "old text");
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 2);
  s.Extended(kAltK);
  s.Type("n");
  {
    const CatalogBytes bytes = cs.Catalog();  // on the disk while the program waits
    // Number 1 is the header's, so REPORT.DOC had 2; it heads the free chain as soon as the entry
    // is gone.
    EXPECT_EQ(RecordOf(bytes, 0).desc_free_head(), 2);
    EXPECT_EQ(RecordOf(bytes, 0).desc_free_count(), 1);
    EXPECT_EQ((*bytes.dt2)[64], 'D');
    EXPECT_EQ(cs.Violations(), "");
  }
  EXPECT_TEXT(s, 14, 1, "SHEET   .WKS");
  s.Type("NEW\rsheet text\r");
  cs.End();
  const CatalogBytes bytes = cs.Catalog();
  EXPECT_EQ(RecordOf(bytes, f.sheet).description_ref(), 2);
  EXPECT_EQ(RecordOf(bytes, 0).desc_free_count(), 0);
  // The count includes free records, so taking 2 again leaves it at two.
  EXPECT_EQ(RecordOf(bytes, 0).desc_record_count(), 2);
}

// The freed record keeps its name but no longer names its old neighbour or its description.
TEST(KillEntry, TheFreedRecordLosesItsPrevAndItsDescriptionReference) {
  Fixture f;
  f.builder.Describe(f.sheet, "OLD", "old text");
  // A record already free shows that the new one goes in front: its next has to lead to this one.
  const int earlier_free = f.builder.AddFree();
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 3);  // SHEET.WKS, after REPORT.DOC
  s.Extended(kAltK);
  s.Type("n");
  cs.End();
  const CatalogBytes bytes = cs.Catalog();
  const Record freed = RecordOf(bytes, f.sheet);
  EXPECT_EQ(freed.kind(), kind::kFree);
  EXPECT_EQ(freed.prev(), 0);
  EXPECT_EQ(freed.description_ref(), 0);
  EXPECT_EQ(freed.next(), earlier_free);
  EXPECT_EQ(freed.file_name(), "SHEET   ");
  EXPECT_EQ(RecordOf(bytes, 0).free_head(), f.sheet);
  EXPECT_EQ(RecordOf(bytes, f.report).next(), f.game);
  EXPECT_EQ(RecordOf(bytes, f.game).prev(), f.report);
}

TEST(KillEntry, YDeletesTheHostFileFirst) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  Touch(cs.HostDir('A') / "GAMES" / "PACMAN.COM");
  // A file with the same name and another extension, which has to survive.
  Touch(cs.HostDir('A') / "GAMES" / "PACMAN.EXE");
  Forward(s, 6);
  s.Extended(kAltK);
  s.Type("y");
  EXPECT_TEXT(s, 18, 23, "What drive is file on? ");
  s.Type("a");
  EXPECT_FALSE(fs::exists(cs.HostDir('A') / "GAMES" / "PACMAN.COM"));
  EXPECT_TRUE(fs::exists(cs.HostDir('A') / "GAMES" / "PACMAN.EXE"));
  EXPECT_TEXT(s, 14, 1, "GAME    .BAS");
  // The file is gone now: a second Y on its neighbour, not on the disk, keeps the entry.
  const CatalogBytes before = cs.Catalog();
  s.Extended(kAltK);
  s.Type("ya");
  EXPECT_NE(s.Row(24).find("FILE NOT FOUND IN 641 "), std::string::npos) << s.Row(24);
  s.Type("\r");
  EXPECT_TRUE(SameBytes(before, cs.Catalog()));
  cs.End();
  EXPECT_EQ(RecordOf(cs.Catalog(), f.pacman).kind(), kind::kFree);
  // Removing the first child makes its next sibling the first child of GAMES.
  EXPECT_EQ(RecordOf(cs.Catalog(), f.games).first_child(), f.games_bas);
}

TEST(KillEntry, ADiskOrPathIsNoFilenameEntryAndEscChangesNothing) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  const CatalogBytes before = cs.Catalog();
  // The steps add up: four PgDn from WORK pass its three files and stop at GAMES.
  for (int steps : {1, 4}) {  // WORK, then GAMES
    Forward(s, steps);
    s.Extended(kAltK);
    s.RunToInput();
    EXPECT_TEXT(s, 18, 30, "Not a filename entry.");
    s.Type("\r");
  }
  Forward(s, 1);  // PACMAN.COM
  // Esc is tried at both questions: at the first, then at the drive after Y.
  s.Extended(kAltK);
  s.Type("\x1b");
  s.Extended(kAltK);
  s.Type("y\x1b");
  EXPECT_TEXT(s, 14, 1, "PACMAN  .COM");
  cs.End();
  EXPECT_EQ(cs.Catalog().dta, before.dta);
}

TEST(ManualDisk, ADuplicateNameIsRefusedAndTheNewDiskIsAppendedPastTheFreeList) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 9);
  s.Extended(kAltK);
  s.Type("n");  // README's record heads the free list now
  // Read after the removal. Records are numbered from 0, so this count is also the index of the
  // record about to be appended: 12 with this fixture.
  const int count = RecordOf(cs.Catalog(), 0).record_count();
  s.Extended(kAltM);
  s.RunToInput();
  EXPECT_TEXT(s, 18, 17, "Manual entries may be made for disk names only.");
  EXPECT_EQ(s.cursor_row(), 14);
  // The name is taken in capitals, so work is a duplicate of WORK.
  s.Type("work\r");
  EXPECT_TEXT(s, 18, 17, "There is already a disk with that name in the file.");
  EXPECT_TEXT(s, 14, 1, "WORK       ");  // kept for correction
  // End goes behind the kept name, so the 2 makes it WORK2.
  s.Extended(key::kEnd);
  s.Type("2\r");
  EXPECT_TEXT(s, 14, 1, "WORK2");
  EXPECT_NE(s.Row(14).find(" Unknown "), std::string::npos) << s.Row(14);
  EXPECT_EQ(s.cursor_row(), 16);  // its category is edited next
  s.Type("FLOPPY\rfrom another computer\r");
  cs.End();
  const CatalogBytes bytes = cs.Catalog();
  const Record header = RecordOf(bytes, 0);
  EXPECT_EQ(header.record_count(), count + 1);
  EXPECT_EQ(header.disk_count(), 3);
  // The removed README.TXT still heads the free list, so its record was not used for the disk.
  EXPECT_EQ(header.free_head(), f.readme);
  const Record disk = RecordOf(bytes, count);
  EXPECT_EQ(disk.kind(), kind::kDisk);
  EXPECT_EQ(disk.disk_name(), "WORK2      ");
  // Type 7 is what the entry line shows as Unknown.
  EXPECT_EQ(disk.disk_type(), 7);
  EXPECT_EQ(disk.prev(), f.spare);
  // A manual disk has no root directory under it; it is only joined to the end of the disk chain.
  EXPECT_EQ(disk.first_child(), 0);
  EXPECT_EQ(RecordOf(bytes, f.spare).next(), count);
  EXPECT_EQ(TrimRight(DescriptionOfRecord(bytes, count).description), "from another computer");
}

TEST(ManualDisk, EscOrAnEmptyNameAddsNothing) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 2);
  const CatalogBytes before = cs.Catalog();
  s.Extended(kAltM);
  s.Type("\x1b");
  EXPECT_TEXT(s, 14, 1, "REPORT  .DOC");
  s.Extended(kAltM);
  s.Type("\r");
  EXPECT_TEXT(s, 14, 1, "REPORT  .DOC");
  EXPECT_EQ(s.cursor_row(), 16);
  cs.End();
  EXPECT_EQ(cs.Catalog().dta, before.dta);
}

TEST(ManualDisk, AFullCatalogRefusesBeforeAnythingIsWritten) {
  CatalogBuilder b;
  b.Describe(0, "Header", "OX5-FILE.dta catalog header record.");
  const int disk = b.AddDisk("BIG");
  const int root = b.AddPath(disk, "", 0);
  while (b.record_count() < kMaxRecords) b.AddFile(root, "F", "TXT");
  CatSession cs(b);
  auto& s = cs.session();
  Forward(s, 1);
  const CatalogBytes before = cs.Catalog();
  s.Extended(kAltM);
  // The name is new to the catalog, so only the lack of room can refuse it: the root was filled
  // with files until kMaxRecords was reached.
  s.Type("NEW\r");
  EXPECT_NE(s.Row(24).find("CATALOG FULL IN 642 "), std::string::npos) << s.Row(24);
  s.Type("\r");
  EXPECT_TEXT(s, 14, 1, "BIG");
  cs.End();
  EXPECT_TRUE(SameBytes(before, cs.Catalog()));
}

}  // namespace
}  // namespace ox5
