// The program around the reports: the options file search, the main menu, starting the
// sibling programs, the range and catalog questions, the settings screen, the printer check.
#include <gtest/gtest.h>

#include "tests/sort/sort_fixture.h"
#include "tests/sort/sort_session.h"

namespace ox5 {
namespace {

using namespace fixture;

TEST(SortStart, TheMainMenuShowsEveryChoice) {
  SortSession s(ThreeDisks());
  EXPECT_EQ(s->Text(3, 31, 17), "O R B I N E X - 5");
  EXPECT_EQ(s->Attr(3, 31), 15);
  EXPECT_EQ(s->Text(7, 21, 36), "1  Print Catalog sorted by file name");
  EXPECT_EQ(s->Text(13, 21, 23), "7  Compare two Catalogs");
  EXPECT_EQ(s->Text(17, 21, 25), "Q  Quit and return to DOS");
  EXPECT_EQ(s->Text(19, 21, 9), "#  Select");
  EXPECT_EQ(s->Text(22, 16, 48), "Press any key during printing to pause or abort.");
  s.Answer({"x"});  // asked again
  EXPECT_EQ(s->Text(19, 21, 9), "#  Select");
  EXPECT_FALSE(s->finished());
  // The menu shows a capital Q, yet the lower-case letter is accepted as well.
  s.Answer({"q"});
  EXPECT_TRUE(s->finished());
  EXPECT_EQ(s->exit_status(), 0);
}

TEST(SortStart, WithoutAnOptionsFileAnywhereTheDriveIsAsked) {
  // This session only lays out the files. It is ended before the options file moves, and a second
  // session then starts the program afresh on the same folders.
  SortSession s(ThreeDisks());
  s.End();
  // Drive W is mapped but not searched unasked, so the program has to put the question although
  // the file exists.
  std::filesystem::rename(s.tree().Path("c/OX5-PGM.DTA"), s.tree().Path("w/OX5-PGM.DTA"));
  DriveMap drives = s.tree().Drives({{'A', "a"}, {'C', "c"}, {'W', "w"}});
  HeadlessSession h(drives, [](Pc& pc) { return SortProgram(pc).Run(); });
  h.RunToInput();
  EXPECT_EQ(h.Text(12, 17, 41), "I give up. What drive is OX5-PGM.DTA on? ");
  EXPECT_EQ(h.Text(16, 17, 21), "Esc ends the program.");
  h.Type("A");  // not there either: asked again, saying so
  EXPECT_EQ(h.Text(12, 17, 41), "I give up. What drive is OX5-PGM.DTA on? ");
  EXPECT_EQ(h.Text(14, 17, 27), "No OX5-PGM.DTA on drive A:.");
  h.Type("W");
  EXPECT_EQ(h.Text(7, 21, 36), "1  Print Catalog sorted by file name");

  // With the file gone from every drive the question comes up again, and Esc there is an ordinary
  // end with status 0.
  std::filesystem::remove(s.tree().Path("w/OX5-PGM.DTA"));
  HeadlessSession nowhere(drives, [](Pc& pc) { return SortProgram(pc).Run(); });
  nowhere.RunToInput();
  nowhere.Type("\x1b");  // Esc leaves
  EXPECT_TRUE(nowhere.finished()) << nowhere.Screen();
  EXPECT_EQ(nowhere.exit_status(), 0);
}

TEST(SortStart, AnOptionsFileOnDriveAIsFoundWithoutAsking) {
  SortSession s(ThreeDisks());
  s.End();
  // Here the file lies on A and nowhere else, so reaching the menu at the first input shows that A
  // was searched without a question.
  std::filesystem::rename(s.tree().Path("c/OX5-PGM.DTA"), s.tree().Path("a/OX5-PGM.DTA"));
  DriveMap drives = s.tree().Drives({{'A', "a"}, {'C', "c"}});
  HeadlessSession h(drives, [](Pc& pc) { return SortProgram(pc).Run(); });
  h.RunToInput();
  EXPECT_EQ(h.Text(7, 21, 36), "1  Print Catalog sorted by file name");
}

TEST(SortStart, EightStartsTheReadProgramAndAsksForItsDriveWhenItIsMissing) {
  SortSession s(ThreeDisks(), {{opt::kReadProgram, "NOWHERE"}});
  s.Answer({"8"});
  EXPECT_EQ(s->Text(12, 27, 24), "What drive is NOWHERE on");
  // The file appears only after the question has been shown, so the answer A must lead to a new
  // look at the drive. An empty file will do, because the test checks only which path was started;
  // the .EXE is added to the name from the option.
  s.tree().File("a/NOWHERE.EXE", "");
  s.Answer({"A"});
  ASSERT_TRUE(s->started_program().has_value());
  EXPECT_EQ(*s->started_program(), s.tree().Path("a/NOWHERE.EXE").string());
}

TEST(SortStart, EscAtTheSiblingsDriveQuestionReturnsToTheMenu) {
  SortSession s(ThreeDisks(), {{opt::kCatProgram, "NOCAT"}});
  s.Answer({"9", "\x1b"});
  EXPECT_EQ(s->Text(7, 21, 36), "1  Print Catalog sorted by file name");
}

TEST(RangeScreen, TheDateChoiceShowsItsFormAndUpAsksStartAgain) {
  SortSession s(ThreeDisks(), {{opt::kFieldsToPrint, "15"}});
  s.Answer({"5"});
  EXPECT_EQ(s->Text(4, 63, 6), "yymmdd");
  EXPECT_EQ(s->Text(5, 7, 54), "Enter all or first part of sorted field to START with:");
  EXPECT_EQ(s->Text(21, 7, 55), "                                     ==              ==");
  s.Answer({"99\r"});
  // Up in the END field goes back to START on row 5, so the bound just entered can be typed again.
  s->Extended(key::kUp);
  s->RunToInput();
  EXPECT_EQ(s->cursor_row(), 5);
  // 05 means 2005. Had 99 stayed as START, README of 12-31-99 would be listed too and the count
  // would be more than two. The first empty Enter leaves END open; the other two accept the
  // catalog's name and drive.
  s.Answer({"05\r", "\r", "\r", "\r"});
  EXPECT_EQ(fixture::RecordLines(s.ReportToFile('1')).size(), 2u);  // GAME and AUTOEXEC
}

TEST(CatalogQuestions, ANameWithoutExtensionGetsDtaAndAMissingCatalogIsAskedAgain) {
  SortSession s(ThreeDisks(), {{opt::kFieldsToPrint, "1"}});
  // The two Enters leave START and END empty, which takes in every file and leads on to the
  // catalog's name, already filled in.
  s.Answer({"1", "\r", "\r"});
  EXPECT_EQ(s->Text(11, 17, 31), "Name of data file: OX5-FILE.DTA");
  s->Extended(key::kCtrlEnd);  // blanks the name from the cursor on
  s.Answer({"MISSING\r"});
  EXPECT_EQ(s->Text(13, 25, 29), "Which drive has MISSING.DTA? ");
  // Enter takes the drive as offered. The catalog is looked for only then, and a failure goes back
  // to the name, not to the drive.
  s.Answer({"\r"});
  EXPECT_EQ(s->Text(11, 17, 19), "Name of data file: ");  // no such catalog: asked again
}

TEST(SettingsScreen, ShowsTheSettingsWithTheirHintsAndEditsThemRowByRow) {
  // The values are chosen so that the hints can be worked out by hand: 11 inches at 6 lines per
  // inch are 66 lines, and 6 of top margin plus 60 printed leave 0 at the bottom. At 12 characters
  // per inch, 8.5 inches hold 102 and 14.5 hold 174.
  SortSession s(ThreeDisks(), {{opt::kFieldsToPrint, "123"},
                               {opt::kLeftMargin, "1"},
                               {opt::kTopMargin, "1"},
                               {opt::kLinesPerPage, "60"},
                               {opt::kLinesPerInch, "6"},
                               {opt::kCharsPerInch, "12"},
                               {opt::kPauseDefault, "N"}});
  s.SortBy('1');
  s.Answer({"\r", "3", "1", "W", "OUT.TXT\r"});
  EXPECT_EQ(s->Text(3, 5, 30), "Printer code for 17 cpi ..... ");
  EXPECT_EQ(s->Text(16, 5, 33), "Fields to print (see below).. 123");
  EXPECT_EQ(s->Text(13, 39, 40), "(bottom margin on 11\" paper = 0  lines) ");
  EXPECT_EQ(s->Text(14, 45, 29), "( 8.5\" = 102    14.5\" = 174 )");
  // 12 characters of margin + 12 + 1 + 11 + 1 + 12.
  EXPECT_EQ(s->Text(16, 48, 19), "(Total char.:  49 )");
  EXPECT_EQ(s->Text(17, 5, 64), "1=file name 2=disk name 3=path 4=size 5=date 6=category 7=descr.");
  EXPECT_EQ(s->Text(19, 10, 54), "Press \x11\xC4\xC4\xD9 to accept defaults or up cursor to change. ");
  // Up at the accept prompt enters the settings at the last row, 16, and not at the top.
  s->Extended(key::kUp);
  s->RunToInput();
  EXPECT_EQ(s->cursor_row(), 16);
  // The total follows the new list at once: 12 characters of margin and 12 of file name make 24.
  s.Answer({"1\r"});  // fields: file name only; leaving the last row: the accept prompt
  EXPECT_EQ(s->Text(16, 48, 19), "(Total char.:  24 )");
  EXPECT_EQ(s->cursor_row(), 19);
  s.Answer({"8"});        // "8" edits as Up does
  s->Extended(key::kUp);  // from 16 to 15
  s->RunToInput();
  s->Extended(key::kUp);  // to 14
  s->RunToInput();
  EXPECT_EQ(s->cursor_row(), 14);
  // The margin is set in inches, so the pitch changes it too: one inch is now 10 characters, and
  // 10 + 12 gives 22. The paper widths become 8.5 x 10 = 85 and 14.5 x 10 = 145.
  s.Answer({"10\r"});  // CPI 10; the paper widths follow
  EXPECT_EQ(s->Text(14, 45, 28), "( 8.5\" = 85    14.5\" = 145 )");
  EXPECT_EQ(s->Text(16, 48, 19), "(Total char.:  22 )");
  s.Answer({"\r", "\r"});  // rows 15 and 16 as they are
  // The Enters before this one only left rows 15 and 16; this one answers the accept prompt and
  // lets the report be written.
  s.Answer({"\r"});
  const std::string report = s.tree().Read("w/OUT.TXT");
  // One inch of top margin at 6 lines per inch, then the ten blanks of one inch at 10 cpi.
  EXPECT_EQ(report.substr(0, 6 * 2 + 18), "\r\n\r\n\r\n\r\n\r\n\r\n          OX5-FILE") << report;
}

TEST(OutputFile, AFileThatCannotBeCreatedSoundsTheErrorToneAndAsksAgain) {
  SortSession s(ThreeDisks(), {{opt::kFieldsToPrint, "1"}, {opt::kToneFrequency, "100"}, {opt::kToneDuration, "1"}});
  s.SortBy('1');
  s.Answer({"\r", "3", "1", "Q"});  // no drive Q:
  // Counting the tones beforehand makes this index the first one sounded after the file name is
  // entered, whatever was sounded earlier.
  const std::size_t tones = s->tones().size();
  s.Answer({"OUT.TXT\r"});
  // This must be an ASSERT: the next line reads that element, which does not exist if no tone was
  // added.
  ASSERT_GT(s->tones().size(), tones);
  EXPECT_EQ(s->tones()[tones], (ToneRecord{500, 5}));  // five times the tone
  EXPECT_EQ(s->Text(12, 12, 29), "Enter name for output file:  ");
  s->Extended(key::kUp);  // a special key: the drive again
  s->RunToInput();
  EXPECT_EQ(s->Text(12, 28, 23), "Drive to send data to: ");
}

TEST(StartDevice, APrinterThatIsNotThereAsksToPrepareItAndEscStartsOver) {
  // Declared before the session so that it is destroyed after it, and the folder outlasts the
  // program that prints into it. The path below names folders that were never made, so the printer
  // cannot be opened.
  FixtureTree printer_dir;
  SortSession s(ThreeDisks(), {{opt::kFieldsToPrint, "1"}}, printer_dir.Path("no/such/folder/lpt1").string());
  s.SortBy('1');
  s.Answer({"\r", "1", "1", "\r"});
  EXPECT_EQ(s->Text(12, 24, 31), "Prepare printer and press Enter");
  // Any key but Esc tries the printer again, so the same prompt means a second failure and not a
  // key that was ignored.
  s.Answer({"x"});  // tried again, still not there
  EXPECT_EQ(s->Text(12, 24, 31), "Prepare printer and press Enter");
  s.Answer({"\x1b"});
  EXPECT_EQ(s->Text(7, 21, 36), "1  Print Catalog sorted by file name");
}

}  // namespace
}  // namespace ox5

namespace ox5 {
namespace {

TEST(CatalogQuestions, ADataDriveOptionWithoutItsColonStillNamesTheDrive) {
  SortSession s(fixture::ThreeDisks(), {{opt::kFieldsToPrint, "1"}, {opt::kDataDrive, "c"}});
  // The last Enter accepts the catalog's name, which leaves the drive question open with its
  // default showing.
  s.Answer({"1", "\r", "\r", "\r"});
  EXPECT_EQ(s->Text(13, 25, 31), "Which drive has OX5-FILE.DTA? C");
  // Accepting the offered letter must open the catalog: all seven files of the fixture are listed,
  // so the option works as a drive and is not merely displayed as one.
  s.Answer({"\r"});
  EXPECT_EQ(fixture::RecordLines(s.ReportToFile('1')).size(), 7u);
}

}  // namespace
}  // namespace ox5
