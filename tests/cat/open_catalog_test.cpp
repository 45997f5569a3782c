// Starting OX5-CAT: the description length asked once per catalog, the .DT2 and its record 1,
// catalogs without disks, the options and catalog drive questions.
#include <gtest/gtest.h>

#include "tests/cat/cat_fixture.h"

namespace ox5 {
namespace {

TEST(DescriptionLength, TheAnswerSetsTheRecordLengthAndRecordOneDescribesTheCatalog) {
  // The record length is the accepted description length plus 15: 30 gives 45, a bare Enter
  // accepts the offered 49 and gives 64, and 0 gives 15, which leaves no room for description
  // text. The full header text has 35 characters, so an answer of 30 cuts it after "re".
  struct Case {
    const char* typed;
    int record_length;
    const char* description;
  } cases[] = {
      {"30\r", 45, "OX5-FILE.dta catalog header re"},
      {"\r", 64, "OX5-FILE.dta catalog header record."},
      {"0\r", 15, ""},
  };
  for (const Case& c : cases) {
    // Each case needs a new catalog, because the length is asked only while the catalog has none.
    Fixture f(/*fresh=*/true);
    CatSession cs(f.builder);
    EXPECT_TEXT(cs.session(), 18, 13, "Desired length of Description field (0-49): 49");
    cs->Type(c.typed);
    // Browsing starts at the first disk.
    EXPECT_TEXT(cs.session(), 14, 1, "WORK           Disk- Hard dsk  01-01-80") << c.typed;
    cs.End();
    const CatalogBytes bytes = cs.Catalog();
    const Record header = RecordOf(bytes, 0);
    EXPECT_EQ(header.desc_record_length(), c.record_length) << c.typed;
    EXPECT_EQ(header.description_ref(), 1);
    EXPECT_EQ(header.desc_record_count(), 1);
    ASSERT_TRUE(bytes.dt2);
    // The whole file is one record long, matching the count of 1 in the header. Stopping here on a
    // mismatch also keeps the copy below from overrunning the record buffer.
    ASSERT_EQ(bytes.dt2->size(), static_cast<std::size_t>(c.record_length));
    DescriptionRecord d(c.record_length);
    std::copy(bytes.dt2->begin(), bytes.dt2->end(), d.bytes().begin());
    EXPECT_EQ(d.kind(), 'S');
    EXPECT_EQ(d.owner(), 1);
    EXPECT_EQ(d.category(), "Header    ");
    EXPECT_EQ(d.description(), PadRight(c.description, static_cast<std::size_t>(c.record_length - 15)));
    EXPECT_EQ(cs.Violations(), "") << c.typed;
  }
}

TEST(DescriptionLength, IsAskedOnceThenTheCatalogOpensAtTheHeaderRecord) {
  Fixture f(true);
  CatSession cs(f.builder);
  cs->Type("30\r");
  // The second start gets no typed answer, so the length it works with can only come from the
  // catalog on disk.
  cs.Restart();
  EXPECT_TEXT(cs.session(), 14, 1, "This is the header record for the catalog.");
  EXPECT_TEXT(cs.session(), 16, 11, "Header    ");
  // The blank after "re" proves the cut at 30 characters; a longer stored text would show "c"
  // there.
  EXPECT_TEXT(cs.session(), 17, 11, "OX5-FILE.dta catalog header re ");
  EXPECT_TEXT(cs.session(), 18, 22, "Use PgUp and PgDn to scroll entries.");
  EXPECT_EQ(RecordOf(cs.Catalog(), 0).desc_record_length(), 45);
}

TEST(DescriptionLength, LettersAndMoreThan49AreRefusedAndEscCreatesNothing) {
  Fixture f(true);
  CatSession cs(f.builder);
  auto& s = cs.session();
  s.Type("AB");  // digits only
  // The prompt begins in column 13 and takes 44 columns, so the answer field starts at 57. The
  // refused letters leave the offered 49 in place.
  EXPECT_TEXT(s, 18, 57, "49");
  s.Type("75\r");  // too long for the other programs: asked again
  EXPECT_TEXT(s, 18, 13, "Desired length of Description field (0-49): 49");
  s.Key(key::Ascii(key::kEsc));
  s.RunToInput();
  EXPECT_TEXT(s, 10, 35, "1 Read Disks");
  // Both spellings are checked because the host file system may distinguish case.
  EXPECT_FALSE(std::filesystem::exists(cs.HostDir('C') / "OX5-FILE.DT2"));
  EXPECT_FALSE(std::filesystem::exists(cs.HostDir('C') / "OX5-FILE.dt2"));
}

TEST(Start, AsksForTheOptionsDriveUntilTheFileIsFound) {
  Fixture f;
  CatSession cs(f.builder, {.drives = "ACD", .options_file = false});
  auto& s = cs.session();
  EXPECT_TEXT(s, 12, 20, "Enter drive containing OX5-PGM.DTA: ");
  EXPECT_TEXT(s, 16, 20, "Esc ends the program.");
  // Row 14 stays blank until a drive has been tried and failed.
  EXPECT_EQ(s.Row(14), std::string(80, ' '));
  s.Type("D");  // not there either, and the screen says so
  EXPECT_TEXT(s, 12, 20, "Enter drive containing OX5-PGM.DTA: ");
  EXPECT_TEXT(s, 14, 20, "No OX5-PGM.DTA on drive D:.");
  {
    // The options file is written while the program waits at the question, through the program's
    // own drives, so the answer C finds it without a restart.
    Dos dos(cs->pc().dos.drives());
    Options options;
    options[opt::kProgramDrive] = "C:";
    SaveOptions(dos, options);
  }
  s.Type("C");
  EXPECT_TEXT(s, 14, 1, "This is the header record for the catalog.");
}

TEST(Start, EscAtTheOptionsDriveQuestionEndsTheProgram) {
  Fixture f;
  CatSession cs(f.builder, {.options_file = false});
  auto& s = cs.session();
  EXPECT_TEXT(s, 12, 20, "Enter drive containing OX5-PGM.DTA: ");
  s.Key(key::Ascii(key::kEsc));
  s.RunToInput();
  ASSERT_TRUE(s.finished()) << s.Screen();
  EXPECT_EQ(s.exit_status(), 0);
}

TEST(Start, AsksForTheCatalogDriveAndEscLeadsToTheProgramMenu) {
  CatSession cs(std::nullopt);
  auto& s = cs.session();
  EXPECT_TEXT(s, 12, 20, "Drive containing OX5-FILE: ");
  s.Type("A");  // no catalog there: asked again
  EXPECT_TEXT(s, 12, 20, "Drive containing OX5-FILE: ");
  s.Key(key::Ascii(key::kEsc));
  s.RunToInput();
  EXPECT_TEXT(s, 14, 35, "5 Change Cat.");
  // Esc left the question but kept its last answer, hence the A: in the message.
  s.Type("4");  // Resume: the catalog asked for is named, on the drive last tried
  EXPECT_TEXT(s, 18, 30, "No records in A:OX5-FILE.dta");
  s.Type("\r");
  EXPECT_TEXT(s, 14, 35, "5 Change Cat.");
}

TEST(Start, EqualTextAndBackgroundColoursFallBackToGreyOnBlack) {
  Fixture f;
  Options options;
  options[opt::kForeground] = " 3";
  options[opt::kBackground] = " 3";
  options[opt::kHighlight] = " 14";
  CatSession cs(f.builder, {.options = options});
  // 0x07 is colour 7 on 0. The highlight falls back too: 0x0F is 15 on 0, where the configured 14
  // would give 0x0E.
  EXPECT_EQ(cs->Attr(14, 80), 0x07);
  EXPECT_EQ(cs->Attr(16, 1), 0x0F);
}

TEST(Start, ACatalogWithoutDisksIsReportedThenTheMenuShows) {
  CatalogBuilder empty;
  CatSession cs(empty);
  auto& s = cs.session();
  EXPECT_TEXT(s, 18, 30, "No records in OX5-FILE.dta");
  s.Type("\r");
  EXPECT_TEXT(s, 10, 35, "1 Read Disks");
}

TEST(Start, TheLockIndicatorShowsAtRow25Column73InReverse) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  s.SetLockBits(key::kCapsLockBit);
  s.RunToInput();
  // Three letters and four block characters fill columns 73 to 79.
  EXPECT_TEXT(s, 25, 73, "CAP\xDB\xDB\xDB\xDB");
  EXPECT_EQ(s.Attr(25, 73), Options().reverse_attr());
}

}  // namespace
}  // namespace ox5
