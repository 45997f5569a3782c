// The program menu: quitting with the backup reminder, resuming at the header record,
// starting the sibling programs, and changing the catalog.
#include <gtest/gtest.h>

#include <fstream>

#include "cat/cat_program.h"
#include "tests/cat/cat_fixture.h"
#include "tests/support/fat_images.h"

namespace ox5 {
namespace {

void ToMenu(HeadlessSession& s) {
  s.Key(key::Ascii(key::kEsc));
  s.RunToInput();
}

TEST(ProgramMenu, ShowsItsChoicesAndQuitsWithTheBackupReminder) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  ToMenu(s);
  EXPECT_TEXT(s, 10, 35, "1 Read Disks");
  EXPECT_TEXT(s, 11, 35, "2 Sort/Print");
  EXPECT_TEXT(s, 12, 35, "3 Quit/DOS");
  EXPECT_TEXT(s, 13, 35, "4 Resume");
  EXPECT_TEXT(s, 14, 35, "5 Change Cat.");
  EXPECT_EQ(s.cursor_row(), 16);
  EXPECT_EQ(s.cursor_col(), 35);
  s.Type("9");  // asks again
  EXPECT_FALSE(s.finished());
  s.Type("3");
  ASSERT_TRUE(s.finished());
  EXPECT_EQ(s.exit_status(), 0);
  EXPECT_TEXT(s, 12, 13, "REMEMBER TO BACK UP YOUR FILES, OX5-FILE.DTA AND OX5-FILE.DT2");
}

// With a catalog name of 20 characters the reminder moves left and is cut at column 80.
TEST(ProgramMenu, TheReminderForALongCatalogNameStaysOnItsRow) {
  CatSessionSetup setup;
  setup.options[opt::kCatalogName] = "ABCDEFGHIJKLMNOPQRST";
  setup.expect_clean = false;  // there is no such catalog
  CatSession cs(std::nullopt, setup);
  auto& s = cs.session();
  EXPECT_TEXT(s, 12, 20, "Drive containing ABCDEFGHIJKLMNOPQRST: ") << s.Screen();
  s.Key(key::Ascii(key::kEsc));
  s.RunToInput();
  s.Type("3");
  ASSERT_TRUE(s.finished()) << s.Screen();
  EXPECT_EQ(s.Row(12), std::string("REMEMBER TO BACK UP YOUR FILES, ABCDEFGHIJKLMNOPQRST.DTA AND "
                                   "ABCDEFGHIJKLMNOPQRST.DT2")
                           .substr(0, 80));
  EXPECT_EQ(s.Row(13), std::string(80, ' '));
}

// The status row's title for a 20-character name stays right of the free-space text.
TEST(ProgramMenu, TheTitleOfALongCatalogNameLeavesTheFreeSpaceWhole) {
  Fixture f;
  CatSessionSetup setup;
  setup.options[opt::kCatalogName] = "ABCDEFGHIJKLMNOPQRST";
  setup.expect_clean = false;  // the catalog is checked under its own name below
  CatSession cs(f.builder, setup);
  for (const char* ext : {".DTA", ".DT2"}) {
    std::filesystem::rename(cs.HostDir('C') / (std::string("OX5-FILE") + ext),
                            cs.HostDir('C') / (std::string("ABCDEFGH") + ext));  // DOS keeps 8
  }
  cs.Restart();
  auto& s = cs.session();
  EXPECT_TEXT(s, 14, 1, "This is the header record for the catalog.") << s.Screen();
  EXPECT_TEXT(s, 25, 9, " free on disk.") << s.Row(25);
  EXPECT_TEXT(s, 25, 29, "Catalog - ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(cs.Violations("ABCDEFGH"), "");
}

// The catalog on a 160K image as drive B: with no byte left free: browsing ends with
// "Insufficient disk space." at once, and the notice stays on the screen under the program
// menu, with frames and without.
TEST(ProgramMenu, TheInsufficientSpaceNoticeStaysUnderTheMenu) {
  for (const char* frame : {"0", "205"}) {
    SCOPED_TRACE(frame);
    FixtureTree tree;
    const std::filesystem::path image = tree.Path("full.img");
    MakeImage(image, 160, "");
    tree.Dir("scratch");
    Fixture f;
    WriteCatalog(tree.Path("scratch"), "OX5-FILE", f.builder.Bytes());
    Mtools("mcopy", image,
           Quote(tree.Path("scratch/OX5-FILE.DTA").string()) + " " + Quote(tree.Path("scratch/OX5-FILE.DT2").string()) +
               " ::/");
    DriveMap drives = tree.Drives({{'C', "C"}});
    drives.Map('B', image.string());
    Dos dos(drives);
    const FreeSpaceInfo space = dos.FreeSpace(2);
    tree.File("scratch/FILL", std::string(static_cast<std::size_t>(space.bytes_per_sector) * space.sectors_per_cluster *
                                              space.free_clusters,
                                          'x'));
    Mtools("mcopy", image, Quote(tree.Path("scratch/FILL").string()) + " ::/");
    ASSERT_EQ(dos.FreeSpace(2).free_clusters, 0);
    Options options;
    options[opt::kDataDrive] = "B:";
    options[opt::kFrameChar] = frame;
    SaveOptions(dos, options);
    HeadlessSession s(drives, [](Pc& pc) { return CatProgram(pc).Run(); });
    s.RunToInput();
    EXPECT_TEXT(s, 10, 35, "1 Read Disks") << s.Screen();
    EXPECT_TEXT(s, 22, 28, "Insufficient disk space.");
    EXPECT_EQ(s.Attr(22, 28), options.highlight_attr());
    s.Type("3");
    EXPECT_TRUE(s.finished());
  }
}

TEST(ProgramMenu, ResumeShowsTheHeaderRecordFirst) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  s.Extended(key::kPgDn);
  s.RunToInput();
  s.Extended(16);  // Alt-Q
  s.RunToInput();
  s.Type("4");
  EXPECT_TEXT(s, 14, 1, "This is the header record for the catalog.");
}

TEST(ProgramMenu, ReadDisksClosesTheCatalogAndStartsTheProgram) {
  Fixture f;
  CatSession cs(f.builder);
  std::ofstream(cs.HostDir('C') / "OX5-READ.EXE") << "program";
  auto& s = cs.session();
  s.Extended(key::kPgDn);
  s.Type("X\r\r");  // a description saved, the header counters only in memory
  ToMenu(s);
  s.Type("1");
  ASSERT_TRUE(s.finished());
  ASSERT_TRUE(s.started_program().has_value());
  EXPECT_NE(s.started_program()->find("OX5-READ"), std::string::npos);
  EXPECT_TEXT(s, 13, 32, "Loading OX5-READ");
  EXPECT_EQ(cs.Violations(), "");
  EXPECT_EQ(RecordOf(cs.Catalog(), 0).desc_record_count(), 2);
}

TEST(ProgramMenu, AMissingProgramAsksForItsDriveUntilEsc) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  ToMenu(s);
  s.Type("2");
  EXPECT_TEXT(s, 13, 28, "Enter drive with OX5-SORT: ");
  s.Type("A");  // not there either: asked again
  EXPECT_TEXT(s, 13, 28, "Enter drive with OX5-SORT: ");
  s.Key(key::Ascii(key::kEsc));
  s.RunToInput();
  EXPECT_TEXT(s, 10, 35, "1 Read Disks");
}

// Another catalog MYCAT on drive A: with one disk.
void WriteMyCat(CatSession& cs) {
  CatalogBuilder b;
  b.Describe(0, "Header", "MYCAT.dta catalog header record.");
  const int disk = b.AddDisk("OTHER");
  b.AddFile(b.AddPath(disk, "", 0), "ONE", "TXT");
  WriteCatalog(cs.HostDir('A'), "MYCAT", b.Bytes());
}

TEST(ChangeCatalog, ADriveAloneListsItsCatalogsAndADriveWithANameOpensThatCatalog) {
  Fixture f;
  CatSession cs(f.builder);
  WriteMyCat(cs);
  auto& s = cs.session();
  ToMenu(s);
  s.Type("5");
  EXPECT_TEXT(s, 1, 1, "OX5-FILE.DTA");
  EXPECT_TEXT(s, 10, 14, "(To change drives, enter drive & colon <d:> only.)");
  EXPECT_TEXT(s, 12, 16, "Enter new catalog name: ");
  s.Type("a:\r");
  EXPECT_TEXT(s, 1, 1, "MYCAT   .DTA");
  EXPECT_NE(s.Row(2).find("Bytes free"), std::string::npos);
  s.Type("\r");  // an empty answer asks again
  EXPECT_TEXT(s, 12, 16, "Enter new catalog name: ");
  s.Type("mycat.dta\r");
  EXPECT_TEXT(s, 14, 1, "This is the header record for the catalog.");
  EXPECT_TEXT(s, 25, 30, "Catalog - A:MYCAT");
  s.Extended(key::kPgDn);
  s.RunToInput();
  EXPECT_TEXT(s, 14, 1, "OTHER      ");
}

TEST(ChangeCatalog, BColonMycatDtaSelectsTheCatalogOnDriveB) {
  Fixture f;
  CatSession cs(f.builder, {.drives = "ABC"});
  CatalogBuilder b;
  b.Describe(0, "Header", "x");
  b.AddFile(b.AddPath(b.AddDisk("ON B"), "", 0), "F", "");
  WriteCatalog(cs.HostDir('B'), "MYCAT", b.Bytes());
  auto& s = cs.session();
  ToMenu(s);
  s.Type("5B:MYCAT.DTA\r");
  EXPECT_TEXT(s, 25, 30, "Catalog - B:MYCAT");
  s.Extended(key::kPgDn);
  s.RunToInput();
  EXPECT_TEXT(s, 14, 1, "ON B       ");
}

// "*" and "?" would find another catalog by the name: the name is asked again.
TEST(ChangeCatalog, ANameWithAWildcardIsAskedAgain) {
  Fixture f;
  CatSession cs(f.builder);
  WriteMyCat(cs);
  auto& s = cs.session();
  ToMenu(s);
  s.Type("5A:MY*\r");
  EXPECT_TEXT(s, 12, 16, "Enter new catalog name: ");
  EXPECT_EQ(s.cursor_row(), 12);
  s.Type("A:MYCA?\r");
  EXPECT_EQ(s.cursor_row(), 12);
  s.Type("A:MYCAT\r");
  EXPECT_TEXT(s, 25, 30, "Catalog - A:MYCAT");
}

TEST(ChangeCatalog, ANameWithoutACatalogCreatesNothingAndReturnsToTheMenu) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  ToMenu(s);
  s.Type("5NOSUCH\r");
  EXPECT_TEXT(s, 18, 30, "No records in NOSUCH.dta");
  s.Type("\r");
  EXPECT_TEXT(s, 10, 35, "1 Read Disks");
  EXPECT_FALSE(std::filesystem::exists(cs.HostDir('C') / "NOSUCH.dta"));
  EXPECT_FALSE(std::filesystem::exists(cs.HostDir('C') / "NOSUCH.DTA"));
}

}  // namespace
}  // namespace ox5
