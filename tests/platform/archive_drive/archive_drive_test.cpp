// CD-ROM images and archives as drives through the DOS services: files read from the tree,
// every write refused with 70, the tree read again after the file changed, and the limits.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/archive_drive/archive_tree.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/image_drive/fat_volume.h"
#include "tests/support/fat_images.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

// Gives each entry as "name attribute size", with the attribute in decimal: 1 is read-only, 16 a
// directory. The same record goes from the first search into the next ones. Running out of files
// is the normal end and adds nothing; another code becomes a last line such as "code 21", so a
// failed search cannot pass for an empty directory.
std::vector<std::string> Listing(Dos& dos, const std::string& search) {
  std::vector<std::string> lines;
  FindRecord r;
  int code = dos.DirSearch(kFindFirst, 0xFF, search, r);
  for (; code == 0; code = dos.DirSearch(kFindNext, 0xFF, search, r)) {
    lines.push_back(r.name() + " " + std::to_string(r.attribute()) + " " + std::to_string(r.size32()));
  }
  if (code != doserr::kNoMoreFiles) lines.push_back("code " + std::to_string(code));
  return lines;
}

// A zip of the files given as name -> contents, made by zip in a folder of its own.
fs::path MakeZip(FixtureTree& tree, const std::string& zip_name,
                 const std::vector<std::pair<std::string, std::string>>& files) {
  // The folder is named after the zip, so two archives made in one tree do not pick up each
  // other's files.
  const fs::path dir = tree.Path(zip_name + ".d");
  for (const auto& [name, contents] : files) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary) << contents;
  }
  const fs::path zip = tree.Path(zip_name);
  // Changing into the folder first makes the member names relative to it, so READ.ME lands in the
  // archive's root and not under the fixture's path.
  RunCommand("cd " + Quote(dir.string()) + " && zip -q -r " + Quote(zip.string()) + " .");
  return zip;
}

Dos DosWithA(const fs::path& file) {
  DriveMap map;
  map.Map('A', file.string());
  return Dos(map);
}

// Returns the number of the FileError that the call throws, or 0 when it throws nothing. An
// exception of another type passes through and fails the test.
int ErrorNumber(const std::function<void()>& call) {
  try {
    call();
  } catch (const FileError& e) {
    return e.number();
  }
  return 0;
}

TEST(ArchiveDriveTest, FilesAreReadAndEveryWriteIsRefusedAsWriteProtected) {
  FixtureTree tree;
  // 70000 bytes is more than 16 bits can count, so the size in the listing and the read near the
  // end both go past 65535.
  const fs::path zip = MakeZip(tree, "a.zip", {{"READ.ME", "hello, disk"}, {"sub/inner.txt", std::string(70000, 'z')}});
  Dos dos = DosWithA(zip);
  EXPECT_EQ(Listing(dos, "A:\\*.*"), (std::vector<std::string>{"READ.ME 1 11", "SUB 16 0"}));
  EXPECT_EQ(Listing(dos, "A:\\SUB\\*.*"), (std::vector<std::string>{". 16 0", ".. 16 0", "INNER.TXT 1 70000"}));
  // host_name is filled only where it differs from the short name: "sub" is listed as SUB, while
  // READ.ME is the same in both and leaves it empty.
  FindRecord found;  // the members' own names beside the short ones
  ASSERT_EQ(dos.DirSearch(kFindFirst, 0xFF, "A:\\SUB", found), 0);
  EXPECT_EQ(found.host_name, "sub");
  ASSERT_EQ(dos.DirSearch(kFindFirst, 0xFF, "A:\\READ.ME", found), 0);
  EXPECT_EQ(found.host_name, "");

  DosFile f = dos.Open("A:\\READ.ME", OpenMode::kInput);
  std::string text;
  ASSERT_TRUE(f.ReadLine(text));
  EXPECT_EQ(text, "hello, disk");
  DosFile big = dos.Open("A:\\SUB\\INNER.TXT", OpenMode::kInput);
  std::vector<std::uint8_t> tail(10);
  // Offset 69990 plus 10 bytes ends exactly at the file's last byte, 70000 in all.
  big.ReadAt(69990, tail);
  EXPECT_EQ(std::string(tail.begin(), tail.end()), std::string(10, 'z'));

  // Drives are numbered from 1 here, so 1 is A.
  EXPECT_EQ(dos.FreeSpace(1).free_clusters, 0);
  EXPECT_EQ(dos.DriveMedia(1).media, 0xF8);
  const struct {
    const char* name;
    std::function<void()> call;
    int error;
  } writes[] = {
      {"new file", [&] { dos.Open("A:\\NEW.TXT", OpenMode::kOutput); }, err::kWriteProtected},
      {"overwrite", [&] { dos.Open("A:\\READ.ME", OpenMode::kOutput); }, err::kWriteProtected},
      {"append", [&] { dos.Open("A:\\READ.ME", OpenMode::kAppend); }, err::kWriteProtected},
      {"record write",
       [&] {
         // The open and the write share one call, so the row holds whichever of the two raises the
         // error.
         DosFile r = dos.Open("A:\\READ.ME", OpenMode::kRandom);
         const std::uint8_t byte = 1;
         r.WriteAt(0, {&byte, 1});
       },
       err::kWriteProtected},
      {"rename", [&] { dos.Rename("A:\\READ.ME", "A:\\OTHER.ME"); }, err::kWriteProtected},
      {"delete", [&] { dos.Delete("A:\\*.ME"); }, err::kWriteProtected},
      {"atomic write", [&] { dos.WriteFileAtomically("A:\\LIST.TXT", "x"); }, err::kWriteProtected},
      {"missing file", [&] { dos.Open("A:\\NONE.TXT", OpenMode::kInput); }, 53},
  };
  // The last row is a plain read of a missing file. Its 53 shows that the drive does not answer
  // every failing call with the write-protect error.
  for (const auto& w : writes) EXPECT_EQ(ErrorNumber(w.call), w.error) << w.name;
  // A member lies inside the archive file: it has no path of its own on the host.
  EXPECT_EQ(ErrorNumber([&] { dos.HostPath("A:\\READ.ME"); }), err::kPathFileAccess);
}

TEST(ArchiveDriveTest, AnotherArchiveInItsPlaceIsReadAgain) {
  FixtureTree tree;
  const fs::path zip = MakeZip(tree, "a.zip", {{"FIRST.TXT", "1"}});
  const fs::path other = MakeZip(tree, "b.zip", {{"SECOND.TXT", "22"}});
  Dos dos = DosWithA(zip);
  EXPECT_EQ(Listing(dos, "A:\\*.*"), std::vector<std::string>{"FIRST.TXT 1 1"});
  // The rename puts the second archive at the path that is already mapped, while the same Dos
  // object lives on. A tree kept from the first listing would still show FIRST.TXT.
  fs::rename(other, zip);
  EXPECT_EQ(Listing(dos, "A:\\*.*"), std::vector<std::string>{"SECOND.TXT 1 2"});
}

TEST(ArchiveDriveTest, TreesOverTheLimitsAreRefused) {
  FixtureTree tree;
  const fs::path zip = MakeZip(tree, "a.zip", {{"A", "1"}, {"B", "2"}, {"C/D", "3"}});
  EXPECT_EQ(ReadArchiveTree(ArchiveSource{zip.string()}).nodes.size(), 5u);  // root, A, B, C, D
  const auto number = [&](ArchiveLimits limits) {
    return ErrorNumber([&] { ReadArchiveTree(ArchiveSource{zip.string()}, limits); });
  };
  // The tree has five nodes with its root, so a limit of 4 refuses it, while the limit of 5 below
  // lets it through: the limit itself is still allowed.
  EXPECT_EQ(number(ArchiveLimits{4, 1u << 20}), err::kDiskMedia);
  // With 1000 nodes allowed, the refusal can come only from the second limit, 200.
  EXPECT_EQ(number(ArchiveLimits{1000, 200}), err::kDiskMedia);
  EXPECT_EQ(number(ArchiveLimits{5, 1u << 20}), 0);
}

TEST(ArchiveDriveTest, DrivesFileTakesArchivesAndImagesAndAnyOtherFileIsNotReady) {
  FixtureTree tree;
  const fs::path zip = MakeZip(tree, "a.zip", {{"A.TXT", "1"}});
  const fs::path image = tree.Path("floppy.img");
  MakeImage(image, 360, "FLOPPY");
  const fs::path text = tree.Path("notes.txt");
  std::ofstream(text) << "not a disk\n";
  const DriveMap map = DriveMap::Parse("A: " + zip.string() + "\nB: " + image.string() + "\n", "drives");
  EXPECT_EQ(map.Root(1), zip.string());
  // Parsing accepts the path of a text file without complaint; the error shows up only when the
  // drive is searched, as code 21, drive not ready.
  Dos other(DriveMap::Parse("A: " + text.string() + "\n", "drives"));
  EXPECT_EQ(Listing(other, "A:\\*.*"), std::vector<std::string>{"code 21"});
  Dos dos(map);
  // 0xFD is the media byte of a 360 KB floppy, whereas a drive over an archive answers 0xF8, so
  // the byte tells which kind of drive was chosen for B.
  EXPECT_EQ(dos.DriveMedia(2).media, 0xFD);  // the FAT image stays a FAT image
  EXPECT_EQ(Listing(dos, "A:\\*.*"), std::vector<std::string>{"A.TXT 1 1"});
}

TEST(ArchiveDriveTest, TheVolumeIdentifierOfACdRomImage) {
  // One 2048-byte sector laid out as an ISO 9660 volume descriptor: the type in byte 0, "CD001"
  // from byte 1 and the identifier from byte 40, padded with blanks that the result must not keep.
  std::vector<std::uint8_t> descriptor(2048, 0);
  descriptor[0] = 1;
  const std::string magic = "CD001", id = "SHAREWARE 1994                  ";
  std::copy(magic.begin(), magic.end(), descriptor.begin() + 1);
  std::copy(id.begin(), id.end(), descriptor.begin() + 40);
  EXPECT_EQ(IsoVolumeIdentifier(descriptor), "SHAREWARE 1994");
  // Only the type changes; the magic and the identifier stay in place, so the type alone must
  // cause the refusal.
  descriptor[0] = 2;
  EXPECT_EQ(IsoVolumeIdentifier(descriptor), std::nullopt);
}

}  // namespace
}  // namespace ox5
