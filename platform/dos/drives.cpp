#include "platform/dos/drives.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "platform/codepage/dos_text.h"

namespace ox5 {

namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A "#" at the start of a line or after a blank begins a comment; inside a word it is a
// character of a path ("/data/disk#2").
std::string_view WithoutComment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}

std::string Home() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

// "~" and "~/..." become the home directory; a relative directory is taken from the current one.
std::string ExpandDirectory(std::string_view text) {
  std::string path(text);
  if (path == "~" || path.starts_with("~/")) path = Home() + path.substr(1);
  if (!path.empty() && path.front() != '/') path = (std::filesystem::current_path() / path).string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string ExpandPrinter(std::string_view text) {
  if (text.starts_with("|")) return std::string(text);
  return ExpandDirectory(text);
}

// "target text" marks a text printer: the word "text" after a blank, in any case.
std::string_view PrinterTarget(std::string_view value, bool& text) {
  constexpr std::string_view kMark = "text";
  text = false;
  if (value.size() <= kMark.size()) return value;
  const std::string_view tail = value.substr(value.size() - kMark.size());
  const char before = value[value.size() - kMark.size() - 1];
  if (before != ' ' && before != '\t') return value;
  for (std::size_t i = 0; i < kMark.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != kMark[i]) return value;
  }
  text = true;
  return Trim(value.substr(0, value.size() - kMark.size()));
}

[[noreturn]] void Fail(std::string_view file_name, int line_number, const std::string& what) {
  std::ostringstream message;
  message << file_name << ':' << line_number << ": " << what;
  throw DriveMapError(message.str());
}

}  // namespace

int DriveNumber(char letter) {
  if (letter >= 'A' && letter <= 'Z') return letter - 'A' + 1;
  if (letter >= 'a' && letter <= 'z') return letter - 'a' + 1;
  return 0;
}

std::string DriveMap::FilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string base = config != nullptr && *config != '\0' ? config : Home() + "/.config";
  return base + "/orbinex/drives";
}

DrivesFileState DrivesFileState::Of(const std::string& path) {
  struct stat st {};
  DrivesFileState state;
  if (stat(path.c_str(), &st) != 0) return state;
  state.present = true;
  state.device = st.st_dev;
  state.inode = st.st_ino;
  state.size = st.st_size;
  state.modified = st.st_mtim;
  return state;
}

bool DrivesFileState::operator==(const DrivesFileState& other) const {
  return present == other.present && device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

bool DriveMap::FileChanged() const { return !file.empty() && !(DrivesFileState::Of(file) == file_state); }

DriveMap DriveMap::Default(const std::string& cwd) {
  DriveMap map;
  map.Map('C', cwd);
  map.current_drive = 3;
  return map;
}

DriveMap DriveMap::Parse(std::string_view text, std::string_view file_name) {
  DriveMap map;
  bool printer_seen = false;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_number;

    const std::string_view line = Trim(WithoutComment(raw));
    if (line.empty()) continue;
    // The system ends a path at a zero byte: the directory used would not be the one written.
    if (line.find('\0') != std::string_view::npos) Fail(file_name, line_number, "a zero byte in the line");
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      Fail(file_name, line_number,
           "expected \"X: directory\" or \"LPT1: target\", found \"" + std::string(line) + "\"");
    }
    const std::string key = Cp437Upper(Trim(line.substr(0, colon)));
    const std::string_view value = Trim(line.substr(colon + 1));

    if (key == "LPT1") {
      if (printer_seen) Fail(file_name, line_number, "LPT1: is set twice");
      const std::string_view target = PrinterTarget(value, map.printer_text);
      if (target.empty() || target == "|") {
        Fail(file_name, line_number, "LPT1: needs a file or a |command");
      }
      map.printer = ExpandPrinter(target);
      printer_seen = true;
      continue;
    }
    if (key.size() != 1 || DriveNumber(key[0]) == 0) {
      Fail(file_name, line_number, "\"" + key + ":\" is neither a drive letter A: to Z: nor LPT1:");
    }
    const int drive = DriveNumber(key[0]);
    if (!map.roots[drive - 1].empty()) Fail(file_name, line_number, key + ": is mapped twice");
    const std::string_view folder = PrinterTarget(value, map.text_reports[drive - 1]);
    if (folder.empty()) Fail(file_name, line_number, key + ": needs a directory");
    map.roots[drive - 1] = ExpandDirectory(folder);
  }

  // C: is the working directory unless the file maps it, so that a file naming only a stick
  // never makes the stick the drive on which the options file and catalogs are created.
  if (map.roots[2].empty()) map.Map('C', std::filesystem::current_path().string());
  map.current_drive = 3;
  return map;
}

DriveMap DriveMap::Load() {
  DriveMap map = LoadFile();
  // OX5_DRIVE_C maps C: over the file (./run.sh names its catalog folder so), which keeps
  // every other line, and every error, in the user's own file.
  if (const char* c = std::getenv("OX5_DRIVE_C"); c != nullptr && *c != '\0') {
    map.Map('C', ExpandDirectory(c));
  }
  return map;
}

DriveMap DriveMap::LoadFile() {
  const std::string path = FilePath();
  // The state before the reading: a change made while it is read is seen at the next look.
  const DrivesFileState state = DrivesFileState::Of(path);
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    DriveMap map = Default(std::filesystem::current_path().string());
    map.file = path;
    map.file_state = state;
    return map;
  }
  // Anything but a plain file is refused before it is opened: a folder would read as an empty
  // file (the default drives, as if there were none), a pipe would never give an end.
  if (ec) throw DriveMapError(path + ": cannot be read (" + ec.message() + ")");
  if (!std::filesystem::is_regular_file(status)) throw DriveMapError(path + ": is not a plain file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DriveMapError(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw DriveMapError(path + ": cannot be read");
  DriveMap map = Parse(text.str(), path);
  map.file = path;
  map.file_state = state;
  return map;
}

void DriveMap::Map(char letter, std::string host_dir) {
  const int drive = DriveNumber(letter);
  if (drive == 0) return;
  roots[drive - 1] = std::move(host_dir);
}

const std::string& DriveMap::Root(int drive) const {
  static const std::string kNone;
  if (drive < 1 || drive > 26) return kNone;
  return roots[drive - 1];
}

}  // namespace ox5
