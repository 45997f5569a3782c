/*
 * Runs the disk services of Dos against a temporary folder mapped as a drive: volume labels, free
 * space, media bytes and searches after the folder has changed. The label tests pass a work buffer
 * in and read the outcome from the return code and from the buffer itself, so they fill a fresh
 * one before each call. Drives that are missing, unmapped or locked show how failures are
 * reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

// The label work buffer as reading a disk prepares it: blanks, the drive, ":", a new label.
LabelBuffer Buffer(char drive, std::string_view new_label = {}) {
  LabelBuffer b;
  b.fill(' ');
  b[0] = static_cast<std::uint8_t>(drive);
  b[1] = ':';
  // Copied without a length check, so the label has to fit the buffer. Leaving it empty keeps the
  // blanks, which makes the call a pure read.
  std::copy(new_label.begin(), new_label.end(), b.begin() + 2);
  return b;
}

// The eleven characters of the label found on the disk, at offsets 21 to 31.
std::string CurrentLabel(const LabelBuffer& b) { return {b.begin() + 21, b.begin() + 32}; }

TEST(VolumeLabelTest, ReadCreateAndReplace) {
  FixtureTree tree;
  Dos dos(tree.Drives());
  LabelBuffer b = Buffer('c');
  ASSERT_EQ(dos.VolumeLabel(b), 0);
  EXPECT_EQ(CurrentLabel(b), std::string(11, ' ')) << "no label yet";
  // Byte 1 carries the outcome: the ':' survives a read, 0 means a label was created and 0xFF that
  // the call failed.
  EXPECT_EQ(b[1], ':') << "only read";

  b = Buffer('C', "backup 1");
  ASSERT_EQ(dos.VolumeLabel(b), 0);
  EXPECT_EQ(b[1], 0) << "created";
  b = Buffer('C');
  ASSERT_EQ(dos.VolumeLabel(b), 0);
  EXPECT_EQ(CurrentLabel(b), "BACKUP 1   ");
  // These belong to an extended file control block that starts at 13: 0xFF marks it as extended,
  // and the attribute six bytes on, at 19, is 8 for a volume label.
  EXPECT_EQ(b[13], 0xFF);
  EXPECT_EQ(b[19], 0x08);

  b = Buffer('C', "SECOND");
  ASSERT_EQ(dos.VolumeLabel(b), 0);
  EXPECT_EQ(CurrentLabel(b), "BACKUP 1   ") << "the label found before the change";
  b = Buffer('C');
  dos.VolumeLabel(b);
  EXPECT_EQ(CurrentLabel(b), "SECOND     ");

  b = Buffer('C', "my~disk{1}");
  ASSERT_EQ(dos.VolumeLabel(b), 0);
  b = Buffer('C');
  dos.VolumeLabel(b);
  EXPECT_EQ(CurrentLabel(b), "MY~DISK{1} ") << "letters upper-cased, other characters kept";
}

TEST(VolumeLabelTest, DrivesThatCannotAnswer) {
  FixtureTree tree;
  tree.Dir("locked");
  tree.ReadOnly("locked");
  DriveMap drives = tree.Drives({{'C', ""}, {'L', "locked"}});
  drives.Map('A', tree.Path("no floppy").string());
  Dos dos(drives);
  LabelBuffer b = Buffer('A');
  EXPECT_EQ(dos.VolumeLabel(b), 71) << "a drive that is not ready";
  b = Buffer('Q');
  EXPECT_EQ(dos.VolumeLabel(b), 0) << "no such drive: the call fails quietly";
  EXPECT_EQ(b[1], 0xFF);
  b = Buffer('L', "NEW");
  EXPECT_EQ(dos.VolumeLabel(b), 70) << "a write-protected disk";
}

TEST(DiskInfoTest, FreeSpaceAndMedia) {
  FixtureTree tree;
  DriveMap drives = tree.Drives();
  drives.Map('A', tree.Path("missing").string());
  Dos dos(drives);
  const FreeSpaceInfo f = dos.FreeSpace(3);
  // Multiplied as double, since the product of the three counts can exceed the range of an int.
  const double free = double(f.bytes_per_sector) * f.sectors_per_cluster * f.free_clusters;
  const double host_free = static_cast<double>(std::filesystem::space(tree.root()).available);
  // Free space can move between the two readings and is rounded to whole clusters, hence a margin
  // of 1 percent plus 10 million bytes.
  EXPECT_NEAR(free, host_free, host_free * 0.01 + 1e7);
  // 0xFFFF sectors per cluster reports a bad drive: 26 is Z, which is not mapped, and 1 is A,
  // whose folder does not exist.
  EXPECT_EQ(dos.FreeSpace(26).sectors_per_cluster, 0xFFFF);
  EXPECT_EQ(dos.FreeSpace(1).sectors_per_cluster, 0xFFFF);

  EXPECT_EQ(dos.DriveMedia(3).media, 0xF8);
  EXPECT_EQ(dos.DriveMedia(3).invalid, 0);
  EXPECT_EQ(dos.DriveMedia(26).invalid, 0xFF);
  EXPECT_EQ(dos.DriveMedia(1).invalid, 0xFF);
  EXPECT_EQ(dos.CurrentDrive(), 3);
}

// What one Dos has read of a directory must not hide what changed there since.
TEST(DirectoryCacheTest, ChangesMadeBesideTheServicesAreSeen) {
  FixtureTree tree;
  tree.File("A.TXT");
  tree.Modified("", 2001, 1, 1);  // an old directory: its names are kept between searches
  Dos dos(tree.Drives());
  FindRecord r;
  ASSERT_EQ(dos.DirSearch(kFindFirst, 0xFF, "C:\\B.TXT", r), 18);
  tree.File("B.TXT");
  // With the time set back to the old value, the directory's date alone cannot reveal the new
  // file; the search must find it all the same.
  tree.Modified("", 2001, 1, 1);  // as if changed in the same clock tick
  EXPECT_EQ(dos.DirSearch(kFindFirst, 0xFF, "C:\\B.TXT", r), 0);
  std::filesystem::rename(tree.Path("B.TXT"), tree.Path("long name.txt"));
  EXPECT_TRUE(dos.Exists("C:\\LON~9TM9.TXT"));
  EXPECT_FALSE(dos.Exists("C:\\B.TXT"));
}

}  // namespace
}  // namespace ox5
