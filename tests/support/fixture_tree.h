#pragma once
// A temporary host directory tree for tests, removed again at the end of the test, and the
// drive map that shows it (or parts of it) as drive letters.
//
//   FixtureTree tree;
//   tree.File("GAMES/PACMAN.COM", "MZ...");
//   tree.Modified("GAMES/PACMAN.COM", 1989, 4, 1, 12, 30, 0);
//   Dos dos(tree.Drives());            // C: is the tree's root
//   Dos two(tree.Drives({{'A', "floppy"}, {'C', "hd"}}));
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/drives.h"

namespace ox5 {

class FixtureTree {
 public:
  FixtureTree();  // a fresh, empty directory
  ~FixtureTree();
  FixtureTree(const FixtureTree&) = delete;
  FixtureTree& operator=(const FixtureTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The host path of a path relative to the root ("GAMES/PACMAN.COM").
  std::filesystem::path Path(std::string_view relative) const;

  // A file with these bytes; missing directories on the way are made.
  void File(std::string_view relative, std::string_view contents = {});
  void Dir(std::string_view relative);
  // A symbolic link at relative pointing to target (taken as it is: relative or absolute).
  void Link(std::string_view relative, const std::filesystem::path& target);
  // Sets the modification time, in local time.
  void Modified(std::string_view relative, int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // Takes away (or gives back) the write permission of everyone.
  void ReadOnly(std::string_view relative, bool read_only = true);

  std::string Read(std::string_view relative) const;  // a file's bytes
  bool Exists(std::string_view relative) const;

  // C: is the root, the current drive.
  DriveMap Drives() const;
  // Each letter a directory below the root (made when missing; "" is the root itself);
  // the current drive is C: when it is among them, else the first.
  DriveMap Drives(std::initializer_list<std::pair<char, std::string_view>> letters);

 private:
  std::filesystem::path root_;
};

// A file's whole contents as text or as bytes (empty when it cannot be read).
std::string FileText(const std::filesystem::path& path);
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path);

}  // namespace ox5
