/*
 * Makes FAT disk images with mkfs.fat, fills and lists them with mtools, and checks them with
 * fsck.fat, so that tests can compare the program's view of an image with that of independent
 * tools. An image is made first, then filled, and may then be damaged on purpose or listed. The
 * tools run through the shell, so paths are quoted, while option strings are passed as they are to
 * split into words.
 */
#include "tests/support/fat_images.h"

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/codepage/dos_text.h"
#include "platform/image_drive/fat_volume.h"

namespace ox5 {

namespace fs = std::filesystem;

namespace {

// mtools checks the image's geometry against a drive table of its own; the images here are
// their own geometry.
constexpr const char* kMtoolsEnvironment = "MTOOLS_SKIP_CHECK=1 ";

// Takes local time. The tm structure counts years from 1900 and months from 0, so June 1991 is
// stored as 91 and 5; tm_isdst of -1 leaves it to mktime whether summer time applied on that day.
void SetModified(const fs::path& path, int year, int month, int day, int hour, int minute) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
}

}  // namespace

const std::vector<ImageKind>& ImageKinds() {
  static const std::vector<ImageKind> kinds = {
      {"360K", 360, "", 0xFD, 4},
      {"720K", 720, "", 0xF9, 6},
      {"1.44M", 1440, "", 0xF0, 7},
      {"16M", 16384, "-F 16", 0xF8, 5},
  };
  return kinds;
}

// Nothing is special to the shell inside single quotes except the quote itself, so each one closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string RunCommand(const std::string& command, int expected_status) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run: " + command);
  std::string output;
  std::array<char, 4096> buffer;
  std::size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), got);
  const int status = pclose(pipe);
  // A command ended by a signal has no exit code; -1 can't equal a real one, so it counts as a
  // failure.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != expected_status) {
    throw std::runtime_error(command + " exited with " + std::to_string(code) + ":\n" + output);
  }
  return output;
}

void MakeImage(const fs::path& image, int kilobytes, const std::string& label, const std::string& mkfs_options) {
  // mkfs.fat -C refuses to write over an existing file.
  fs::remove(image);
  RunCommand("mkfs.fat -C " + mkfs_options + (label.empty() ? "" : " -n " + Quote(label)) + " " +
             Quote(image.string()) + " " + std::to_string(kilobytes));
}

std::string Mtools(const std::string& tool, const fs::path& image, const std::string& arguments) {
  return RunCommand(kMtoolsEnvironment + tool + " -i " + Quote(image.string()) + " " + arguments);
}

void FillImage(const fs::path& image, const fs::path& scratch) {
  struct File {
    const char* dos_path;  // where on the image
    std::size_t size;
    int year, month, day, hour, minute;
    const char* attributes;  // for mattrib
  };
  const File files[] = {
      {"README.TXT", 100, 1991, 6, 15, 12, 34, ""},
      {"Long File Name.txt", 5000, 1995, 1, 31, 8, 0, ""},
      {"IO.SYS", 700, 1988, 3, 1, 0, 0, "+h +s"},
      {"SYSTEM.DAT", 40, 1989, 12, 24, 18, 30, "+s"},
      {"HIDDEN.TXT", 10, 1990, 2, 2, 2, 2, "+h"},
      {"READONLY.DOC", 1234, 1992, 7, 4, 9, 15, "+r"},
      {"GAMES/PACMAN.COM", 2, 1985, 3, 1, 10, 0, ""},
      {"GAMES/a long game name.exe", 3000, 1993, 11, 5, 16, 45, "+r"},
      {"GAMES/SAVE/SLOT1.SAV", 2100, 1994, 5, 6, 7, 8, ""},
      {"GAMES/SAVE/DEEP/x.txt", 1, 2001, 9, 10, 11, 12, ""},
      {"UTIL/ED.EXE", 0, 1999, 12, 31, 23, 58, ""},
  };
  // mcopy doesn't create directories, so they are all made first, parents before children.
  Mtools("mmd", image, "::/GAMES ::/GAMES/SAVE ::/GAMES/SAVE/DEEP ::/UTIL");
  fs::create_directories(scratch);
  for (const File& f : files) {
    const std::string dos_path = f.dos_path;
    // The scratch folder is flat: GAMES/SAVE/SLOT1.SAV is kept there as SLOT1.SAV. For a name
    // without a slash rfind gives npos, and npos + 1 wraps to 0, which takes the whole name. The
    // last parts must therefore differ within the table.
    const fs::path local = scratch / dos_path.substr(dos_path.rfind('/') + 1);
    // The temporary stream closes at the end of this statement, so the write is finished before
    // the time is set and can't renew it.
    std::ofstream(local, std::ios::binary) << std::string(f.size, 'x');
    SetModified(local, f.year, f.month, f.day, f.hour, f.minute);
    // The -m option carries the local file's modification time over to the image.
    Mtools("mcopy -m", image, Quote(local.string()) + " " + Quote("::/" + dos_path));
    if (*f.attributes != '\0') Mtools("mattrib", image, std::string(f.attributes) + " " + Quote("::/" + dos_path));
  }
}

// Makes the first cluster of a root file name itself as its successor, so that following the chain
// never reaches an end. fcb_name is the 11 bytes of the directory entry, name and extension padded
// with blanks and without a dot.
void LoopRootEntryChain(const fs::path& image, const std::string& fcb_name) {
  std::fstream file(image, std::ios::binary | std::ios::in | std::ios::out);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  const auto layout = ReadBootSector({bytes.data(), std::min<std::size_t>(bytes.size(), 512)});
  if (!layout || layout->fat16) throw std::runtime_error("not a FAT12 image");
  for (std::uint64_t at = layout->root_offset; at + 32 <= layout->data_offset; at += 32) {
    if (std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at) + 11) != fcb_name) {
      continue;
    }
    // Bytes 26 and 27 of a directory entry hold the first cluster, low byte first.
    const std::uint16_t cluster = static_cast<std::uint16_t>(bytes[at + 26] | bytes[at + 27] << 8);
    // Every copy of the FAT gets the same change, so the copies still agree with each other.
    for (std::uint32_t copy = 0; copy < layout->fat_count; ++copy) {
      // A FAT12 entry takes a byte and a half: cluster 5 starts at 5 + 2 = 7 bytes into the table.
      const std::size_t pos = layout->fat_offset + copy * layout->fat_bytes + cluster + cluster / 2;
      std::uint16_t pair = static_cast<std::uint16_t>(bytes[pos] | bytes[pos + 1] << 8);
      // An even cluster has the low 12 bits of the pair, an odd one the high 12. The remaining
      // four bits belong to the neighbouring entry and are kept. For cluster 5 the pair becomes
      // 0x0050 plus its old lowest digit.
      pair = cluster % 2 == 0 ? static_cast<std::uint16_t>((pair & 0xF000) | cluster)
                              : static_cast<std::uint16_t>((pair & 0x000F) | cluster << 4);
      const char two[2] = {static_cast<char>(pair & 0xFF), static_cast<char>(pair >> 8)};
      file.seekp(static_cast<std::streamoff>(pos));
      file.write(two, 2);
    }
    return;
  }
  throw std::runtime_error("no entry " + fcb_name);
}

// The -n option leaves the image unchanged. The result is empty only for exit status 0; otherwise
// it is what the tool printed, for the test to show.
std::string FsckImage(const fs::path& image) {
  FILE* pipe = popen(("fsck.fat -n " + Quote(image.string()) + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return "fsck.fat cannot be run";
  std::string output;
  std::array<char, 4096> buffer;
  std::size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), got);
  const int status = pclose(pipe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : output;
}

// Joins two listings by path: mattrib gives the attributes, mdir the names, sizes and dates.
// PACMAN.COM from FillImage gives a line beginning "\GAMES PACMAN.COM size 2 date 03/01/85".
std::vector<std::string> MtoolsFiles(const fs::path& image) {
  // Attributes by the path mattrib shows (long names where there are any).
  std::map<std::string, std::string> attributes;
  std::istringstream attrib(Mtools("mattrib -/", image, "::"));
  for (std::string line; std::getline(attrib, line);) {
    const auto at = line.find("::/");
    if (at == std::string::npos) continue;
    const std::string flags = line.substr(0, at);
    std::string text = "----";
    if (flags.find('R') != std::string::npos) text[0] = 'R';
    if (flags.find('H') != std::string::npos) text[1] = 'H';
    if (flags.find('S') != std::string::npos) text[2] = 'S';
    if (flags.find('A') != std::string::npos) text[3] = 'A';
    // Skipping only the two colons keeps the slash, so the key looks like /GAMES/PACMAN.COM, as it
    // is put together from mdir below.
    attributes[line.substr(at + 2)] = text;
  }
  std::vector<std::string> files;
  std::string dir;  // "/GAMES" as mdir names it; "" for the root
  std::istringstream listing(Mtools("mdir -/ -a", image, "::"));
  for (std::string line; std::getline(listing, line);) {
    if (line.starts_with("Directory for ::")) {
      dir = line.substr(16);
      if (dir == "/") dir.clear();
      continue;
    }
    // Drops blank and indented lines as well as the "." and ".." entries.
    if (line.size() < 13 || line[0] == ' ' || line[0] == '.') continue;
    // Columns 0 to 7 hold the name and 9 to 11 the extension; leaving out the blank between them
    // gives the 11-character form.
    const std::string base_ext = line.substr(0, 8) + line.substr(9, 3);
    std::istringstream rest(line.substr(12));
    std::string size, date, time;
    rest >> size >> date >> time;
    // A file's line has a date of ten characters, such as 1991-06-15, in this place; other lines
    // that got this far are dropped here.
    if (size == "<DIR>" || date.size() != 10) continue;
    std::string long_name;
    std::getline(rest, long_name);
    long_name = TrimBlanks(long_name);
    // mtools shows a short name in the lower case that its case bits ask for; DOS never does.
    const std::string name = UpperHostText(DottedName(base_ext));
    // The key needs the name as mtools shows it, so it uses the long name or the short one before
    // it is put in upper case.
    const std::string key = dir + "/" + (long_name.empty() ? DottedName(base_ext) : long_name);
    std::string path = dir.empty() ? "\\" : dir;
    for (char& c : path) c = c == '/' ? '\\' : c;
    // The date is rearranged from 1991-06-15 to 06/15/91. A file that mattrib didn't list shows
    // "?" for its attributes.
    files.push_back(path + " " + name + " size " + size + " date " + date.substr(5, 2) + "/" + date.substr(8, 2) + "/" +
                    date.substr(2, 2) + " attr " + (attributes.count(key) ? attributes[key] : "?"));
  }
  return files;
}

}  // namespace ox5
