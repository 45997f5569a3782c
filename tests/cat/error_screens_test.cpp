// The error screens: the texts of file, catalog and program errors, a file error while
// browsing with the way back to the entry, and damaged catalogs that end in a catalog error
// or at the end of the catalog, never in a loop.
#include <gtest/gtest.h>

#include "cat/cat_program.h"
#include "catalog/catalog_store.h"
#include "tests/cat/cat_fixture.h"

namespace ox5 {
namespace {

TEST(ErrorScreenLines, TheMessageThenTheClosingLineByTheKindOfError) {
  struct Case {
    int code;
    const char* message;  // the line above
    const char* closing;  // the line the answer is waited for on
  } cases[] = {
      {53, "FILE NOT FOUND IN 310 ", ". Correct & and press Enter (Esc to abort). "},
      {70, "DISK WRITE-PROTECTED", ". Correct & and press Enter (Esc to abort). "},
      {58, "FILE ALREADY EXISTS", ". Correct & and press Enter (Esc to abort). "},
      {212, "CATALOG IN USE BY ANOTHER PROGRAM", ". Correct & and press Enter (Esc to abort). "},
      {99, "", ". Correct & and press Enter (Esc to abort). "},
      {201, "Chained to deleted record in 310 ", ". Data file may be corrupted. Press Esc."},
      {205, "", ". Data file may be corrupted. Press Esc."},
      {211, "Catalog damaged in 310 ", ". Data file may be corrupted. Press Esc."},
      {5, "", "Error 5 - please note & report."},
      {50, "", "Error 50 - please note & report."},
  };
  for (const Case& c : cases) {
    const ErrorLines lines = ErrorScreenLines(c.code, 310);
    EXPECT_EQ(lines.message, c.message) << c.code;
    EXPECT_EQ(lines.closing, c.closing) << c.code;
  }
}

// A deleted record reached by PgDn: the message on row 24, the closing line under it; a key
// other than Esc shows the current record again, which is the same error again.
TEST(ErrorScreen, ACatalogErrorStandsOnTwoRowsAndOnlyEscLeavesIt) {
  Fixture f;
  f.builder.record(f.sheet).set_kind('D');
  CatSession cs(f.builder, {.expect_clean = false});
  auto& s = cs.session();
  Forward(s, 3);  // REPORT.DOC, then the deleted SHEET.WKS
  for (const char* answer : {"\r", "x", ""}) {
    EXPECT_EQ(s.Row(24), PadRight("Chained to deleted record in 200 ", 80)) << answer;
    EXPECT_EQ(s.Row(25).substr(0, 79), PadRight(". Data file may be corrupted. Press Esc.", 79)) << answer;
    EXPECT_EQ(s.Attr(24, 1), Options().highlight_attr());
    EXPECT_EQ(s.Attr(25, 1), Options().highlight_attr());
    EXPECT_EQ(s.cursor_row(), 25);
    EXPECT_EQ(s.cursor_col(), 41);
    if (*answer) s.Type(answer);
  }
  s.Key(key::Ascii(key::kEsc));
  s.RunToInput();
  EXPECT_TEXT(s, 10, 35, "1 Read Disks") << s.Screen();
}

TEST(ErrorScreen, AWriteProtectedOptionsDriveShowsTheErrorAndEnterReturnsToTheEntry) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  s.Extended(key::kPgDn);
  s.Extended(107);  // Alt-F4 records WORK's texts: row 24 shows its label
  s.Type("FK\rlabel\r");
  ASSERT_EQ(s.Text(24, 25, 7), "4FK    ") << s.Screen();
  std::filesystem::permissions(
      cs.HostDir('C'),
      std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
      std::filesystem::perm_options::remove);
  s.Extended(46);  // Alt-C, then Alt-C again: the options file is rewritten
  s.Extended(46);
  const std::string labels = s.Row(24);
  s.RunToInput();
  EXPECT_EQ(s.Row(24), PadRight("DISK WRITE-PROTECTED", 80));
  EXPECT_TEXT(s, 25, 1, ". Correct & and press Enter (Esc to abort). ");
  EXPECT_EQ(s.Attr(24, 1), Options().highlight_attr());
  EXPECT_EQ(s.Attr(25, 1), Options().highlight_attr());
  // The meaning of the number on row 19, which the main screen leaves blank, and gone after.
  EXPECT_EQ(s.Row(19),
            PadRight(std::string(10, ' ') + "Disk write-protected: the file or folder cannot be written.", 80));
  s.Type("\r");
  EXPECT_EQ(s.Row(19), std::string(80, ' '));
  EXPECT_EQ(s.Row(24), labels);
  EXPECT_TEXT(s, 14, 1, "REPORT  .DOC");
  EXPECT_EQ(s.cursor_row(), 16);
  EXPECT_TEXT(s, 25, 29, "Catalog - OX5-FILE");
  std::filesystem::permissions(cs.HostDir('C'), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

// A second program on a catalog in use: the error on rows 24 and 25, its meaning on row 19; once
// the other program has closed it, Enter and Resume open it.
TEST(ErrorScreen, ACatalogInUseIsNamedOnTheErrorRows) {
  Fixture f;
  CatSession cs(f.builder);
  cs.End();
  DriveMap drives;
  drives.Map('C', cs.HostDir('C').string());
  Dos dos(drives);
  CatalogStore other(dos);
  other.SetFileNames("C:OX5-FILE.dta", "C:OX5-FILE.dt2");
  other.OpenCatalog();
  cs.Restart();
  auto& s = cs.session();
  EXPECT_EQ(s.Row(24), PadRight("CATALOG IN USE BY ANOTHER PROGRAM", 80));
  EXPECT_EQ(s.Row(25).substr(0, 79), PadRight(". Correct & and press Enter (Esc to abort). ", 79));
  EXPECT_EQ(s.Attr(24, 1), Options().highlight_attr());
  EXPECT_TEXT(s, 19, 23, "Catalog in use by another program.");
  other.CloseCatalog();
  s.Type("\r");
  EXPECT_TEXT(s, 16, 35, "  Select");
  s.Type("4");
  EXPECT_TEXT(s, 14, 1, "This is the header record for the catalog.");
}

TEST(DamagedCatalog, EndsInACatalogErrorOrAtTheEndAndEscLeadsToTheMenu) {
  struct Case {
    const char* name;
    void (*damage)(Fixture&);
    int presses;  // PgDn from the header (Alt-B first when blank_only)
    bool blank_only;
    const char* shown;  // on row 25, or "LAST RECORD" on row 18
  } cases[] = {
      {"deleted record", [](Fixture& f) { f.builder.record(f.sheet).set_kind('D'); }, 3, false,
       "Chained to deleted record in"},
      {"link past the end", [](Fixture& f) { f.builder.record(f.report).set_next(999); }, 3, false,
       "Record # greater than max in"},
      {"description past the .DT2", [](Fixture& f) { f.builder.record(f.work).set_description_ref(50); }, 1, false,
       "Catalog damaged in"},
      {"file without a parent", [](Fixture& f) { f.builder.record(f.readme).set_parent(0); }, 10, false, "LAST RECORD"},
      {"disk that is no disk", [](Fixture& f) { f.builder.record(f.work_root).set_parent(f.report); }, 5, false,
       "Filename in disk name chain in"},
      {"a circle of described files",
       [](Fixture& f) {
         f.builder.Describe(f.report, "A", "a");
         f.builder.Describe(f.sheet, "B", "b");
         f.builder.Describe(f.game, "C", "c");
         f.builder.record(f.game).set_next(f.report);
       },
       1, true, "Catalog damaged in"},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.damage(f);
    CatSession cs(f.builder, {.expect_clean = false});
    auto& s = cs.session();
    if (c.blank_only) s.Extended(48);
    for (int i = 0; i < c.presses; ++i) s.Extended(key::kPgDn);
    s.RunToInput();
    const std::string shown = c.shown;
    if (shown == "LAST RECORD") {
      EXPECT_TEXT(s, 18, 34, shown) << c.name;
      continue;
    }
    EXPECT_TEXT(s, 24, 1, shown) << c.name << "\n" << s.Screen();
    EXPECT_TEXT(s, 25, 1, ". Data file may be corrupted. Press Esc.") << c.name;
    s.Type("\r");  // the record that failed is shown again: the error again
    EXPECT_TEXT(s, 24, 1, shown) << c.name;
    EXPECT_EQ(s.cursor_row(), 25) << c.name;
    s.Key(key::Ascii(key::kEsc));
    s.RunToInput();
    EXPECT_TEXT(s, 10, 35, "1 Read Disks") << c.name << "\n" << s.Screen();
  }
}

}  // namespace
}  // namespace ox5
