#include "kit/report_output.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/pc/headless.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

TEST(PrinterCodes, CodeStringBytes) {
  struct Case {
    std::string_view codes;
    std::string bytes;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"CHR$(27)\"E\"",
            "\x1b"
            "E"},
           {"CHR$(27)CHR$(15)", "\x1b\x0f"},
           {"  CHR$( 27 ) , \"@\" ; junk", "\x1b@"},
           {"\"CHR$(65)\"", "CHR$(65)"},
           {"\"AB\"CHR$(67)", "ABC"},
           {"CHR$(27.6)", "\x1c"},
           {"CHR$(0)", std::string(1, '\0')},
           // A byte item without ")" or without a number ends the scan.
           {"CHR$(27\"E\"", ""},
           {"CHR$(27)CHR$(15", "\x1b"},
           {"CHR$()CHR$(27)", ""},
           // A quoted item without its closing quote, or empty, ends the scan.
           {"\"AB", ""},
           {"\"\"CHR$(27)", ""},
           {"CHR$(27)\"", "\x1b"},
           // A value that is no byte sends nothing.
           {"CHR$(300)\"A\"", "A"},
           {"", ""},
           {"ESC E", ""},
       }) {
    EXPECT_EQ(PrinterCodeBytes(c.codes), c.bytes) << "code string: " << c.codes;
  }
}

// Runs body as a program on a headless PC whose C: is tree and whose printer is printer.
void RunOn(FixtureTree& tree, const std::string& printer, std::function<void(Pc&)> body, std::string* printed = nullptr,
           std::string* screen_row = nullptr, bool text = false) {
  DriveMap drives = tree.Drives();
  drives.printer = printer;
  drives.printer_text = text;
  HeadlessSession s(drives, [&](Pc& pc) {
    body(pc);
    pc.ReadKey();
    return 0;
  });
  s.RunToInput();
  if (printed) *printed = s.printed();
  if (screen_row) *screen_row = s.Row(1);
}

TEST(ReportOutput, OneLayoutOnThePrinterTheScreenAndATextFile) {
  auto report = [](ReportOutput& out) {
    send_codes(out, "CHR$(27)\"E\"");
    out.Line("Files for GAMES");
    out.FormFeed();
    out.End();
  };
  FixtureTree tree;
  std::string printed, row;
  RunOn(
      tree, tree.Path("lpt1.prn").string(),
      [&](Pc& pc) {
        ReportOutput printer(pc, ReportTo::kPrinter);
        report(printer);
      },
      &printed);
  EXPECT_EQ(printed,
            "\x1b"
            "EFiles for GAMES\r\n\f");

  // A text printer gets no control codes, and its line ends are a plain text file's.
  RunOn(
      tree, tree.Path("text.prn").string(),
      [&](Pc& pc) {
        ReportOutput printer(pc, ReportTo::kPrinter);
        report(printer);
      },
      &printed, nullptr, true);
  EXPECT_EQ(tree.Read("text.prn"), "Files for GAMES\n\f");

  RunOn(
      tree, tree.Path("lpt1.prn").string(),
      [&](Pc& pc) {
        ReportOutput screen(pc, ReportTo::kScreen);
        report(screen);
      },
      &printed, &row);
  EXPECT_EQ(printed, "");  // codes and form feeds never reach the screen
  EXPECT_EQ(row, "Files for GAMES" + std::string(65, ' '));

  RunOn(tree, tree.Path("lpt1.prn").string(), [&](Pc& pc) {
    ReportOutput file(pc, pc.dos.Open("C:REPORT.TXT", OpenMode::kOutput));
    report(file);
  });
  EXPECT_EQ(tree.Read("REPORT.TXT"),
            "\x1b"
            "EFiles for GAMES\r\n\f");
}

TEST(ReportOutput, AFailingPrinterIsAskedForAndThePrintoutStartsAgain) {
  FixtureTree tree;
  const std::filesystem::path folder = tree.Path("printer");  // missing: the printer is off
  int runs = 0, asked = 0;
  std::string printed;
  RunOn(tree, (folder / "lpt1.prn").string(), [&](Pc& pc) {
    ReportOutput printer(pc, ReportTo::kPrinter);
    printer.Run(
        [&] {
          ++runs;
          printer.Line("line one");
        },
        [&] {
          ++asked;
          std::filesystem::create_directory(folder);  // turned on
        });
  });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(tree.Read("printer/lpt1.prn"), "line one\r\n");
}

// A print command that cannot run is no printer to turn on: it passes through unasked.
TEST(ReportOutput, APrintCommandThatCannotRunPassesThrough) {
  FixtureTree tree;
  int asked = 0;
  std::string failure;
  RunOn(tree, "|ox5-no-such-command", [&](Pc& pc) {
    ReportOutput printer(pc, ReportTo::kPrinter);
    try {
      printer.Run([&] { printer.Line("x"); }, [&] { ++asked; });
    } catch (const PrinterCommandError& e) {
      failure = e.text();
    }
  });
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(failure, "print command \"ox5-no-such-command\" ended with status 127 (not found)");
}

TEST(ReportOutput, OtherFailuresAndAnAbandonedPromptPassThrough) {
  FixtureTree tree;
  int asked = 0;
  bool other = false, abandoned = false;
  RunOn(tree, tree.Path("off/lpt1.prn").string(), [&](Pc& pc) {
    ReportOutput printer(pc, ReportTo::kPrinter);
    try {
      printer.Run([] { throw FileError(err::kDiskFull); }, [&] { ++asked; });
    } catch (const FileError& e) {
      other = e.number() == err::kDiskFull;
    }
    try {
      printer.Run([&] { printer.Line("x"); }, [] { throw std::runtime_error("Esc"); });
    } catch (const std::runtime_error& e) {
      abandoned = std::string(e.what()) == "Esc";
    }
  });
  EXPECT_TRUE(other);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(abandoned);
}

}  // namespace
}  // namespace ox5
