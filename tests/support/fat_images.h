#pragma once
// FAT disk images for tests, made at test time with mkfs.fat and filled with mtools, and the
// same tools' view of them for comparison.
//
//   FixtureTree tree;
//   const auto image = tree.Path("games.img");
//   MakeImage(image, 1440, "GAMES");
//   Mtools("mmd", image, "::/SAVE");
//   EXPECT_EQ(FsckImage(image), "");
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ox5 {

// The standard floppy and hard-disk sizes of the tests, with what mkfs.fat makes of them.
struct ImageKind {
  const char* name;
  int kilobytes;
  const char* mkfs_options;
  std::uint8_t media;
  int disk_type;  // the catalog's disk type code of that media byte
};
const std::vector<ImageKind>& ImageKinds();  // 360K, 720K, 1.44M, 16M FAT16

// Runs a shell command line; its standard output. Throws std::runtime_error with the output
// when it exits with another status than expected.
std::string RunCommand(const std::string& command, int expected_status = 0);
std::string Quote(const std::string& text);

// A fresh FAT image of that size and label (empty label: none).
void MakeImage(const std::filesystem::path& image, int kilobytes, const std::string& label,
               const std::string& mkfs_options = "");
// One mtools command on an image: Mtools("mcopy -m", image, "'a b.txt' ::/DIR").
std::string Mtools(const std::string& tool, const std::filesystem::path& image, const std::string& arguments);

// The standard contents: nested directories, long file names, a hidden, a system and a
// read-only file, fixed dates (in local time). scratch is a folder for the files on the way.
void FillImage(const std::filesystem::path& image, const std::filesystem::path& scratch);

// Damage for the tests of damaged disks: the first cluster of a root directory entry ("GAMES",
// 8 + 3 blank-padded without the dot) made to point at itself in every table (FAT12 only).
void LoopRootEntryChain(const std::filesystem::path& image, const std::string& fcb_name);

// What "fsck.fat -n" finds wrong with an image: "" when it is clean, else its report.
std::string FsckImage(const std::filesystem::path& image);

// Every file of the image as mtools lists it (mdir -/ -a for names, sizes and dates, mattrib
// for attributes), one line per file in the form of the catalog tree's FILE lines:
// "\GAMES\SAVE PACMAN.COM size 2 date 06/15/91 attr R--A".
std::vector<std::string> MtoolsFiles(const std::filesystem::path& image);

}  // namespace ox5
