// The main menu of OX5-READ: its screen, the selection keys, starting the sibling programs,
// the error trap, and every way out closing the catalog.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "catalog/catalog_store.h"
#include "catalog/options.h"
#include "read/read_program.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

// Reads a signed 16-bit number stored low byte first. Each byte goes through uint8_t, because a
// plain char of 0x80 or more could sign-extend and spoil the other half. Bytes 40 00 (hex) give 64
// and FF FF give -1. The string must hold at + 2 bytes, since operator[] does not check for this.
int Int16At(const std::string& bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1])
                                                                              << 8);
}

// The text at a position equals text, for its length.
#define EXPECT_TEXT(s, row, col, text) \
  EXPECT_EQ((s).Text(row, col, static_cast<int>(std::string(text).size())), std::string(text))

// Writes one quoted option per line, numbered from 1, and replaces the old file. Binary mode keeps
// each line end as exactly CR LF on any host. Call it before the session starts, so that the
// program finds these options when it reads them.
void WriteOptions(const std::filesystem::path& dir, const Options& options) {
  std::ofstream out(dir / "OX5-PGM.DTA", std::ios::binary);
  for (int line = 1; line <= kOptionCount; ++line) out << '"' << options[line] << "\"\r\n";
}

// The answer 0 means that no item is selected. ":" is the character just after "9", so it tests
// the upper edge of the digits. "Q" gives 0 too, because quitting has no item number.
TEST(MenuItemOf, DigitsAndTheLettersOfTheItems) {
  struct Case {
    const char* answer;
    int item;
  } cases[] = {{"1", 1}, {"9", 9}, {"R", 1}, {"A", 2}, {"G", 3}, {"D", 4}, {"E", 5}, {"F", 6},
               {"S", 7}, {"C", 8}, {"M", 9}, {"0", 0}, {"Z", 0}, {":", 0}, {"", 0},  {"Q", 0}};
  for (const Case& c : cases) EXPECT_EQ(MenuItemOf(c.answer), c.item) << c.answer;
}

TEST(MainMenu, ShowsItsItemsAndTheCatalogName) {
  ReadSession rs;
  rs.ToMainMenu();
  auto& s = rs.session();
  EXPECT_TEXT(s, 3, 32, "O R B I N E X - 5");
  EXPECT_TEXT(s, 5, 26, " Disk File Catalog Program ");
  EXPECT_TEXT(s, 7, 19, "1  Read a disk or directory into the catalog");
  EXPECT_TEXT(s, 10, 19, "4  Delete a disk or path from catalog");
  EXPECT_TEXT(s, 13, 19, "7  Sort/print catalog to printer/screen/disk");
  EXPECT_TEXT(s, 15, 19, "9  Modify program options");
  EXPECT_TEXT(s, 16, 19, std::string(30, ' '));
  EXPECT_TEXT(s, 17, 19, "Q  Quit, return to DOS");
  EXPECT_TEXT(s, 21, 14, "Press  Esc  at prompts to return to previous screen.");
  // The text starts in column 14 and "Press" is followed by two spaces, so column 21 is the "E" of
  // the highlighted Esc.
  EXPECT_EQ(s.Attr(21, 21), Options().highlight_attr());
  EXPECT_EQ(s.Text(25, 31, 19), "Catalog: C:OX5-FILE");
  EXPECT_EQ(s.cursor_row(), 19);
  EXPECT_EQ(s.cursor_col(), 19);
}

// Each key gets a session of its own, because it leaves the menu. The screens are then compared
// whole.
TEST(MainMenu, ADigitItsLetterAndItsFunctionKeySelectTheSameItem) {
  std::string screens[3];
  const ox5::Key keys[] = {key::Ascii('5'), key::Ascii('E'), key::FunctionKey(5)};
  for (int i = 0; i < 3; ++i) {
    ReadSession rs;
    rs.ToMainMenu();
    const std::string menu = rs->Screen();
    rs->Key(keys[i]);
    rs->RunToInput();
    screens[i] = rs->Screen();
    // Without this check, three keys that did nothing would leave three equal menus and the test
    // would pass.
    EXPECT_NE(screens[i], menu) << "key " << i << " opened nothing";
  }
  EXPECT_EQ(screens[0], screens[1]);
  EXPECT_EQ(screens[0], screens[2]);
}

// All the keys go to one session, so a key that left something behind would also show up at the
// next one. Esc is among them: at the main menu it does not quit.
TEST(MainMenu, KeysThatSelectNothingLeaveTheMenuWaiting) {
  ReadSession rs;
  rs.ToMainMenu();
  const std::string menu = rs->Screen();
  const ox5::Key keys[] = {key::Ascii('Z'), key::Ascii('0'), key::FunctionKey(10), key::Extended(key::kDown),
                           key::Ascii(27)};
  for (const ox5::Key& k : keys) {
    rs->Key(k);
    rs->RunToInput();
    EXPECT_EQ(rs->Screen(), menu);
    EXPECT_EQ(rs->cursor_row(), 19);
    EXPECT_EQ(rs->cursor_col(), 19);
  }
}

TEST(MainMenu, QuitClosesTheCatalogAndShowsTheExitScreen) {
  ReadSession rs;
  rs.ToMainMenu();
  rs->Type("q");
  ASSERT_TRUE(rs->finished());
  EXPECT_EQ(rs->exit_status(), 0);
  EXPECT_EQ(rs->Text(12, 25, 31), "Remember to back up your files:");
  EXPECT_EQ(rs->Text(13, 26, 29), "OX5-FILE.DTA and OX5-FILE.DT2");
  // Closing wrote the header: its description record length is filled in as 64.
  const std::string header = FileText(rs.CatalogFile());
  // A catalog without disks is its 32-byte header alone. The check also keeps the read of bytes 23
  // and 24 within the string.
  ASSERT_EQ(header.size(), 32u);
  EXPECT_EQ(Int16At(header, 23), 64);
}

// The catalog file is read twice, after the deletion and after the session's end. Equal bytes show
// that the deletion reached the file at once and that ending the session changed nothing more.
TEST(MainMenu, AnEndedSessionClosesTheCatalogWithItsCounters) {
  ReadSession rs;
  rs.AddDisk("EMPTY", {});
  rs.ToMainMenu();
  // 4 selects the item, 1 leads to the disk chooser, Enter takes the only disk and Y confirms.
  rs->Type("41\rY");  // delete the disk: its record goes onto the free list
  ASSERT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  const std::string saved = FileText(rs.CatalogFile());
  rs.End();
  EXPECT_EQ(FileText(rs.CatalogFile()), saved) << "the deletion was saved when it was done";
  // Only the first 32 bytes are the header. The deleted record stays in the file: the free list
  // starts at record 1 and holds one record, while the disk count is back to 0.
  const std::string header = saved.substr(0, 32);
  EXPECT_EQ(Int16At(header, 28), 0);  // disk_count
  EXPECT_EQ(Int16At(header, 13), 1);  // free_head
  EXPECT_EQ(Int16At(header, 17), 1);  // free_count
}

TEST(MainMenu, TheCatalogNamedInTheOptionsEditorIsOpenedWhenItExists) {
  struct Case {
    std::string name;    // typed into the options editor's "Data files" field
    std::string title;   // row 25 of the menu afterwards
    std::string disk;    // what the disk chooser of item 4 offers
    std::string backup;  // the files the exit screen names
  } cases[] = {
      {"SECOND", "Catalog: C:SECOND", "ELSEWHERE", "SECOND.DTA and SECOND.DT2"},
      // A name that is no catalog: the catalog in use stays, and no empty file appears; it
      // is the one the exit screen reminds of.
      {"NOSUCH", "Catalog: C:OX5-FILE", "No DISKs", "OX5-FILE.DTA and OX5-FILE.DT2"},
  };
  for (const Case& c : cases) {
    ReadSession rs;
    // The disk is added to OX5-FILE, copied with it to SECOND, and then OX5-FILE is made empty.
    // Only SECOND holds ELSEWHERE, so the disk chooser later tells which of the two catalogs is
    // really open, whatever the title says.
    rs.AddDisk("ELSEWHERE", {{"", 0, {"A.TXT"}}});
    std::filesystem::copy_file(rs.CatalogFile(), rs.HostDir('C') / "SECOND.DTA");
    WriteCatalogFiles(rs.HostDir('C') / "OX5-FILE", CatalogBuilder().Bytes());  // empty again

    rs.ToMainMenu();
    // 9 opens the editor on its first field, and four Enters move on to the fifth.
    rs->Type("9\r\r\r\r");        // the fifth field of the options editor: the catalog name
    rs->Type(c.name + "\r\x1b");  // the first key typed replaces the old name
    ASSERT_EQ(rs->Text(25, 30, 20), "Save changes? (Y/N) ") << c.name;
    rs->Type("Y");
    // The title is centred, so its column depends on the length of the catalog name and is
    // computed for each case.
    EXPECT_EQ(rs->Text(25, Screen::CentredColumn(c.title), static_cast<int>(c.title.size())), c.title) << c.name;
    rs->Type("41");
    EXPECT_NE(rs->Screen().find(c.disk), std::string::npos) << c.name << "\n" << rs->Screen();
    // Looked at after the chooser has used the catalog, so a file created by trying to open the
    // name would be found here.
    EXPECT_FALSE(std::filesystem::exists(rs.HostDir('C') / "NOSUCH.DTA")) << c.name;
    rs->Type("\x1b");
    ASSERT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.") << c.name;
    rs->Type("Q");
    ASSERT_TRUE(rs->finished()) << c.name;
    EXPECT_NE(rs->Row(13).find(c.backup), std::string::npos) << c.name << "\n" << rs->Screen();
  }
}

// Only the presence of OX5-CAT.EXE matters here, as its content is just a word. Because it is
// found, no drive question comes up, unlike in the Esc test below.
TEST(RunProgram, ItemTwoWithTheProgramOnTheProgramDriveCloseAndStartsIt) {
  ReadSession rs;
  std::ofstream(rs.HostDir('C') / "OX5-CAT.EXE") << "program";
  rs.ToMainMenu();
  rs->Type("2");
  ASSERT_TRUE(rs->finished());
  ASSERT_TRUE(rs->started_program().has_value());
  EXPECT_NE(rs->started_program()->find("OX5-CAT"), std::string::npos);
  EXPECT_EQ(rs->Text(12, 33, 15), "LOADING OX5-CAT");
  EXPECT_EQ(Int16At(FileText(rs.CatalogFile()), 23), 64) << "the catalog is closed first";
}

// An empty program name leaves two spaces in the question, where the name would stand. D is one of
// the session's drives, so the answer is accepted and the failure comes from looking for the
// program. After the error screen the menu returns.
TEST(RunProgram, ItemSevenWithNoProgramNameAsksForTheDriveThenFailsNotFound) {
  ReadSession rs({.drives = "CD"});
  Options options;
  options[opt::kSortProgram] = "";
  WriteOptions(rs.HostDir('C'), options);
  rs.ToMainMenu();
  rs->Type("7");
  EXPECT_EQ(rs->Text(12, 29, 20), "Which drive is  on? ");
  rs->Type("D");
  EXPECT_EQ(rs->Text(12, 21, 23), "Error  53  at line 121 ");
  EXPECT_EQ(rs->Text(13, 17, 46), "(See the file ERR.MSG for error message list.)");
  rs->Type("\r");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  // The drive answered is not saved.
  EXPECT_NE(FileText(rs.HostDir('C') / "OX5-PGM.DTA").find("\r\n\"\"\r\n\"\"\r\n\" 7\""), std::string::npos);
}

// No program file is put on the drive here, so item 2, chosen by its letter, has to ask. Esc drops
// the request and the program keeps running.
TEST(RunProgram, EscAtTheDriveQuestionReturnsToTheMenu) {
  ReadSession rs;
  rs.ToMainMenu();
  rs->Type("A");
  EXPECT_EQ(rs->Text(12, 26, 27), "Which drive is OX5-CAT on? ");
  rs->Type("\x1b");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  EXPECT_FALSE(rs->finished());
}

// Whether the virtual PC reports a write-protected folder here (a superuser may write anyway).
bool FolderWriteProtected(const std::filesystem::path& folder) {
  DriveMap map;
  map.Map('C', folder.string());
  Dos dos(map);
  try {
    // Tries a real write, because permission bits alone do not tell what this user may do. The
    // probe is deleted again, so the folder is left as it was.
    dos.WriteFileAtomically("C:PROBE.TMP", "x");
    dos.Delete("C:PROBE.TMP");
    return false;
  } catch (const FileError& e) {
    // A file error of another kind counts as not protected, which makes the test skip instead of
    // expecting the wrong message.
    return e.number() == err::kWriteProtected;
  }
}

TEST(ErrorTrap, OptionsThatCannotBeSavedShowDiskWriteProtectedThenTheMenu) {
  ReadSession rs;
  using std::filesystem::perms;
  // Set before the program starts. The execute bit stays, since without it the files in the folder
  // could not be opened at all.
  std::filesystem::permissions(rs.HostDir('C'), perms::owner_read | perms::owner_exec);
  if (!FolderWriteProtected(rs.HostDir('C'))) {
    // GTEST_SKIP leaves the test at once, so the permissions must be restored before it. A
    // read-only folder would keep its files from being removed.
    std::filesystem::permissions(rs.HostDir('C'), perms::owner_all);
    GTEST_SKIP() << "this user can write into a read-only folder";
  }
  rs.Start();
  rs->Type("N\r\rOX5-FILE.DTA\rNY");  // the name field changed: the options are saved
  EXPECT_EQ(rs->Text(12, 21, 20), "Disk Write-Protected");
  rs->Type("\x1b");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  // Reached even when a check above fails, because those are EXPECTs, which do not leave the test.
  std::filesystem::permissions(rs.HostDir('C'), perms::owner_all);
}

// The 13 bytes written are fewer than the 32 of a header. Other errors return to the menu after
// their screen, but here Enter ends the program with status 1, where a normal quit gives 0.
TEST(ErrorTrap, ACatalogThatCannotBeOpenedEndsTheProgramAfterTheErrorScreen) {
  ReadSession rs;
  std::ofstream(rs.CatalogFile(), std::ios::binary) << "not a catalog";  // no header record
  rs.Start();
  rs->Type("Y");
  EXPECT_EQ(rs->Text(12, 21, 6), "Error ");
  EXPECT_NE(rs->Row(12).find("at line 100"), std::string::npos) << rs->Screen();
  rs->Type("\r");
  ASSERT_TRUE(rs->finished()) << "no menu without its catalog";
  EXPECT_EQ(rs->exit_status(), 1);
}

}  // namespace
}  // namespace ox5
