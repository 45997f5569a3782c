// Disk images as drives: FAT12 and FAT16 images made by mkfs.fat and filled by mtools, read
// and written through the DOS services, and checked back with the same tools.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "platform/dos/dos.h"
#include "platform/image_drive/fat_volume.h"
#include "tests/support/fat_images.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

// Lays out the buffer of the label call: the drive letter at 0, a colon at 1, the new label from 2
// on, blanks elsewhere. With no new label the field stays blank, and the call then just reports
// the label, which CurrentLabel relies on. The copy has no bound of its own, so a label has to fit
// the 11 characters of its field.
LabelBuffer Buffer(char drive, std::string_view new_label = {}) {
  LabelBuffer b;
  b.fill(' ');
  b[0] = static_cast<std::uint8_t>(drive);
  b[1] = ':';
  std::copy(new_label.begin(), new_label.end(), b.begin() + 2);
  return b;
}

// Gives the label as the call returns it, padded with blanks to 11 characters, so expected values
// are padded too. A failing call becomes text such as "error 71", which lets one comparison cover
// both outcomes.
std::string CurrentLabel(Dos& dos, char drive) {
  LabelBuffer b = Buffer(drive);
  const int code = dos.VolumeLabel(b);
  if (code != 0) return "error " + std::to_string(code);
  // Bytes 21 to 31 of the answered buffer hold the 11 characters.
  return {b.begin() + 21, b.begin() + 32};
}

// Every record of a search, "NAME attr size".
std::vector<std::string> Listing(Dos& dos, const std::string& search, std::uint8_t mask = 0xFF) {
  // Runs a search to its end and keeps the failure, if there is one, as a last line. A search that
  // fails at once is therefore a single line such as "code 3", and one that breaks off midway
  // shows its records first.
  std::vector<std::string> lines;
  FindRecord r;
  int code = dos.DirSearch(kFindFirst, mask, search, r);
  // The same record goes into every call, because a find-next continues from what the call before
  // it left there.
  for (; code == 0; code = dos.DirSearch(kFindNext, mask, search, r)) {
    char attribute[8];
    std::snprintf(attribute, sizeof attribute, "%02X", r.attribute());
    lines.push_back(r.name() + " " + attribute + " " + std::to_string(r.size32()));
  }
  // Running out of files is the normal end and leaves no line; other codes do.
  if (code != doserr::kNoMoreFiles) lines.push_back("code " + std::to_string(code));
  return lines;
}

// Sizes the string from the open file and fills it with one read at offset 0. A FileError passes
// through to the caller, which the damaged image test counts on.
std::string ReadAll(Dos& dos, const std::string& path) {
  DosFile f = dos.Open(path, OpenMode::kInput);
  std::string bytes(f.Size(), '\0');
  f.ReadAt(0, {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()});
  return bytes;
}

// Both tables of the image hold the same bytes.
bool TablesAgree(const fs::path& image) {
  const std::vector<std::uint8_t> bytes = FileBytes(image);
  // The minimum keeps the span inside the file when an image is shorter than a sector.
  const auto layout = ReadBootSector({bytes.data(), std::min<std::size_t>(bytes.size(), 512)});
  // An image with an unreadable boot sector, or without exactly two tables, counts as a
  // disagreement.
  if (!layout || layout->fat_count != 2) return false;
  const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(layout->fat_offset);
  // The second table starts right where the first ends, so fat_bytes serves as both the length and
  // the distance.
  return std::equal(first, first + layout->fat_bytes, first + layout->fat_bytes);
}

// gtest builds a new fixture for each test, so images and the tree are not shared between tests.
// Filled makes the image and Drives maps it as A:, and the Dos built from that map is the test's
// own.
class ImageDriveTest : public ::testing::Test {
 protected:
  // The file is named after the kind, so a test that loops over the kinds gets a different image
  // each time.
  fs::path Filled(const ImageKind& kind, const std::string& label = "MY DISK") {
    const fs::path image = tree_.Path(std::string(kind.name) + ".img");
    MakeImage(image, kind.kilobytes, label, kind.mkfs_options);
    FillImage(image, tree_.Path("scratch"));
    return image;
  }
  // The image joins the drives that the tree maps itself.
  DriveMap Drives(const fs::path& image) {
    DriveMap map = tree_.Drives();
    map.Map('A', image.string());
    return map;
  }
  FixtureTree tree_;
};

TEST_F(ImageDriveTest, EachKindReadsAsMtoolsSeesIt) {
  for (const ImageKind& kind : ImageKinds()) {
    SCOPED_TRACE(kind.name);
    const fs::path image = Filled(kind);
    Dos dos(Drives(image));
    // Drive numbers count from 1 here, so 1 is A:.
    EXPECT_EQ(dos.DriveMedia(1).media, kind.media);
    EXPECT_EQ(dos.DriveMedia(1).invalid, 0);
    EXPECT_EQ(CurrentLabel(dos, 'a'), "MY DISK    ");

    // Free space: the clusters mtools counts free.
    const FreeSpaceInfo f = dos.FreeSpace(1);
    std::smatch m;
    std::string summary = Mtools("mdir", image, "::");
    // mdir groups its digits with blanks, as in "1 213 952 bytes free". Without them the figure
    // reads "1213952bytesfree" and one run of digits matches; the line ends stay, so the figure of
    // the line above does not run into it.
    summary.erase(std::remove(summary.begin(), summary.end(), ' '), summary.end());
    ASSERT_TRUE(std::regex_search(summary, m, std::regex("([0-9]+)bytesfree")));
    // Widening the first factor makes the whole product 64 bits wide.
    EXPECT_EQ(std::uint64_t{f.bytes_per_sector} * f.sectors_per_cluster * f.free_clusters, std::stoull(m[1]));

    // The root in directory order with the raw attributes; the label where it stands.
    EXPECT_EQ(Listing(dos, "A:\\*.*"),
              (std::vector<std::string>{"MY DISK 08 0", "GAMES 10 0", "UTIL 10 0", "README.TXT 20 100",
                                        "LONGFI~1.TXT 20 5000", "IO.SYS 26 700", "SYSTEM.DAT 24 40", "HIDDEN.TXT 22 10",
                                        "READONLY.DOC 21 1234"}));
    // With mask 0, six of the nine records above drop out: the label (08), the two directories
    // (10), and the files with the hidden bit 02 or system bit 04, which are 26, 24 and 22.
    // Read-only (01) and archive (20) do not hide a file, so READONLY.DOC with 21 stays.
    EXPECT_EQ(Listing(dos, "A:\\*.*", 0),
              (std::vector<std::string>{"README.TXT 20 100", "LONGFI~1.TXT 20 5000", "READONLY.DOC 21 1234"}))
        << "hidden and system files and directories only when asked for";
    // The label bit alone is a search for the label, not the label added to the plain files.
    EXPECT_EQ(Listing(dos, "A:\\*.*", attr::kVolumeLabel), std::vector<std::string>{"MY DISK 08 0"});
    EXPECT_EQ(Listing(dos, "a:\\games\\save\\*.*"),
              (std::vector<std::string>{". 10 0", ".. 10 0", "DEEP 10 0", "SLOT1.SAV 20 2100"}));
    EXPECT_EQ(Listing(dos, "A:\\GAMES\\*.EXE"), std::vector<std::string>{"ALONGG~1.EXE 21 3000"});
    // A missing directory is code 3, path not found, rather than an empty result.
    EXPECT_EQ(Listing(dos, "A:\\NOWHERE\\*.*"), std::vector<std::string>{"code 3"});

    FindRecord r;
    ASSERT_EQ(dos.DirSearch(kFindFirst, 0xFF, "A:\\README.TXT", r), 0);
    // A DOS date packs the years since 1980 above bit 9, the month above bit 5 and the day below:
    // 15 June 1991 is 11 * 512 + 6 * 32 + 15 = 5839.
    EXPECT_EQ(r.dos_date(), (1991 - 1980) << 9 | 6 << 5 | 15);
    EXPECT_EQ(ReadAll(dos, "A:\\GAMES\\SAVE\\SLOT1.SAV"), std::string(2100, 'x'));
    EXPECT_TRUE(dos.Exists("A:\\GAMES\\SAVE\\DEEP\\X.TXT"));
    // Exists answers for files, so a directory of that name does not count.
    EXPECT_FALSE(dos.Exists("A:\\GAMES"));
  }
}

// Does every kind of change through one Dos, reads some of it back through the same Dos, and then
// has fsck and mtools judge the image. A mistake shared by the reading and writing code would pass
// the first check but not the second.
TEST_F(ImageDriveTest, WritesKeepAValidVolumeThatMtoolsReads) {
  for (const ImageKind& kind : ImageKinds()) {
    SCOPED_TRACE(kind.name);
    const fs::path image = Filled(kind);
    {
      // The inner scope ends this Dos before other tools open the image.
      Dos dos(Drives(image));
      DosFile list = dos.Open("A:\\GAMES\\-DIRLIST", OpenMode::kOutput);
      for (int i = 0; i < 300; ++i) list.Write("line " + std::to_string(i) + "\r\n");
      list.Close();
      dos.WriteFileAtomically("A:\\README.TXT", "new contents");
      dos.WriteFileAtomically("A:\\UTIL\\NOTES.TXT", std::string(7000, 'n'));
      // Enough new files that a subdirectory grows by clusters.
      for (int i = 0; i < 70; ++i) dos.WriteFileAtomically("A:\\GAMES\\SAVE\\F" + std::to_string(i) + ".SAV", "s");
      // The pattern takes F1 and F10 to F19, 11 of the 70 files, so the directory is left with
      // gaps between entries in use.
      dos.Delete("A:\\GAMES\\SAVE\\F1*.SAV");
      dos.Rename("A:\\LONGFI~1.TXT", "A:\\SHORT.TXT");
      // A rename to another directory moves the entry; the contents are checked under the new path
      // below.
      dos.Rename("A:\\GAMES\\PACMAN.COM", "A:\\UTIL\\PACMAN.COM");
      DosFile records = dos.Open("A:\\CAT.DTA", OpenMode::kRandom);
      const std::vector<std::uint8_t> record(32, 'R');
      // The file is new and empty, so writing 32 bytes at 3200 leaves a gap that has to read as
      // zeros, and the length becomes 3232.
      records.WriteAt(32 * 100, record);
      records.Sync(true);
      records.Close();
      LabelBuffer b = Buffer('A', "new label");
      ASSERT_EQ(dos.VolumeLabel(b), 0);
      // Byte 1 carries the outcome: 0 after success, 0xFF after a refusal, as the write-protected
      // test shows.
      EXPECT_EQ(b[1], 0);
      EXPECT_EQ(ReadAll(dos, "A:\\GAMES\\-DIRLIST").substr(0, 14), "line 0\r\nline 1");
      // 18 is the DOS code for no more files: the wildcard delete left nothing for this pattern.
      // The record is a temporary that lives until the call is done.
      EXPECT_EQ(dos.DirSearch(kFindFirst, 0xFF, "A:\\GAMES\\SAVE\\F1?.SAV", *std::make_unique<FindRecord>()), 18);
    }
    EXPECT_EQ(FsckImage(image), "");
    EXPECT_TRUE(TablesAgree(image));
    // The label was given in small letters and is stored in capitals.
    EXPECT_EQ(Mtools("mlabel -s", image, "::"), " Volume label is NEW LABEL  \n");
    EXPECT_EQ(Mtools("mtype", image, "::/README.TXT"), "new contents");
    // "line N" with its line end takes 8 bytes for one digit, 9 for two and 10 for three: 10 * 8 +
    // 90 * 9 + 200 * 10 = 2890.
    EXPECT_EQ(Mtools("mtype", image, "::/GAMES/-DIRLIST").size(), 2890u);
    EXPECT_EQ(Mtools("mtype", image, "::/UTIL/NOTES.TXT"), std::string(7000, 'n'));
    EXPECT_EQ(Mtools("mtype", image, "::/UTIL/PACMAN.COM"), "xx");
    const std::string cat = Mtools("mtype", image, "::/CAT.DTA");
    EXPECT_EQ(cat, std::string(3200, '\0') + std::string(32, 'R'));
    const std::string save = Mtools("mdir -b", image, "::/GAMES/SAVE");
    EXPECT_NE(save.find("F69.SAV"), std::string::npos);
    EXPECT_EQ(save.find("F10.SAV"), std::string::npos);
    const std::string root = Mtools("mdir", image, "::");
    EXPECT_NE(root.find("SHORT    TXT"), std::string::npos);
    EXPECT_EQ(root.find("Long File Name"), std::string::npos) << "the long name went with the old name";
    // The boot sector's label field moved with the root entry.
    const std::vector<std::uint8_t> bytes = FileBytes(image);
    // The label field of a FAT12 or FAT16 boot sector is the 11 bytes from offset 43.
    EXPECT_EQ(std::string(bytes.begin() + 43, bytes.begin() + 54), "NEW LABEL  ");
  }
}

// The byte reported for the drive has to be the one mkfs.fat was told to write, even where several
// bytes go with the same image size.
TEST_F(ImageDriveTest, TheMediaByteOfTheBootSector) {
  for (const int media : {0xFF, 0xFE, 0xFD, 0xFC, 0xF9, 0xF0, 0xF8}) {
    SCOPED_TRACE(media);
    const fs::path image = tree_.Path("media.img");
    char option[16];
    std::snprintf(option, sizeof option, "-M 0x%02X", media);
    // The bytes from 0xFC up get a 160K image and the others, 0xF9, 0xF0 and 0xF8, a 720K one.
    MakeImage(image, media >= 0xFC ? 160 : 720, "", option);
    Dos dos(Drives(image));
    EXPECT_EQ(dos.DriveMedia(1).media, media);
  }
}

// Here the root has no label entry to replace, so the call must add one. Before that, a disk
// without a label reads as 11 blanks and not as an error.
TEST_F(ImageDriveTest, ALabelIsCreatedOnADiskWithoutOne) {
  const fs::path image = tree_.Path("bare.img");
  MakeImage(image, 720, "");
  Dos dos(Drives(image));
  EXPECT_EQ(CurrentLabel(dos, 'A'), std::string(11, ' '));
  LabelBuffer b = Buffer('A', "FRESH");
  ASSERT_EQ(dos.VolumeLabel(b), 0);
  EXPECT_EQ(CurrentLabel(dos, 'A'), "FRESH      ");
  EXPECT_EQ(Mtools("mlabel -s", image, "::"), " Volume label is FRESH      \n");
  EXPECT_EQ(FsckImage(image), "");
}

TEST_F(ImageDriveTest, AnImageThatCannotBeWrittenIsWriteProtected) {
  const fs::path image = Filled(ImageKinds()[0]);
  const std::vector<std::uint8_t> before = FileBytes(image);
  // The refusals below come from the file mode, so the test needs an ordinary user: root may write
  // regardless of the mode.
  fs::permissions(image, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Dos dos(Drives(image));
  // Turns an action into the number of the FileError it throws, or 0 when it succeeds, so that a
  // change that gets through shows up as 0 instead of 70.
  const auto number = [&](const std::function<void()>& f) {
    try {
      f();
    } catch (const FileError& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(number([&] { dos.Open("A:\\NEW.TXT", OpenMode::kOutput); }), 70);
  EXPECT_EQ(number([&] { dos.WriteFileAtomically("A:\\README.TXT", "x"); }), 70);
  EXPECT_EQ(number([&] { dos.Delete("A:\\README.TXT"); }), 70);
  EXPECT_EQ(number([&] { dos.Rename("A:\\README.TXT", "A:\\X.TXT"); }), 70);
  // Opening for random access succeeds on a protected disk, because reading is allowed; the
  // refusal comes at the write.
  DosFile records = dos.Open("A:\\README.TXT", OpenMode::kRandom);  // readable, not writable
  std::vector<std::uint8_t> head(4);
  records.ReadAt(0, head);
  EXPECT_EQ(head, std::vector<std::uint8_t>(4, 'x'));
  EXPECT_EQ(number([&] { records.WriteAt(0, head); }), 70);
  LabelBuffer b = Buffer('A', "NOPE");
  EXPECT_EQ(dos.VolumeLabel(b), 70);
  EXPECT_EQ(b[1], 0xFF);
  // A refused change must not leave half its work behind, so the image is compared byte for byte.
  EXPECT_EQ(FileBytes(image), before);

  // From here the disk can be written and the read-only attribute of the file itself gives the 70.
  fs::permissions(image, fs::perms::owner_write, fs::perm_options::add);
  Dos writable(Drives(image));  // a read-only file on a writable disk
  EXPECT_EQ(number([&] { writable.Open("A:\\READONLY.DOC", OpenMode::kOutput); }), 70);
  EXPECT_EQ(number([&] { writable.Delete("A:\\READONLY.DOC"); }), 70);
  // Opening a directory as a file is a different error, 75.
  EXPECT_EQ(number([&] { writable.Open("A:\\GAMES", OpenMode::kInput); }), 75);
}

// Changes the disk in two ways while one Dos stays alive: A: has its file overwritten under the
// same path, and B: is a link that is pointed at another file. Both drives must notice at their
// next use, since what was read from the first image does not describe the second.
TEST_F(ImageDriveTest, AnotherImageInTheDriveIsReadAgain) {
  const fs::path one = tree_.Path("one.img");
  const fs::path two = tree_.Path("two.img");
  MakeImage(one, 360, "ONE");
  MakeImage(two, 1440, "TWO");
  const fs::path drive = tree_.Path("drive.img");
  fs::copy_file(one, drive);
  tree_.Link("link.img", one);
  DriveMap map = Drives(drive);
  map.Map('B', tree_.Path("link.img").string());
  Dos dos(map);
  EXPECT_EQ(CurrentLabel(dos, 'A'), "ONE        ");
  EXPECT_EQ(CurrentLabel(dos, 'B'), "ONE        ");
  // Left open across the change, with a write to it, to see what its Close does afterwards.
  DosFile open = dos.Open("A:\\KEEP.TXT", OpenMode::kOutput);
  open.Write("x");

  fs::copy_file(two, drive, fs::copy_options::overwrite_existing);  // copied over it
  fs::remove(tree_.Path("link.img"));
  tree_.Link("link.img", two);  // the link pointed at another image
  EXPECT_EQ(CurrentLabel(dos, 'A'), "TWO        ");
  EXPECT_EQ(CurrentLabel(dos, 'B'), "TWO        ");
  // 0xF0 is the media byte of the 1440K image, so the boot sector was read again and not just the
  // label.
  EXPECT_EQ(dos.DriveMedia(1).media, 0xF0);
  try {
    open.Close();  // the file of the other disk is not written onto this one
    // ADD_FAILURE records the failure and goes on, so the checks after the swap still run.
    ADD_FAILURE() << "the swap went unnoticed";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), 71);
  }
  // The new disk has no trace of the file that belonged to the old one.
  EXPECT_FALSE(dos.Exists("A:\\KEEP.TXT"));
  fs::remove(drive);
  EXPECT_EQ(CurrentLabel(dos, 'A'), "error 71") << "no disk in the drive";
}

// The mapped path does not exist when the Dos is made. That must not be remembered as final: the
// first use gives 71, and once the link is there the same Dos reads the disk.
TEST_F(ImageDriveTest, AnImagePutWhereNothingWasAtTheStart) {
  MakeImage(tree_.Path("late.img"), 720, "LATE");
  DriveMap map = tree_.Drives();
  map.Map('D', tree_.Path("link.img").string());
  Dos dos(map);
  EXPECT_EQ(CurrentLabel(dos, 'D'), "error 71");
  tree_.Link("link.img", tree_.Path("late.img"));
  EXPECT_EQ(CurrentLabel(dos, 'D'), "LATE       ");
  // Drive number 4 is D:, and 0xF9 is the media byte of a 720K disk.
  EXPECT_EQ(dos.DriveMedia(4).media, 0xF9);
}

// Two letters for one image have to compare as one disk, whatever the case of the path.
TEST_F(ImageDriveTest, SameFileThroughTwoLettersOfOneImage) {
  const fs::path image = Filled(ImageKinds()[0]);
  DriveMap map = Drives(image);
  map.Map('B', image.string());
  Dos dos(map);
  EXPECT_TRUE(dos.SameFile("A:\\README.TXT", "b:\\readme.txt"));
  // The ".." is resolved before comparing, and NEW.TXT does not have to exist.
  EXPECT_TRUE(dos.SameFile("A:\\GAMES\\..\\NEW.TXT", "B:\\NEW.TXT"));
  EXPECT_FALSE(dos.SameFile("A:\\README.TXT", "B:\\IO.SYS"));
  EXPECT_FALSE(dos.SameFile("A:\\README.TXT", "C:\\README.TXT"));
  // A file inside an image has no path of its own on the host.
  EXPECT_THROW(dos.HostPath("A:\\README.TXT"), FileError);
}

// Damage of every kind gives DOS errors on every service, never a crash or a hang, and
// nothing is written outside the image.
TEST_F(ImageDriveTest, DamagedImagesGiveErrors) {
  const ImageKind& floppy = ImageKinds()[2];  // 1.44M: 512-byte clusters
  const fs::path good = Filled(floppy);
  const std::vector<std::uint8_t> bytes = FileBytes(good);
  const FatLayout layout = *ReadBootSector({bytes.data(), 512});
  // The root entry of GAMES, and its first cluster.
  std::uint64_t games = 0;
  // Directory entries are 32 bytes and start with the name as 11 characters, padded with blanks
  // and without a dot.
  for (std::uint64_t at = layout.root_offset; at < layout.data_offset; at += 32) {
    if (std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at) + 11) == "GAMES      ") {
      games = at;
      break;
    }
  }
  // Offset 0 is the boot sector, so 0 can stand for not found.
  ASSERT_NE(games, 0u);
  // Bytes 26 and 27 of an entry are its first cluster, low byte first.
  const std::uint16_t games_cluster = static_cast<std::uint16_t>(bytes[games + 26] | bytes[games + 27] << 8);
  // Returns a copy of the good image with one table entry changed. Both tables get the same value,
  // so the damage cannot be avoided by reading the second one.
  const auto fat12_entry = [&](std::uint16_t cluster, std::uint16_t value) {
    std::vector<std::uint8_t> changed = bytes;
    for (std::uint32_t copy = 0; copy < 2; ++copy) {
      // An entry is 12 bits, one and a half bytes: cluster 5 starts at byte 5 + 2 = 7 of the
      // table.
      const std::size_t at = layout.fat_offset + copy * layout.fat_bytes + cluster + cluster / 2;
      std::uint16_t pair = static_cast<std::uint16_t>(changed[at] | changed[at + 1] << 8);
      // Two entries share three bytes. An even cluster has the low 12 bits of the pair and an odd
      // one the high 12, and the neighbour's 4 bits must survive. For cluster 3 set to 3, the low
      // digit is kept and 0x0030 is added.
      pair = cluster % 2 == 0 ? static_cast<std::uint16_t>((pair & 0xF000) | value)
                              : static_cast<std::uint16_t>((pair & 0x000F) | value << 4);
      changed[at] = static_cast<std::uint8_t>(pair);
      changed[at + 1] = static_cast<std::uint8_t>(pair >> 8);
    }
    return changed;
  };
  std::vector<std::uint8_t> past_end = bytes;
  past_end[games + 26] = 0xF0;  // cluster 0xFF0, beyond the 2847 of the disk
  past_end[games + 27] = 0x0F;
  std::vector<std::uint8_t> zero_bpb = bytes;
  // Bytes 11 to 35 hold the geometry; the rest of the image stays as it was.
  std::fill(zero_bpb.begin() + 11, zero_bpb.begin() + 36, 0);
  std::vector<std::uint8_t> absurd = bytes;
  // Sectors per cluster must be a power of two.
  absurd[13] = 3;  // three sectors per cluster
  // Cut where the data area begins: the tables and the root are still there, so the label can be
  // read, but no cluster of any directory or file is.
  std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(layout.data_offset));

  struct Case {
    const char* name;
    std::vector<std::uint8_t> image;
    std::string games_listing;  // what a search of \GAMES gives
    int read_error;             // reading a file inside GAMES\SAVE
    int label;                  // the label call's result
  };
  const Case cases[] = {
      {"a FAT loop", fat12_entry(games_cluster, games_cluster), "code 31", 72, 0},
      {"a directory cluster past the end", past_end, "code 31", 72, 0},
      {"a zeroed BPB", zero_bpb, "code 21", 71, 71},
      {"an absurd BPB", absurd, "code 21", 71, 71},
      {"truncated", truncated, "code 27", 72, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path image = tree_.Path("damaged.img");
    {
      // The stream is a temporary that closes at the end of the statement, so the bytes are in the
      // file before its size is taken.
      std::ofstream(image, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(c.image.data()), static_cast<std::streamsize>(c.image.size()));
    }
    const auto size = fs::file_size(image);
    Dos dos(Drives(image));
    // Records may come before the failure, as when a looping directory is read once through, so
    // the last line is the one to compare.
    EXPECT_EQ(Listing(dos, "A:\\GAMES\\*.*").back(), c.games_listing);
    try {
      ReadAll(dos, "A:\\GAMES\\SAVE\\SLOT1.SAV");
      ADD_FAILURE() << "read from a damaged disk";
    } catch (const FileError& e) {
      EXPECT_EQ(e.number(), c.read_error);
    }
    LabelBuffer b = Buffer('A');
    EXPECT_EQ(dos.VolumeLabel(b), c.label);
    // A label result of 0 marks the images whose boot sector is accepted. Their damage lies
    // deeper, so the drive still reports its media and its one sector per cluster; the two with a
    // bad BPB report 0xFF and 0xFFFF.
    const bool readable = c.label == 0;
    EXPECT_EQ(dos.DriveMedia(1).invalid, readable ? 0 : 0xFF);
    EXPECT_EQ(dos.FreeSpace(1).sectors_per_cluster, readable ? 1 : 0xFFFF);
    // Writing into the damaged directory fails; the image keeps its size.
    EXPECT_THROW(dos.WriteFileAtomically("A:\\GAMES\\SAVE\\NEW.TXT", std::string(3000, 'n')), FileError);
    EXPECT_EQ(fs::file_size(image), size);
  }
}

// Makes the entry of SAVE point back at the first cluster of GAMES. Each chain of clusters is
// sound by itself, so this is a loop of directories and not the table loop of the test above.
TEST_F(ImageDriveTest, ADirectoryInsideItselfEndsTheWalk) {
  const fs::path image = Filled(ImageKinds()[2]);
  std::vector<std::uint8_t> bytes = FileBytes(image);
  const FatLayout layout = *ReadBootSector({bytes.data(), 512});
  const auto entry_at = [&](std::uint64_t from, std::uint64_t to, const std::string& name) {
    for (std::uint64_t at = from; at < to; at += 32) {
      if (std::equal(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at))) return at;
    }
    return std::uint64_t{0};
  };
  const std::uint64_t games = entry_at(layout.root_offset, layout.data_offset, "GAMES      ");
  // Clusters are numbered from 2, so cluster 2 lies at data_offset itself and cluster 5 lies 3 *
  // cluster_bytes after it.
  const std::uint64_t games_data =
      layout.data_offset + (bytes[games + 26] + 256u * bytes[games + 27] - 2u) * layout.cluster_bytes;
  // Searches just the first cluster of GAMES, which is 512 / 32 = 16 entries on this disk.
  const std::uint64_t save = entry_at(games_data, games_data + layout.cluster_bytes, "SAVE       ");
  ASSERT_NE(save, 0u);
  bytes[save + 26] = bytes[games + 26];  // GAMES\SAVE is GAMES again
  bytes[save + 27] = bytes[games + 27];
  std::ofstream(image, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Dos dos(Drives(image));
  // GAMES itself was not touched and still lists completely.
  EXPECT_EQ(Listing(dos, "A:\\GAMES\\*.*").size(), 5u);
  EXPECT_EQ(Listing(dos, "A:\\GAMES\\SAVE\\*.*"), std::vector<std::string>{"code 31"});
  // PACMAN.COM is a file of GAMES, so following the loop would find it here.
  EXPECT_FALSE(dos.Exists("A:\\GAMES\\SAVE\\PACMAN.COM"));
}

// The file layer's number of what an action throws, 0 when it throws nothing.
int ErrorNumber(const std::function<void()>& action) {
  try {
    // Exceptions other than FileError pass through and fail the test.
    action();
  } catch (const FileError& e) {
    return e.number();
  }
  return 0;
}

// XDG_CONFIG_HOME set to a folder of the test's for as long as it lives.
class ConfigHome {
 public:
  // Must be made before DriveMap::Load, which looks for the drives file under this folder. The old
  // value is copied first, since setenv may invalidate the pointer from getenv.
  explicit ConfigHome(const fs::path& folder) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    if (saved != nullptr) saved_ = saved;
    // Keeps a variable that was unset apart from one set to an empty value, so the destructor can
    // restore either.
    had_ = saved != nullptr;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~ConfigHome() {
    if (had_) {
      setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// A drives file naming what cannot be a drive (a broken boot sector, a text file, a damaged
// archive, nothing at all, a pipe) starts like any other: each such drive is not ready when
// it is used, the others work, and a drive mended meanwhile works at its next use.
TEST(DrivesFileImages, ADriveThatCannotBeUsedFailsAloneWhenUsed) {
  FixtureTree tree;
  tree.File("a/ONE.TXT", "1");
  tree.Dir("c");
  MakeImage(tree.Path("broken.img"), 360, "BROKEN");
  {
    std::fstream image(tree.Path("broken.img"), std::ios::binary | std::ios::in | std::ios::out);
    // Offset 11 is the sector size and offset 16 the number of tables. The writes give their
    // length because the bytes are zeros, which would end a C string.
    image.seekp(11);
    image.write("\0\0", 2);  // bytes per sector 0
    image.seekp(16);
    image.write("\0", 1);  // no FAT
  }
  tree.File("notes.txt", "not a disk\n");
  // The length of 10 is needed for the same reason: the text has zeros inside.
  tree.File("cut.zip", std::string("PK\x03\x04\x14\0\0\0\x08\0", 10));  // a zip's first bytes only
  // A plain open of a pipe for reading waits until somebody writes to it, so a drive that opened
  // it without looking would hang the test.
  ASSERT_EQ(mkfifo(tree.Path("pipe").c_str(), 0600), 0);
  const ConfigHome config(tree.Path("config"));
  const std::string dir = tree.root().string();
  tree.File("config/orbinex/drives", "A: " + dir + "/a\nB: " + dir + "/broken.img\nC: " + dir + "/c\nD: " + dir +
                                         "/notes.txt\nE: " + dir + "/cut.zip\nF: " + dir + "/missing\nG: " + dir +
                                         "/pipe\n");
  // Loading the map and making the Dos must both succeed, although five of the seven drives are
  // unusable.
  Dos dos(DriveMap::Load());
  // Not ready, or the damage an archive that is one shows.
  const struct {
    char drive;
    const char* listing;
    int error;
  } cases[] = {
      {'B', "code 21", 71}, {'D', "code 21", 71}, {'E', "code 31", 72}, {'F', "code 21", 71}, {'G', "code 21", 71}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.drive) + ":");
    const std::string root = std::string(1, c.drive) + ":\\";
    EXPECT_EQ(Listing(dos, root + "*.*"), std::vector<std::string>{c.listing});
    EXPECT_EQ(ErrorNumber([&] { dos.Open(root + "ONE.TXT", OpenMode::kInput); }), c.error);
    EXPECT_EQ(ErrorNumber([&] { dos.Open(root + "NEW.TXT", OpenMode::kOutput); }), c.error);
    // Turns the letter into the drive number: 'B' - 'A' + 1 = 2.
    EXPECT_EQ(dos.DriveMedia(c.drive - 'A' + 1).invalid, 0xFF);
    // A: is read again after each failing drive, to show that the failure stayed with that drive.
    EXPECT_EQ(Listing(dos, "A:\\*.*"), std::vector<std::string>{"ONE.TXT 20 1"});
  }
  // Without a backslash the path is relative to the current directory of C:, here its root.
  dos.Open("C:NEW.TXT", OpenMode::kOutput).Close();
  EXPECT_TRUE(tree.Exists("c/NEW.TXT"));
  // The image mended, the folder made: each works at its next use.
  fs::remove(tree.Path("broken.img"));
  MakeImage(tree.Path("broken.img"), 360, "MENDED");
  tree.File("missing/TWO.TXT", "22");
  // The same Dos is still in use, with no new load of the drives file.
  EXPECT_EQ(dos.DriveMedia(2).media, 0xFD);
  EXPECT_EQ(Listing(dos, "F:\\*.*"), std::vector<std::string>{"TWO.TXT 20 2"});
}

}  // namespace
}  // namespace ox5
