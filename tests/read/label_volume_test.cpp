// Changing a volume label: read, created on a disk without one, replaced, and the drive errors.
#include <gtest/gtest.h>

#include "read/volume_label.h"
#include "tests/read/examine_fixture.h"

namespace ox5 {
namespace {

// Reads the label from the drive itself, so that the tests check what was stored and not just what
// the screen claims. Called without a new label, ReadOrWriteLabel leaves the old one in place.
std::optional<std::string> LabelOf(ReadSession& rs, char drive) {
  Dos dos(rs.drives());
  return ReadOrWriteLabel(dos, drive);
}

TEST(ChangeVolumeLabel, CreatesALabelInCapitalsOnADiskWithoutOne) {
  ReadSession rs;
  rs.ToMainMenu();
  rs->Type("8");
  EXPECT_EQ(rs->Text(12, 25, 12), "Enter drive ");
  rs->Type("a");
  EXPECT_EQ(rs->Text(13, 25, 28), "Current label is " + std::string(11, ' '));
  EXPECT_EQ(rs->Text(14, 25, 17), "Enter new label: ");
  rs->Type("my disk\r");
  // Labels come back padded to 11 characters: the 7 of MY DISK and 4 blanks.
  EXPECT_EQ(LabelOf(rs, 'A'), "MY DISK    ");
  EXPECT_EQ(rs->Text(12, 25, 12), "Enter drive ") << "the drive question again";
  rs->Type("A");
  EXPECT_EQ(rs->Text(13, 25, 28), "Current label is MY DISK    ");
  rs->Type("WORK\r");  // an existing label is replaced
  EXPECT_EQ(LabelOf(rs, 'A'), "WORK       ");
  rs->Type("\x1b");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
}

TEST(ChangeVolumeLabel, AnEmptyAnswerABlankFirstCharacterOrEscChangeNothing) {
  ReadSession rs;
  {
    Dos dos(rs.drives());
    // The call returns the label from before the write, here 11 blanks for none, while it stores
    // OLD.
    ASSERT_EQ(ReadOrWriteLabel(dos, 'A', "OLD"), std::string(11, ' '));
  }
  rs.ToMainMenu();
  for (const char* answer : {"\r", " NEW\r", "NEW\x1b"}) {
    rs->Type("8A");
    EXPECT_EQ(rs->Text(13, 25, 28), "Current label is OLD        ");
    rs->Type(answer);
    EXPECT_EQ(LabelOf(rs, 'A'), "OLD        ") << answer;
    // Each round starts with item 8 of the main menu, so the drive question has to be left first.
    rs->Type("\x1b");
  }
}

TEST(ChangeVolumeLabel, ADriveThatIsNotReadySaysSoAndAsksForTheDriveAgain) {
  ReadSession rs({.drives = "ABC"});
  // B: stays among the session's drives but loses its folder, which makes it a known drive that is
  // not ready. The session must exist before the folder can be removed.
  std::filesystem::remove_all(rs.HostDir('B'));
  rs.ToMainMenu();
  rs->Type("8B");
  EXPECT_EQ(rs->Text(12, 25, 14), "DISK not ready");
  EXPECT_EQ(rs->Text(25, 29, 5), "press");
  rs->Type("\r");
  EXPECT_EQ(rs->Text(12, 25, 12), "Enter drive ");
}

}  // namespace
}  // namespace ox5
