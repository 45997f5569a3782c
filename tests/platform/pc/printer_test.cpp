/*
 * Sends print jobs to real files, named pipes and shell commands, then checks the bytes that
 * arrive or the error that is thrown. A job is one or more Print calls closed by EndJob, and one
 * Printer can run several in turn. A target that begins with "|" is a command, an empty one means
 * a default file, and the others are paths. The optional second constructor argument turns on
 * conversion to UTF-8 text.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/drive/errors.h"
#include "platform/pc/pc.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a match with non-empty text also
// proves that the file exists.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs one job and gives its error number, or 0 if nothing was thrown. EndJob is inside the try
// because a command's exit status may be known only when the job ends.
int FailureOf(Printer& printer, std::string_view bytes) {
  try {
    printer.Print(bytes);
    printer.EndJob();
  } catch (const FileError& e) {
    return e.number();
  }
  return 0;
}

TEST(Printer, AFileTargetIsAppendedTo) {
  FixtureTree dir;
  const fs::path file = dir.root() / "lpt1.prn";
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the printer opens the file.
  std::ofstream(file) << "old\n";
  Printer printer(file.string());
  printer.Print("one ");
  // The explicit length keeps the zero byte, which would otherwise end the string at once.
  printer.Print(std::string("\0\x1b", 2));
  printer.EndJob();
  printer.Print("two");
  printer.EndJob();
  // 13 bytes are 4 of old text, 4 and 2 from the first job and 3 from the second; printed() has
  // the 9 without the old text.
  EXPECT_EQ(Contents(file), std::string("old\none \0\x1btwo", 13));
  EXPECT_EQ(printer.printed(), std::string("one \0\x1btwo", 9));
}

TEST(Printer, ACommandTargetGetsOnePipePerJob) {
  FixtureTree dir;
  const std::string out = (dir.root() / "out").string();
  const std::string jobs = (dir.root() / "jobs").string();
  // Each start of the command adds one "job" line before cat takes the input, so the lines count
  // the pipes opened: two for three pages.
  Printer printer("|echo job >> '" + jobs + "'; cat >> '" + out + "'");
  printer.Print("page 1\f");
  printer.Print("page 2\f");
  printer.EndJob();
  printer.Print("report\f");
  printer.EndJob();
  EXPECT_EQ(Contents(out), "page 1\fpage 2\freport\f");
  EXPECT_EQ(Contents(jobs), "job\njob\n");
}

TEST(Printer, WithNoSettingPrintsToAFileInTheCurrentFolder) {
  FixtureTree dir;
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process, so it is put back once the printer in the
  // inner block is gone.
  fs::current_path(dir.root());
  {
    Printer printer("");
    printer.Print("x");
    printer.EndJob();
  }
  fs::current_path(before);
  EXPECT_EQ(Contents(dir.root() / "LPT1.PRN"), "x");
}

TEST(Printer, FailuresAreTheDeviceErrors) {
  FixtureTree dir;
  // A plain blocking open for writing would wait here until a reader came; an error is expected
  // instead.
  const fs::path unread_pipe = dir.root() / "fifo";
  ASSERT_EQ(mkfifo(unread_pipe.c_str(), 0600), 0);
  struct Case {
    std::string target;
    int number;
  };
  const Case cases[] = {
      {unread_pipe.string(), err::kOutOfPaper},                        // a named pipe nobody reads
      {(dir.root() / "missing" / "lpt1").string(), err::kOutOfPaper},  // cannot be opened
      {dir.root().string(), err::kOutOfPaper},                         // a folder
      {"|exit 3", err::kDeviceFault},                                  // the command fails
      {"|cat > /dev/null; exit 1", err::kDeviceFault},
  };
  for (const Case& c : cases) {
    Printer printer(c.target);
    // 100,000 bytes are more than a Linux pipe holds by default (65,536), so a command that does
    // not read cannot leave the whole job waiting in the pipe.
    EXPECT_EQ(FailureOf(printer, std::string(100'000, 'x')), c.number) << c.target;
  }
}

// A command that cannot run, or fails, is named with its status.
TEST(Printer, AFailingCommandIsNamedWithItsStatus) {
  // The message names just the first word of the command, without leading blanks or options.
  // Status 127 is the shell's own for a command it cannot find.
  const std::pair<std::string, std::string> cases[] = {
      {"|ox5-no-such-command -o raw", "print command \"ox5-no-such-command\" ended with status 127 (not found)"},
      {"| exit 4", "print command \"exit\" ended with status 4"},
      {"|cat > /dev/null; exit 1", "print command \"cat\" ended with status 1"},
  };
  for (const auto& [target, text] : cases) {
    // One byte fits in the pipe even if nobody reads it, while a million may fail during the
    // write. Both must end in the same message.
    for (const std::size_t size : {std::size_t{1}, std::size_t{1'000'000}}) {  // in the pipe, or not
      Printer printer(target);
      try {
        printer.Print(std::string(size, 'x'));
        printer.EndJob();
        ADD_FAILURE() << target << " printed";
      } catch (const PrinterCommandError& e) {
        EXPECT_EQ(e.text(), text);
        EXPECT_EQ(e.number(), err::kDeviceFault);
      }
    }
  }
}

// A text printer gets UTF-8 without control codes; without the mark the bytes stay as sent.
TEST(Printer, ATextPrinterGetsUtf8WithoutControlCodes) {
  FixtureTree dir;
  // The literal is split before "5" because a hex escape takes every hex digit that follows it.
  const std::string sent =
      "\x1b@\x0f\xc9\xcd\xbb Caf\x82 \x9c"
      "5\r\n\fnext\tpage\x07\x7f\r\n";
  const fs::path text_file = dir.root() / "printed.txt";
  const fs::path raw_file = dir.root() / "raw.prn";
  for (const bool text : {true, false}) {
    Printer printer((text ? text_file : raw_file).string(), text);
    EXPECT_EQ(printer.text(), text);
    printer.Print(sent);
    printer.EndJob();
  }
  // Control codes are dropped one by one, not as printer sequences: Esc goes but its "@" stays.
  // Line feed, form feed and tab are kept, carriage return is not.
  EXPECT_EQ(Contents(text_file),
            "@\u2554\u2550\u2557 Caf\u00e9 \u00a3"
            "5\n\fnext\tpage\n");
  EXPECT_EQ(Contents(raw_file), sent);
}

// A host name reaches a text printer as it is and any other in the code page.
TEST(Printer, AHostNameIsItselfOnATextPrinterAndInTheCodePageElsewhere) {
  FixtureTree dir;
  const fs::path text_file = dir.root() / "printed.txt";
  const fs::path raw_file = dir.root() / "raw.prn";
  for (const bool text : {true, false}) {
    Printer printer((text ? text_file : raw_file).string(), text);
    printer.Print("\x82 ");
    printer.PrintHostText("Zoë 写真\tcaf\xE9");
    printer.EndJob();
  }
  // In host text the tab and the invalid byte 0xE9 each become U+FFFD. In the code page they
  // become "?", as do the two characters it lacks, hence three in a row.
  EXPECT_EQ(Contents(text_file), "é Zoë 写真\uFFFDcaf\uFFFD");
  EXPECT_EQ(Contents(raw_file), "\x82 Zo\x89 ???caf?");
}

TEST(Printer, ANamedPipeWithAReaderTakesTheJob) {
  FixtureTree dir;
  const fs::path pipe_path = dir.root() / "fifo";
  ASSERT_EQ(mkfifo(pipe_path.c_str(), 0600), 0);
  // Without O_NONBLOCK this open would wait for a writer, which this same thread starts only
  // later.
  const int reader = open(pipe_path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  Printer printer(pipe_path.string());
  printer.Print("page");
  printer.EndJob();
  char got[8] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 4);
  EXPECT_EQ(std::string(got, 4), "page");
  close(reader);
}

TEST(Printer, AFailedJobIsClosedAndTheNextOneStartsAfresh) {
  FixtureTree dir;
  const std::string log = (dir.root() / "jobs").string();
  Printer printer("|echo job >> '" + log + "'; exit 1");
  EXPECT_EQ(FailureOf(printer, "a"), err::kDeviceFault);
  EXPECT_EQ(FailureOf(printer, "b"), err::kDeviceFault);
  // Two lines show that the second job started a new command after the first had failed.
  EXPECT_EQ(Contents(log), "job\njob\n");
}

}  // namespace
}  // namespace ox5
