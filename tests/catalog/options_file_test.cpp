/*
 * Saves and loads the 61-line options file in folders mapped to drives, and compares bytes and
 * values. DefaultFile supplies the expected text. LoadOptions takes a callback that plays the
 * user: it is asked while the file is not found, and its answer names another drive or, as "X",
 * has the defaults saved. Tests whose file exists pass a callback too, and its answer must then
 * have no effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "catalog/options.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

// The bytes of the default options; fields: line 61, empty in memory, a field list in a file
// made by the "X" answer.
std::string DefaultFile(std::string_view fields = "") {
  std::string text = "\"OX5-READ\"\r\n\"OX5-CAT\"\r\n\"OX5-SORT\"\r\n\"OX5-FIND\"\r\n\"OX5-FILE\"\r\n\"-DIRLIST\"\r\n";
  for (int line = 7; line <= 13; ++line) text += "\"\"\r\n";
  text += "\" 7\"\r\n\" 0\"\r\n\" 15\"\r\n";
  for (int line = 17; line <= 60; ++line) text += "\"\"\r\n";
  return text + "\"" + std::string(fields) + "\"\r\n";
}

TEST(OptionsFile, SavesSixtyOneQuotedLines) {
  FixtureTree tree;
  Dos dos(tree.Drives());
  Options o;
  SaveOptions(dos, o);
  EXPECT_EQ(tree.Read("OX5-PGM.DTA"), DefaultFile());
}

TEST(OptionsFile, RoundTripsEveryLineIncludingQuotes) {
  FixtureTree tree;
  Dos dos(tree.Drives());
  Options o;
  for (int line = 1; line <= kOptionCount; ++line) o[line] = "value " + std::to_string(line);
  // The loop has put plain text in this line too. It names the drive the file goes to, so a real
  // one is put back; the options read later get the same drive.
  o[opt::kProgramDrive] = "C:";
  o[opt::kFirstCategory] = "say \"hi\"";  // written unchanged inside the quotes
  // This value makes a line of three quotes. Reading may take off only the outer pair; ending at
  // the first quote after the opening one would lose the value.
  o[opt::kPrinterInit] = "\"";
  o[opt::kLastCategory] = "";
  SaveOptions(dos, o);

  Options back;
  back[opt::kProgramDrive] = "C:";
  ReadOptionsFile(dos, back);
  for (int line = 1; line <= kOptionCount; ++line) EXPECT_EQ(back[line], o[line]) << line;
  EXPECT_NE(tree.Read("OX5-PGM.DTA").find("\r\n\"say \"hi\"\"\r\n"), std::string::npos);
}

TEST(OptionsFile, AShortFileKeepsTheRest) {
  FixtureTree tree;
  tree.File("OX5-PGM.DTA", "\"MYREAD\"\r\n\"MYCAT\"\n\"\r\n");  // a lone LF ends a line too
  Dos dos(tree.Drives());
  Options o = LoadOptions(dos, [] { return std::string("?"); });
  EXPECT_EQ(o[1], "MYREAD");
  EXPECT_EQ(o[2], "MYCAT");
  EXPECT_EQ(o[3], "");  // a line of one character holds no value
  EXPECT_EQ(o[4], "OX5-FIND");
  EXPECT_EQ(o[opt::kForeground], " 7");
  EXPECT_EQ(o.normal_attr(), 0x07);
}

TEST(OptionsFile, LoadingDerivesTheSettings) {
  FixtureTree tree;
  Options source;
  source[opt::kBackground] = " 1";
  source[opt::kFrameChar] = " 999";
  source[opt::kToneFrequency] = " 600";
  Dos dos(tree.Drives());
  SaveOptions(dos, source);
  const Options o = LoadOptions(dos, [] { return std::string("?"); });
  // Background 1 and foreground 7 give 1 * 16 + 7 = 0x17.
  EXPECT_EQ(o.normal_attr(), 0x17);
  // Frame code 999 turns off both the frames and the fast output.
  EXPECT_FALSE(o.frames_on());
  EXPECT_FALSE(o.fast_output());
  EXPECT_EQ(o.tone_hz, 600);
}

TEST(OptionsFile, AOneLetterProgramDriveIsSavedWithItsColon) {
  FixtureTree tree;
  Dos dos(tree.Drives({{'B', "b"}, {'C', ""}}));
  Options o;
  o[opt::kProgramDrive] = "B";
  SaveOptions(dos, o);
  // SaveOptions changes the caller's options: the colon is added in o as well as in the file.
  EXPECT_EQ(o[opt::kProgramDrive], "B:");
  EXPECT_TRUE(tree.Exists("b/OX5-PGM.DTA"));
  EXPECT_NE(tree.Read("b/OX5-PGM.DTA").find("\r\n\"B:\"\r\n"), std::string::npos);
}

TEST(OptionsFile, AsksForTheDriveUntilTheFileIsFound) {
  FixtureTree tree;
  tree.File("d/OX5-PGM.DTA", "\"R\"\r\n");
  Dos dos(tree.Drives({{'C', "c"}, {'D', "d"}}));
  std::vector<std::string> answers{"", "Q", "d"};  // Enter, an unmapped drive, then the right one
  std::size_t asked = 0;
  // A fourth question makes at() throw, so a loader that accepts no answer ends the test instead
  // of looping.
  const Options o = LoadOptions(dos, [&] { return answers.at(asked++); });
  EXPECT_EQ(asked, 3u);
  // The lower-case answer "d" is stored as "D:", for the program and the data drive alike.
  EXPECT_EQ(o[opt::kProgramDrive], "D:");
  EXPECT_EQ(o[opt::kDataDrive], "D:");
  EXPECT_EQ(o[1], "R");
  EXPECT_EQ(o.ProgramDrive(dos), "D:");
}

TEST(OptionsFile, XSavesTheDefaultsWhereTheProgramDriveIs) {
  FixtureTree tree;
  Dos dos(tree.Drives());
  int asked = 0;
  const Options o = LoadOptions(dos, [&] {
    ++asked;
    return std::string("X");
  });
  EXPECT_EQ(asked, 1);
  // A report printed with these options shows name, disk, directory, size, date, category.
  EXPECT_EQ(tree.Read("OX5-PGM.DTA"), DefaultFile("123456"));
  EXPECT_EQ(o[opt::kFieldsToPrint], "123456");
  EXPECT_EQ(o[opt::kCatalogName], "OX5-FILE");
  EXPECT_EQ(o.ProgramDrive(dos), "C:");  // empty: the current drive
  EXPECT_EQ(o.DataDrive(dos), "C:");
}

TEST(OptionsFile, AFileOnDiskKeepsItsOwnFieldList) {
  // Only a file made by "X" gets the field list: an empty one, or a short file, stays empty.
  for (const std::string& file : {DefaultFile(), std::string("\"OX5-READ\"\r\n")}) {
    FixtureTree tree;
    tree.File("OX5-PGM.DTA", file);
    Dos dos(tree.Drives());
    // The answer "X" would save new defaults if it were asked for; the file is found, so it must
    // stay as it is.
    const Options o = LoadOptions(dos, [] { return std::string("X"); });
    EXPECT_EQ(o[opt::kFieldsToPrint], "");
    EXPECT_EQ(tree.Read("OX5-PGM.DTA"), file);
  }
}

TEST(OptionsFile, XAfterAnotherDriveSavesTheDefaultsOnThatDrive) {
  FixtureTree tree;
  Dos dos(tree.Drives({{'B', "b"}, {'C', "c"}}));
  std::vector<std::string> answers{"B", "X"};
  std::size_t asked = 0;
  const Options o = LoadOptions(dos, [&] { return answers.at(asked++); });
  EXPECT_EQ(asked, 2u);
  EXPECT_FALSE(tree.Exists("c/OX5-PGM.DTA"));
  const std::string saved = tree.Read("b/OX5-PGM.DTA");
  EXPECT_NE(saved.find("\"-DIRLIST\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"B:\"\r\n\"B:\"\r\n\" 7\""),
            std::string::npos)
      << saved;
  EXPECT_EQ(o[opt::kDataDrive], "B:");
}

TEST(OptionsFile, SavingReplacesTheWholeFile) {
  FixtureTree tree;
  tree.File("OX5-PGM.DTA", std::string(5000, 'x'));
  Dos dos(tree.Drives());
  Options o;
  SaveOptions(dos, o);
  // The default file has 298 bytes, so anything left of the old 5000 would show.
  EXPECT_EQ(tree.Read("OX5-PGM.DTA"), DefaultFile());
}

TEST(OptionsFile, AFailedSaveLeavesTheOldFileWhole) {
  FixtureTree tree;
  tree.File("OX5-PGM.DTA", "\"OLD\"\r\n");
  tree.ReadOnly("OX5-PGM.DTA");
  Dos dos(tree.Drives());
  Options o;
  try {
    SaveOptions(dos, o);
    // Reached only if the save did not throw, which would otherwise pass unnoticed.
    ADD_FAILURE() << "saved over a write-protected file";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), err::kWriteProtected);
  }
  tree.ReadOnly("OX5-PGM.DTA", false);
  EXPECT_EQ(tree.Read("OX5-PGM.DTA"), "\"OLD\"\r\n");
  // The default-constructed iterator is the end, so this counts the folder's entries. The options
  // file is the one; a temporary file left by the save would be a second.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()), {}), 1);  // no leftovers
}

TEST(OptionsFile, LinesAfterTheSixtyFirstAreNotRead) {
  FixtureTree tree;
  std::string text;
  // Writes two lines more than the 61 that are read.
  for (int line = 1; line <= 63; ++line) text += "\"L" + std::to_string(line) + "\"\r\n";
  tree.File("OX5-PGM.DTA", text);
  Dos dos(tree.Drives());
  const Options o = LoadOptions(dos, [] { return std::string("?"); });
  EXPECT_EQ(o[kOptionCount], "L61");
  EXPECT_EQ(o[1], "L1");
}

}  // namespace
}  // namespace ox5
