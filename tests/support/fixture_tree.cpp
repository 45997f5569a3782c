/*
 * Makes a uniquely named folder below the system's temporary directory, fills it with files,
 * links, times and permissions, and removes it when the object ends. The other calls turn their
 * relative name into a host path with Path, which rests on root_, set once in the constructor.
 * File and Link make missing parent folders; Modified and ReadOnly need an entry that is already
 * there. A DriveMap from Drives names folders that go away with the tree.
 */
#include "tests/support/fixture_tree.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

namespace ox5 {

namespace fs = std::filesystem;

FixtureTree::FixtureTree() {
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0;; ++attempt) {
    fs::path candidate = base / ("ox5-fixture-" + std::to_string(random()));
    // create_directory gives false for a name that already exists, so only a folder made by this
    // very call is taken and tests running side by side do not share one.
    if (fs::create_directory(candidate)) {
      root_ = fs::canonical(candidate);
      return;
    }
    // Attempts count from 0, so the 102nd taken name in a row gives up.
    if (attempt > 100) throw std::runtime_error("cannot make a fixture directory");
  }
}

FixtureTree::~FixtureTree() {
  std::error_code ec;
  // Read-only directories would keep their contents; give the permission back first.
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::end(it); it.increment(ec)) {
    // permissions follows symbolic links, so a link to a directory is passed over; otherwise the
    // mode of a folder outside the tree could change.
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
  }
  // The iterator visits what is below root_ but not root_ itself.
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
}

fs::path FixtureTree::Path(std::string_view relative) const {
  // Joining an empty path would leave a trailing separator on root_.
  return relative.empty() ? root_ : root_ / fs::path(relative);
}

void FixtureTree::File(std::string_view relative, std::string_view contents) {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void FixtureTree::Dir(std::string_view relative) { fs::create_directories(Path(relative)); }

void FixtureTree::Link(std::string_view relative, const fs::path& target) {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  fs::create_symlink(target, path);
}

void FixtureTree::Modified(std::string_view relative, int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0: April 1989 becomes 89 and 3.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 lets mktime work out whether daylight saving time held on that date.
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  const auto system_time = std::chrono::system_clock::from_time_t(when);
  fs::last_write_time(Path(relative), std::chrono::file_clock::from_sys(system_time));
}

void FixtureTree::ReadOnly(std::string_view relative, bool read_only) {
  constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // Taking away clears all three write bits, giving back sets the owner's alone: 0664 becomes 0444
  // and then 0644.
  fs::permissions(Path(relative), read_only ? kWrite : fs::perms::owner_write,
                  read_only ? fs::perm_options::remove : fs::perm_options::add);
}

std::string FixtureTree::Read(std::string_view relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Path(relative).string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FixtureTree::Exists(std::string_view relative) const {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is missing still exists here.
  return fs::exists(fs::symlink_status(Path(relative), ec));
}

DriveMap FixtureTree::Drives() const {
  DriveMap map;
  map.Map('C', root_.string());
  map.current_drive = 3;
  return map;
}

DriveMap FixtureTree::Drives(std::initializer_list<std::pair<char, std::string_view>> letters) {
  DriveMap map;
  // 0 means no drive chosen yet. The first letter fills it and C: replaces it: A, C, D gives A,
  // then C, and D changes nothing.
  map.current_drive = 0;
  for (const auto& [letter, relative] : letters) {
    if (!relative.empty()) Dir(relative);
    map.Map(letter, Path(relative).string());
    if (DriveNumber(letter) == 3 || map.current_drive == 0) map.current_drive = DriveNumber(letter);
  }
  return map;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace ox5
