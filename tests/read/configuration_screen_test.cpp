// The start of OX5-READ: the options drive question, the configuration screen and its field
// loop, creating and checking a catalog, the catalog list.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "catalog/catalog_check.h"
#include "catalog/catalog_store.h"
#include "catalog/options.h"
#include "kit/screen.h"
#include "read/read_program.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

// An empty catalog file (path is its .DTA): one header record.
void MakeCatalog(const std::filesystem::path& path) {
  WriteCatalogFiles(std::filesystem::path(path).replace_extension(), CatalogBuilder().Bytes());
}

// The text at a position equals text, for its length.
#define EXPECT_TEXT(s, row, col, text) \
  EXPECT_EQ((s).Text(row, col, static_cast<int>(std::string(text).size())), std::string(text))

TEST(CutCatalogName, CutsAtADotOrBlankFromPositionThree) {
  struct Case {
    std::string typed, stored;
  } cases[] = {
      {"MYCAT.DTA", "MYCAT"}, {"AB CD", "AB"}, {"A.B", "A.B"}, {"OX5-FILE", "OX5-FILE"}, {"AB.C D", "AB"},
      {".DTA", ".DTA"},       {"A B", "A B"},  {"", ""},       {"ABC ", "ABC"},          {"AB.CD.EF", "AB"},
  };
  for (const Case& c : cases) EXPECT_EQ(CutCatalogName(c.typed), c.stored) << c.typed;
}

TEST(ConfigurationScreen, ShowsItsTextsAndWaitsAtAllTheAboveCorrect) {
  ReadSession rs;
  rs.Start();
  auto& s = rs.session();
  EXPECT_TEXT(s, 1, 29, "O R B I N E X - 5 (tm)");
  EXPECT_TEXT(s, 2, 33, "Version 1.14");
  EXPECT_EQ(s.Text(9, 23, 25), "Drive for OX5 programs.. ");
  EXPECT_EQ(s.Text(11, 23, 25), "Drive for data files.... ");
  EXPECT_EQ(s.Text(13, 23, 33), "Name of catalog to use.. OX5-FILE");
  EXPECT_EQ(s.Text(15, 23, 27), "Is this a new catalog?.. No");
  EXPECT_EQ(s.Text(17, 23, 28), "All the above correct?.. Yes");
  EXPECT_EQ(s.Text(19, 1, 27), "Catalogs on the data drive:");
  EXPECT_EQ(s.Text(19, 30, 9), "OX5-FILE ");

  const Options defaults;
  EXPECT_EQ(s.Attr(1, 37), defaults.highlight_attr());  // "N E X"
  EXPECT_EQ(s.Attr(1, 29), defaults.normal_attr());
  EXPECT_EQ(s.Attr(13, 48), defaults.highlight_attr());  // the value after each prompt
  EXPECT_EQ(s.Attr(13, 47), defaults.normal_attr());
  EXPECT_EQ(s.Attr(19, 1), defaults.highlight_attr());
  EXPECT_EQ(s.cursor_row(), 17);
  EXPECT_EQ(s.cursor_col(), 48);
}

TEST(ConfigurationScreen, UpWalksBackThroughTheFieldsAndNGoesToTheProgramDrive) {
  ReadSession rs;
  rs.Start();
  auto& s = rs.session();
  const int expected_rows[] = {15, 13, 11, 9};  // new catalog?, name, data drive, program drive
  for (int row : expected_rows) {
    s.Extended(key::kUp);
    s.RunToInput();
    EXPECT_EQ(s.cursor_row(), row);
    EXPECT_EQ(s.cursor_col(), 48);
  }
  // Program drive, data drive and name answered as they stand; "N" to new catalog; then
  // "N" to Correct? leads back to the program drive.
  s.Type("\r\r\rN");
  EXPECT_EQ(s.cursor_row(), 17);
  s.Type("N");
  EXPECT_EQ(s.Text(17, 48, 3), "No ");
  EXPECT_EQ(s.cursor_row(), 9);
  EXPECT_FALSE(s.finished());
}

TEST(ConfigurationScreen, EscEndsTheProgramFromCorrectProgramDriveAndDataDrive) {
  struct Case {
    std::string keys;
    const char* where;
  } cases[] = {{"\x1b", "Correct?"}, {"N\x1b", "program drive"}, {"N\r\x1b", "data drive"}};
  for (const Case& c : cases) {
    ReadSession rs;
    rs.Start();
    rs->Type(c.keys);
    EXPECT_TRUE(rs->finished()) << c.where;
    EXPECT_EQ(rs->exit_status(), 0) << c.where;
  }
}

TEST(ConfigurationScreen, EscInTheNameFieldKeepsTheNameAndGoesToNewCatalog) {
  ReadSession rs;
  rs.Start();
  rs->Type("N\r\rXYZ\x1b");
  EXPECT_EQ(rs->cursor_row(), 15);
  rs->Type("NY");  // not new; correct: OX5-FILE is still the catalog
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  EXPECT_NE(rs->Row(25).find("Catalog: C:OX5-FILE"), std::string::npos);
}

TEST(ConfigurationScreen, ATypedNameIsCutAndANewCatalogIsCreatedAndSaved) {
  ReadSession rs;
  rs.Start();
  // Correct? N, program drive and data drive as they are, the name, new catalog Y, confirm Y.
  rs->Type("N\r\rMYCAT.DTA\rY");
  EXPECT_TEXT(rs.session(), 16, 12, "Confirm: Create new catalog with the name MYCAT? (Y/N) ");
  rs->Type("Y");
  EXPECT_EQ(rs->Text(16, 12, 67), std::string(67, ' '));
  EXPECT_EQ(rs->cursor_row(), 17);
  rs->Type("Y");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  EXPECT_NE(rs->Row(25).find("Catalog: C:MYCAT"), std::string::npos);

  const std::string header = FileText(rs.HostDir('C') / "MYCAT.DTA");
  ASSERT_EQ(header.size(), 32u);
  EXPECT_EQ(header[0], 'H');
  EXPECT_EQ(header[1], 1);
  EXPECT_FALSE(std::filesystem::exists(rs.HostDir('C') / "MYCAT.DT2"));
  const std::string options = FileText(rs.HostDir('C') / "OX5-PGM.DTA");
  EXPECT_NE(options.find("\r\n\"MYCAT\"\r\n\"-DIRLIST\"\r\n"), std::string::npos);
}

TEST(ConfigurationScreen, CreatingOverAnExistingCatalogStartsItAgain) {
  ReadSession rs;
  rs.AddDisk("*GAMES", {{"", 0, {"*A.COM", "B.COM"}}});  // with descriptions
  ASSERT_GT(std::filesystem::file_size(rs.CatalogFile()), 32u);
  const auto descriptions = rs.HostDir('C') / "OX5-FILE.DT2";
  ASSERT_TRUE(std::filesystem::exists(descriptions));
  rs.Start();
  rs->Extended(key::kUp);
  rs->Type("YYY");  // new catalog, confirmed, all correct
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  rs->Type("Q");
  ASSERT_TRUE(rs->finished());
  const std::string header = FileText(rs.CatalogFile());
  ASSERT_GE(header.size(), 32u);
  EXPECT_EQ(header[0], 'H');
  EXPECT_EQ(header[1], 1);   // record_count 1
  EXPECT_EQ(header[3], 0);   // no first disk
  EXPECT_EQ(header[28], 0);  // disk_count 0
  // The old descriptions went with the old entries: the new catalog checks clean.
  EXPECT_FALSE(std::filesystem::exists(descriptions));
  ReadBackChecked(rs.drives());
}

// "*" and "?" in a catalog name would find another catalog and could never be opened: the
// name field asks again with the prompt tone, and a name from the options file is no catalog.
TEST(ConfigurationScreen, ACatalogNameWithAWildcardIsRefused) {
  auto save_options = [](ReadSession& rs, const std::string& name) {
    Dos dos(rs.drives());
    Options options;
    options[opt::kCatalogName] = name;
    SaveOptions(dos, options);
  };
  {
    ReadSession rs;
    MakeCatalog(rs.HostDir('C') / "MYCAT.DTA");
    save_options(rs, "OX5-FILE");
    rs.Start();
    rs->Type("N\r\rMY*\r");
    EXPECT_EQ(rs->cursor_row(), 13) << "the name is asked again";
    rs->Extended(key::kCtrlEnd);
    rs->Type("M?CAT\r");
    EXPECT_EQ(rs->cursor_row(), 13) << "the name is asked again";
    rs->Extended(key::kCtrlEnd);
    rs->Type("MYCAT\rNY");
    EXPECT_NE(rs->Row(25).find("Catalog: C:MYCAT"), std::string::npos) << rs->Screen();
  }
  ReadSession rs;
  MakeCatalog(rs.HostDir('C') / "MYCAT.DTA");
  save_options(rs, "MY*");
  rs.Start();
  rs->Type("Y");
  EXPECT_TEXT(rs.session(), 8, 20, "MY* is not an existing catalog on C:");
  EXPECT_EQ(rs->cursor_row(), 11);
  rs->Type("\r");
  rs->Extended(key::kDown);
  EXPECT_EQ(rs->cursor_row(), 13) << "the name from the options is asked again too";
  rs->Type("\x1b");  // Esc keeps it and goes on to "new catalog?"
  rs->Type("Y");
  EXPECT_EQ(rs->Text(16, 1, 80), std::string(80, ' ')) << "no create question for it";
  EXPECT_EQ(rs->cursor_row(), 15) << "asked again";
  EXPECT_FALSE(std::filesystem::exists(rs.HostDir('C') / "MY*.DTA"));
}

// A name longer than the field, from an options file edited by hand: its value is cut at
// column 80 and the message about it moves left, so that neither runs on into the next row.
TEST(ConfigurationScreen, ALongNameFromTheOptionsFileStaysOnItsRows) {
  ReadSession rs;
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN";  // 40 characters
  {
    Dos dos(rs.drives());
    Options options;
    options[opt::kCatalogName] = name;
    SaveOptions(dos, options);
  }
  rs.Start();
  EXPECT_EQ(rs->Row(13), PadRight(std::string(22, ' ') + "Name of catalog to use.. " + name, 80)) << rs->Screen();
  EXPECT_EQ(rs->Row(14), std::string(80, ' '));
  rs->Type("Y");
  const std::string message = name + " is not an existing catalog on C:";  // no data drive given: C:
  EXPECT_EQ(rs->Row(8), std::string(80 - message.size(), ' ') + message) << rs->Screen();
  EXPECT_EQ(rs->Row(9).substr(0, 22), std::string(22, ' '));
  rs->Type("\r");  // the message goes when the drive field is left
  EXPECT_EQ(rs->Row(8), std::string(80, ' ')) << rs->Screen();
}

// A 20-character name: the create question is shifted left so that it and its answer stay
// on row 16, and answering clears all of it.
TEST(ConfigurationScreen, TheCreateQuestionForALongNameStaysOnItsRow) {
  ReadSession rs({.catalog = false});
  rs.Start();
  rs->Type("N\r\rABCDEFGHIJKLMNOPQRST\rY");
  const std::string question = "Confirm: Create new catalog with the name ABCDEFGHIJKLMNOPQRST? (Y/N) ";
  EXPECT_EQ(rs->Text(16, 81 - static_cast<int>(question.size()) - 1, static_cast<int>(question.size())), question)
      << rs->Screen();
  EXPECT_EQ(rs->cursor_row(), 16);
  EXPECT_TEXT(rs.session(), 17, 23, "All the above correct?..");
  rs->Type("N");
  EXPECT_EQ(rs->Text(16, 1, 80), std::string(80, ' '));
  EXPECT_TEXT(rs.session(), 17, 23, "All the above correct?..");
}

TEST(ConfigurationScreen, NoToTheConfirmationGoesBackToNewCatalog) {
  ReadSession rs({.catalog = false});
  rs.Start();
  rs->Extended(key::kUp);
  rs->Type("YN");
  EXPECT_EQ(rs->cursor_row(), 15);
  EXPECT_FALSE(std::filesystem::exists(rs.CatalogFile()));
}

TEST(ConfigurationScreen, AMissingOrEmptyCatalogNameIsNotAnExistingCatalog) {
  struct Case {
    std::string keys;  // from Correct?
    std::string message;
  } cases[] = {
      // No catalog file on the data drive.
      // The options give no data drive: the message names the current one.
      {"Y", "OX5-FILE is not an existing catalog on C:"},
      // The name erased (Ctrl+End at the start of the field).
      {"N\r\r", " is not an existing catalog on C:"},
      // A data drive that is not mapped: nothing listed, nothing found.
      {"N\rQ", "OX5-FILE is not an existing catalog on Q:"},
  };
  for (const Case& c : cases) {
    ReadSession rs({.catalog = false});
    rs.Start();
    rs->Type(c.keys);
    if (c.keys == "N\r\r") rs->Extended(key::kCtrlEnd);
    if (c.keys != "Y") rs->Type("\rNY");
    EXPECT_EQ(rs->Text(8, 20, static_cast<int>(c.message.size())), c.message) << c.keys;
    EXPECT_EQ(rs->Attr(8, 21), Options().reverse_attr());
    EXPECT_EQ(rs->cursor_row(), 11) << "the data drive field is next";
    // Answering the data drive clears the message.
    rs->Type("\r");
    EXPECT_EQ(rs->Text(8, 20, 59), std::string(59, ' '));
  }
}

// A copy killed after it had taken the old .DTA away and before it renamed the new one into
// place: the configuration screen finishes putting it in place, and the catalog opens.
TEST(ConfigurationScreen, ACatalogLeftCompleteUnderItsTemporaryNamesIsPutInPlace) {
  ReadSession rs;
  const std::filesystem::path dta = rs.CatalogFile();
  const std::filesystem::path dt2 = std::filesystem::path(dta).replace_extension(".DT2");
  const std::string bytes = FileText(dta);
  std::filesystem::rename(dta, std::filesystem::path(dta).replace_extension(".$TA"));
  if (std::filesystem::exists(dt2)) std::filesystem::rename(dt2, std::filesystem::path(dta).replace_extension(".$T2"));
  rs.Start();
  rs->Type("Y");
  EXPECT_NE(rs->Row(25).find("Catalog: C:OX5-FILE"), std::string::npos) << rs->Screen();
  EXPECT_EQ(FileText(dta), bytes);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dta).replace_extension(".$TA")));
}

TEST(ConfigurationScreen, ADataDriveChangeListsThatDrivesCatalogsAndIsSaved) {
  ReadSession rs({.drives = "CD"});
  MakeCatalog(rs.HostDir('D') / "ALPHA.DTA");
  MakeCatalog(rs.HostDir('D') / "BETA.DTA");
  rs.Start();
  rs->Type("N\rD");
  std::set<std::string> listed = {rs->Text(19, 30, 5), rs->Text(19, 43, 5)};
  EXPECT_EQ(listed, (std::set<std::string>{"ALPHA", "BETA "}));
  rs->Type("ALPHA\rNY");
  EXPECT_NE(rs->Row(25).find("Catalog: D:ALPHA"), std::string::npos);
  const std::string options = FileText(rs.HostDir('C') / "OX5-PGM.DTA");
  EXPECT_NE(options.find("\r\n\"D:\"\r\n"), std::string::npos);  // line 13
  EXPECT_NE(options.find("\r\n\"ALPHA\"\r\n"), std::string::npos);
}

// Creating comes before the error trap: a catalog that cannot be written is reported and the
// program ends, with nothing left behind.
TEST(ConfigurationScreen, ACatalogThatCannotBeCreatedIsReportedAndEndsTheProgram) {
  ReadSession rs({.catalog = false});
  using std::filesystem::perms;
  std::filesystem::permissions(rs.HostDir('C'), perms::owner_read | perms::owner_exec);
  rs.Start();
  rs->Extended(key::kUp);
  rs->Type("YY");  // new catalog, confirmed
  std::filesystem::permissions(rs.HostDir('C'), perms::owner_all);
  EXPECT_EQ(rs->Text(12, 5, 6), "Error ") << rs->Screen();
  EXPECT_NE(rs->Row(12).find("70"), std::string::npos) << rs->Screen();
  rs->Type("\r");
  ASSERT_TRUE(rs->finished());
  EXPECT_EQ(rs->exit_status(), 1);
  EXPECT_FALSE(std::filesystem::exists(rs.CatalogFile()));
}

TEST(CatalogList, PrintsNamesInZonesAndSkipsTheOptionsFile) {
  ReadSession rs;
  for (const char* name : {"CAT1", "CAT2", "CAT3", "CAT4", "CAT5"}) {
    MakeCatalog(rs.HostDir('C') / (std::string(name) + ".DTA"));
  }
  rs.Start();
  std::set<std::string> listed;
  for (int col : {30, 43, 57, 71}) listed.insert(rs->Text(19, col, 8));
  for (int col : {1, 15}) listed.insert(rs->Text(20, col, 8));  // wrapped to the next row
  EXPECT_EQ(listed, (std::set<std::string>{"CAT1    ", "CAT2    ", "CAT3    ", "CAT4    ", "CAT5    ", "OX5-FILE"}));
  for (int row = 19; row <= 25; ++row) EXPECT_EQ(rs->Row(row).find("OX5-PGM"), std::string::npos);
}

TEST(CatalogList, IsEmptyWhenTheDataDriveHoldsNoCatalog) {
  ReadSession rs({.catalog = false});
  rs.Start();
  EXPECT_EQ(rs->Text(19, 28, 53), std::string(53, ' '));
  for (int row = 20; row <= 25; ++row) EXPECT_EQ(rs->Row(row), std::string(80, ' '));
}

TEST(OptionsDriveQuestion, XCreatesTheOptionsFileWithTheDefaults) {
  ReadSession rs({.options_file = false});
  rs.Start();
  EXPECT_EQ(rs->Text(12, 5, 57), "Enter drive containing OX5-PGM.DTA (X if not available): ");
  rs->Type("\r");  // Enter alone searches again and asks again
  EXPECT_EQ(rs->Text(12, 5, 22), "Enter drive containing");
  rs->Type("X");
  EXPECT_EQ(rs->Text(17, 23, 28), "All the above correct?.. Yes");
  const std::string options = FileText(rs.HostDir('C') / "OX5-PGM.DTA");
  int lines = 0;
  for (std::size_t at = 0; (at = options.find("\"\r\n", at)) != std::string::npos; at += 3) ++lines;
  EXPECT_EQ(lines, 61);
  EXPECT_EQ(options.substr(0, 12), "\"OX5-READ\"\r\n");
}

TEST(OptionsDriveQuestion, EscEndsTheProgramWithoutAFile) {
  ReadSession rs({.options_file = false});
  rs.Start();
  EXPECT_EQ(rs->Text(16, 5, 21), "Esc ends the program.");
  rs->Type("Q");  // a drive that is not there: asked again, the way out still shown
  EXPECT_EQ(rs->Text(16, 5, 21), "Esc ends the program.");
  rs->Type("\x1b");
  ASSERT_TRUE(rs->finished());
  EXPECT_EQ(rs->exit_status(), 0);
  EXPECT_FALSE(std::filesystem::exists(rs.HostDir('C') / "OX5-PGM.DTA"));
}

TEST(OptionsDriveQuestion, XOnADriveThatCannotTakeTheFileReportsTheErrorAndEnds) {
  ReadSession rs({.options_file = false});
  rs.Start();
  rs->Type("Q");  // no such drive: searched, not found, asked again
  EXPECT_EQ(rs->Text(12, 5, 22), "Enter drive containing");
  rs->Type("X");
  EXPECT_EQ(rs->Text(12, 5, 6), "Error ") << rs->Screen();
  EXPECT_EQ(rs->Text(13, 17, 46), "(See the file ERR.MSG for error message list.)");
  rs->Type("\r");
  ASSERT_TRUE(rs->finished());
  EXPECT_EQ(rs->exit_status(), 1);
  // The terminal keeps the message after the screen is gone.
  EXPECT_TRUE(rs->pc().exit_message().starts_with("Error 68: Device unavailable")) << rs->pc().exit_message();
}

TEST(OptionsDriveQuestion, ADriveLetterIsSearchedForTheOptionsFile) {
  ReadSession rs({.drives = "CD", .options_file = false});
  {
    Options on_d;
    on_d[opt::kCatalogName] = "ONDRIVED";
    on_d[opt::kProgramDrive] = "D:";
    on_d[opt::kDataDrive] = "D:";
    std::ofstream out(rs.HostDir('D') / "OX5-PGM.DTA", std::ios::binary);
    for (int line = 1; line <= kOptionCount; ++line) out << '"' << on_d[line] << "\"\r\n";
  }
  rs.Start();
  rs->Type("D");
  EXPECT_EQ(rs->Text(13, 48, 8), "ONDRIVED");  // read from D:
  EXPECT_EQ(rs->Text(9, 48, 2), "D:");
}

}  // namespace
}  // namespace ox5
