// Report pages compared byte for byte: titles, column headers, margins, printer codes, group
// breaks in each mode, page ends; the screen report cut at 79 characters; LPT1.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog/long_names.h"
#include "tests/sort/sort_fixture.h"
#include "tests/sort/sort_session.h"

namespace ox5 {
namespace {

using namespace fixture;

const std::string kTitle = "OX5-FILE CATALOG >> Sorted by CATEGORY on 06-15-1990              page";
const std::string kInit = "\x1b@";
const std::string kPica = "\x12";     // option 9, 10 characters per inch
const std::string kMargin = "     ";  // half an inch at 10 cpi

std::string L(const std::string& text) { return text + "\r\n"; }

std::string Header(int page) {
  return L(kMargin + kTitle + " " + std::to_string(page) + " ") + L("") + L(kMargin + "File name    Category  ") +
         L(kMargin + "------------ ----------");
}

// The category order of ThreeDisks, fields "16".
const std::string kLines[] = {"README  .TXT           ", "GAME    .EXE Games     ", "LETTER  .DOC RAM disk  ",
                              "ZIP     .    ROM       ", "README  .TXT Ram       ", "COMMAND .COM Ramdisk   ",
                              "AUTOEXEC.BAT ram       "};
std::string Rec(int k) { return L(kMargin + kLines[k]); }

SortSession::OptionLines PageOptions(std::string lines_per_page = "0") {
  return {{opt::kFieldsToPrint, "16"},
          {opt::kLeftMargin, ".5"},
          {opt::kCharsPerInch, "10"},
          {opt::kLinesPerInch, "6"},
          {opt::kTopMargin, "0"},
          {opt::kLinesPerPage, lines_per_page},
          {opt::kPrinterInit, "CHR$(27)\"@\""},
          {opt::kPrinter10Cpi, "CHR$(18)"}};
}

TEST(ReportFile, GroupModeOnePrintsEveryLineInARow) {
  SortSession s(ThreeDisks(), PageOptions());
  s.SortBy('4');
  std::string expected = kInit + kPica + Header(1);
  for (int k = 0; k < 7; ++k) expected += Rec(k);
  expected += "\f" + kInit;
  EXPECT_EQ(s.ReportToFile('1'), expected);
  EXPECT_EQ(s->Text(24, 38, 4), "DONE");
}

TEST(ReportFile, GroupModeTwoSkipsTwoLinesUnlessThePageIsNearlyFullOrJustBegun) {
  SortSession s(ThreeDisks(), PageOptions("9"));
  s.SortBy('4');
  const std::string gap = L("") + L("");
  // Nine lines a page: the header's four, then records; a change with the page's line
  // count at 7 or more, or on a page's first record, adds nothing.
  const std::string expected = kInit + kPica + Header(1) + Rec(0) + gap + Rec(1) + Rec(2) + "\f" + Header(2) + Rec(3) +
                               gap + Rec(4) + Rec(5) + "\f" + Header(3) + Rec(6) + "\f" + kInit;
  EXPECT_EQ(s.ReportToFile('2'), expected);
}

TEST(ReportFile, GroupModeThreeStartsEveryGroupOnANewPage) {
  SortSession s(ThreeDisks(), PageOptions());
  s.SortBy('4');
  std::string expected = kInit + kPica;
  for (int k = 0; k < 7; ++k) expected += (k > 0 ? "\f" : "") + Header(k + 1) + Rec(k);
  expected += "\f" + kInit;
  EXPECT_EQ(s.ReportToFile('3'), expected);
}

TEST(ReportFile, TheSizeSortMakesNoGroupBreaks) {
  SortSession s(ThreeDisks(), {{opt::kFieldsToPrint, "14"}});
  s.SortBy('6');
  const std::string report = s.ReportToFile('3');
  EXPECT_EQ(report.find('\f'), report.size() - 1) << report;
  EXPECT_NE(report.find(L("LETTER  .DOC 12345678")), std::string::npos) << report;
  EXPECT_NE(report.find(L("GAME    .EXE  9999999")), std::string::npos) << report;
  EXPECT_NE(report.find(L("README  .TXT        0")), std::string::npos) << report;
}

// A list that names no column ("" or "09") would print a page of blank lines: accepting it
// says so and goes to the field list; the fields typed there print.
TEST(ReportFile, AFieldListWithoutColumnsIsAskedForBeforePrinting) {
  for (const std::string fields : {"", "09"}) {
    SortSession s(ThreeDisks(), {{opt::kFieldsToPrint, fields}});
    s.SortBy('1');
    s.Answer({"\r", "3", "1", "W", "OUT.TXT\r"});
    if (fields.empty()) {
      EXPECT_EQ(s->Text(16, 48, 20), std::string(20, ' '));  // no total-characters hint
    }
    s.Answer({"\r"});
    EXPECT_EQ(s->Text(21, 5, 30), "There are no fields to print: ") << s->Screen();
    EXPECT_NE(s->Row(22).find("OX5-READ's options (item 9, PgDn, \"Fields to print\")"), std::string::npos);
    EXPECT_EQ(s->cursor_row(), 16);
    EXPECT_EQ(s.tree().Read("w/OUT.TXT"), "");  // nothing printed yet
    s.Answer({std::string(fields.size(), '\b') + "12\r", "\r"});
    const std::string report = s.tree().Read("w/OUT.TXT");
    EXPECT_NE(report.find(L("File name    Disk name  ")), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nCOMMAND .COM "), std::string::npos) << report;
  }
}

// The screen has no settings screen: the notice names where the list is set, and a key
// goes back to the output menu.
TEST(ReportScreen, AnEmptyFieldListShowsWhereToSetIt) {
  SortSession s(ThreeDisks(), {});
  s.SortBy('1');
  s.Answer({"\r", "2", "1"});
  EXPECT_NE(s->Row(10).find("There are no fields to print"), std::string::npos) << s->Screen();
  EXPECT_NE(s->Row(12).find("OX5-READ: item 9, PgDn, \"Fields to print\""), std::string::npos) << s->Screen();
  s.Answer({"\r"});
  EXPECT_EQ(s->Text(11, 34, 12), "2  To screen") << s->Screen();
}

// A drive marked "text": the report file is UTF-8 with LF line ends and no printer codes;
// every other drive keeps the designed bytes.
TEST(ReportFile, OnADriveMarkedTextIsUtf8WithLineFeeds) {
  CatalogBuilder c;
  c.AddFile(c.AddPath(c.AddDisk("USB"), "", 0), "M\x81LLER", "TXT", 7);
  const SortSession::OptionLines options = {{opt::kFieldsToPrint, "12"}, {opt::kPrinterInit, "CHR$(27)\"@\""}};
  SortSession text(c, options, {}, [](FixtureTree&, DriveMap& drives) { drives.text_reports['W' - 'A'] = true; });
  text.SortBy('1');
  EXPECT_EQ(text.ReportToFile('1'),
            "OX5-FILE CATALOG >> Sorted by FILE NAME on 06-15-1990              page 1 \n\n"
            "File name    Disk name  \n------------ -----------\nM\xC3\xBCLLER  .TXT USB        \n\f");
  SortSession designed(c, options);
  designed.SortBy('1');
  const std::string bytes = designed.ReportToFile('1');
  EXPECT_EQ(bytes.rfind("\x1b@OX5-FILE CATALOG", 0), 0u) << bytes;
  EXPECT_NE(bytes.find("\r\nM\x81LLER  .TXT USB        \r\n"), std::string::npos) << bytes;
}

TEST(ReportFile, ANarrowDescriptionCutsItsTitle) {
  SortSession s(ThreeDisks(20), {{opt::kFieldsToPrint, "17"}});
  s.SortBy('1');
  const std::string report = s.ReportToFile('1');
  EXPECT_NE(report.find(L("File name    Descr")), std::string::npos) << report;
  EXPECT_NE(report.find(L("------------ -----")), std::string::npos) << report;
  EXPECT_NE(report.find(L("COMMAND .COM The s")), std::string::npos) << report;
}

TEST(ReportFile, CpiFifteenSendsNoPitchCode) {
  SortSession s(ThreeDisks(), {{opt::kFieldsToPrint, "1"},
                               {opt::kCharsPerInch, "15"},
                               {opt::kPrinter10Cpi, "\"10\""},
                               {opt::kPrinter12Cpi, "\"12\""},
                               {opt::kPrinter17Cpi, "\"17\""},
                               {opt::kLinesPerInch, "8"},
                               {opt::kPrinter8Lpi, "\"8L\""}});
  s.SortBy('1');
  const std::string report = s.ReportToFile('1');
  EXPECT_EQ(report.substr(0, 10), "8LOX5-FILE") << report;
}

// Field 8, the long name, is the last column wherever the list names it: the host name in the
// code page ('?' for what it lacks), itself on a drive marked "text", the 8.3 name where a file
// has none.
TEST(ReportFile, TheLongNameIsTheLastColumnInTheCodePageOrAsItIsInText) {
  CatalogBuilder c;
  const int disk = c.AddDisk("STICK");
  const int root = c.AddPath(disk, "", 0);
  LongNames names;
  names.Set(c.AddFile(root, "LET~TRE1", "DOC"), {kind::kFile, "LET~TRE1DOC", root, "Lettre à Zoë.doc"});
  c.AddFile(root, "PLAIN", "TXT");
  names.Set(c.AddFile(root, "IMG~ABCD", "JPG"), {kind::kFile, "IMG~ABCDJPG", root, "写真 – 1.jpg"});
  const SortSession::OptionLines options = {
      {opt::kFieldsToPrint, "812"}, {opt::kLeftMargin, "0"}, {opt::kCharsPerInch, "10"}};
  const std::string title = "OX5-FILE CATALOG >> Sorted by FILE NAME on 06-15-1990              page 1 ";
  const std::string header = "File name    Disk name   Long name   ";
  const std::string underline = "------------ ----------- ------------";

  SortSession s(c, options);
  s.tree().File("c/OX5-FILE.DTL", FormatLongNames(names));
  s.SortBy('1');
  s.Answer({"\r", "3", "1", "W", "OUT.TXT\r"});
  EXPECT_EQ(s->Text(18, 5, 60), "8=long name (the 8.3 name where there is none), printed last");
  EXPECT_EQ(s->Text(16, 48, 19), "(Total char.:  37 )");
  s.Answer({"\r"});
  EXPECT_EQ(s.tree().Read("w/OUT.TXT"),
            L(title) + L("") + L(header) + L(underline) + L("IMG~ABCD.JPG STICK       ?? ? 1.jpg") +
                L("LET~TRE1.DOC STICK       Lettre \x85 Zo\x89.doc") + L("PLAIN   .TXT STICK       PLAIN.TXT") + "\f");

  // The long name alone is a report too.
  SortSession text(c, {{opt::kFieldsToPrint, "8"}}, {},
                   [](FixtureTree&, DriveMap& drives) { drives.text_reports['W' - 'A'] = true; });
  text.tree().File("c/OX5-FILE.DTL", FormatLongNames(names));
  text.SortBy('1');
  EXPECT_EQ(text.ReportToFile('1'),
            title + "\n\nLong name   \n------------\n写真 – 1.jpg\nLettre à Zoë.doc\nPLAIN.TXT\n\f");
}

TEST(ReportScreen, LinesAreCutAt79AndTheReportIsPaged) {
  CatalogBuilder c = ThreeDisks();
  for (int k = 0; k < 30; ++k) c.AddFile(2, "FILE" + std::to_string(k), "DAT", k);
  SortSession s(c, {{opt::kFieldsToPrint, "1234567"}});
  s.SortBy('6');
  s.Answer({"\r", "2", "1"});
  EXPECT_EQ(s->Text(1, 1, 74), "OX5-FILE CATALOG >> Sorted by FILE SIZE on 06-15-1990              page 1 ");
  EXPECT_EQ(s->Text(3, 1, 13), "File name    ");
  EXPECT_EQ(s->Text(3, 66, 15), "  Description  ");
  // The underline runs on to column 116 in a file; the screen stops at 79.
  EXPECT_EQ(s->Text(4, 66, 15), "- ------------ ");
  EXPECT_EQ(s->Text(5, 1, 80), "FILE0   .DAT ZETA                            0 01-01-80                         ");
  EXPECT_EQ(s->Text(6, 1, 80), "README  .TXT ZETA                            0 12-31-99                         ");
  // A full screen of 23 lines ends in the interrupt menu as its pause.
  EXPECT_EQ(s->Text(25, 5, 62), "1-Continue  2-Start printing over  3-Start program over  4-DOS");
  EXPECT_EQ(s->Text(23, 1, 12), "FILE17  .DAT");
  s.Answer({"\r"});
  EXPECT_EQ(s->Text(1, 67, 8), " page 2 ");
  EXPECT_EQ(s->Text(5, 1, 12), "FILE18  .DAT");
  EXPECT_EQ(s->Text(24, 38, 4), "DONE");
  s.Answer({"\r"});
  EXPECT_EQ(s->Text(3, 31, 17), "O R B I N E X - 5");
}

TEST(ReportScreen, SizesTooWideForTheirColumnAreShownInUnitsThatFit) {
  // Sizes as a catalog stores them (single precision): 123,456,789 is kept as 123,456,792.
  const std::pair<double, std::string> sizes[] = {
      {99'999'984, "99999984"},    {100'000'000, " 100000K"},    {123'456'789, " 123457K"}, {4'294'967'296, "4294967K"},
      {9'999'998'976, "9999999K"}, {10'000'000'000, "  10000M"}, {1e13, "  10000G"}};
  CatalogBuilder c;
  const int root = c.AddPath(c.AddDisk("BIG"), "", 0);
  int k = 0;
  for (const auto& size : sizes) {
    c.AddFile(root, "F" + std::to_string(++k), "IMG", size.first, DateKey(90, 6, 15));
  }
  SortSession s(c, {{opt::kFieldsToPrint, "451"}});
  s.SortBy('6');
  s.Answer({"\r", "2", "1"});
  EXPECT_EQ(s->Text(3, 1, 30), "Size     Date     File name   ");
  k = 0;
  for (const auto& [size, text] : sizes) {
    // The date and the name keep their columns, 10 and 19.
    EXPECT_EQ(s->Text(5 + k, 1, 30), text + " 06-15-90 F" + std::to_string(k + 1) + "      .IMG") << size;
    ++k;
  }
}

TEST(ReportScreen, InterruptChoicesStartPrintingOverOrLeaveToDos) {
  CatalogBuilder c = ThreeDisks();
  for (int k = 0; k < 30; ++k) c.AddFile(2, "FILE" + std::to_string(k), "DAT", k);
  SortSession s(c, {{opt::kFieldsToPrint, "1"}});
  s.SortBy('1');
  s.Answer({"\r", "2", "1"});
  s.Answer({"2"});  // start printing over: a press-a-key prompt, then the output menu
  EXPECT_EQ(s->Text(25, 29, 22), "press \x11\xC4\xC4\xD9 to continue");
  s.Answer({"\r"});
  EXPECT_EQ(s->Text(12, 34, 10), "3  To disk");
  s.Answer({"2", "1"});
  EXPECT_EQ(s->Text(5, 1, 12), "AUTOEXEC.BAT");  // the same sorted list from its start
  s.Answer({"4"});
  EXPECT_TRUE(s->finished());
  EXPECT_EQ(s->exit_status(), 0);
}

TEST(ReportPrinter, LptOneSetToAFileGetsTheReportAndEveryReportIsOneJob) {
  FixtureTree printer_dir;
  const std::string lpt1 = printer_dir.Path("lpt1.prn").string();
  SortSession s(ThreeDisks(), PageOptions(), lpt1);
  s.SortBy('4');
  s.Answer({"\r", "1", "1", "\r"});
  std::string expected = kInit + kPica + Header(1);
  for (int k = 0; k < 7; ++k) expected += Rec(k);
  expected += "\f" + kInit;
  EXPECT_EQ(s->Text(24, 38, 4), "DONE");
  EXPECT_EQ(printer_dir.Read("lpt1.prn"), expected);
}

}  // namespace
}  // namespace ox5

namespace ox5 {
namespace {

TEST(ReportPrinter, APauseForPaperChangeWaitsAtEveryNewPageAndEscStartsOver) {
  FixtureTree printer_dir;
  SortSession s(fixture::ThreeDisks(),
                {{opt::kFieldsToPrint, "1"}, {opt::kLinesPerPage, "6"}, {opt::kPauseDefault, "Y"}},
                printer_dir.Path("lpt1.prn").string());
  s.SortBy('1');
  s.Answer({"\r", "1", "1", "\r"});
  // Six lines a page: the header's four and two files, then the form feed and the wait.
  EXPECT_EQ(s->Text(25, 29, 22), "press \x11\xC4\xC4\xD9 to continue");
  EXPECT_EQ(printer_dir.Read("lpt1.prn").back(), '\f');
  s.Answer({"\r"});
  EXPECT_EQ(s->Text(25, 29, 22), "press \x11\xC4\xC4\xD9 to continue");  // page 2 is full too
  s.Answer({"\x1b"});
  EXPECT_EQ(s->Text(7, 21, 36), "1  Print Catalog sorted by file name");
  const std::string printed = printer_dir.Read("lpt1.prn");
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
  EXPECT_NE(printed.find("page 2 "), std::string::npos);
  EXPECT_EQ(printed.find("page 3 "), std::string::npos);
}

}  // namespace
}  // namespace ox5
