#include "read/directory_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/shell_sort.h"
#include "platform/codepage/dos_text.h"

namespace ox5 {

DirectoryEntry EntryFromFind(FindRecord&& found) {
  DirectoryEntry entry;
  // The name as the find record holds it (up to its zero byte, at most 12), blank-padded.
  std::fill_n(entry.bytes.begin(), 12, static_cast<std::uint8_t>(' '));
  for (std::size_t i = 0; i < 12 && found.bytes[30 + i] != 0; ++i) entry.bytes[i] = found.bytes[30 + i];
  const std::int16_t key = DateKeyFromDosDate(found.dos_date());
  entry.bytes[12] = static_cast<std::uint8_t>(key & 0xFF);
  entry.bytes[13] = static_cast<std::uint8_t>((key >> 8) & 0xFF);
  entry.bytes[14] = found.attribute();
  const auto size = DoubleToMbf(static_cast<double>(found.size_bytes));
  std::copy(size.begin(), size.end(), entry.bytes.begin() + 15);
  entry.host_name = std::move(found.host_name);
  return entry;
}

void SortByEntryBytes(std::vector<DirectoryEntry>& table) {
  shell_sort(table, [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.bytes > b.bytes; });
}

DirectoryEntry* UnconsumedEntryNamed(std::vector<DirectoryEntry>& table, std::string_view name12) {
  auto at =
      std::lower_bound(table.begin(), table.end(), name12, [](const DirectoryEntry& entry, std::string_view name) {
        return std::memcmp(entry.bytes.data(), name.data(), 12) < 0;
      });
  while (at != table.end() && at->consumed) ++at;
  if (at == table.end() || std::memcmp(at->bytes.data(), name12.data(), 12) != 0) return nullptr;
  return &*at;
}

const std::string& ListingLine(std::string& line, std::string_view name12, std::int16_t date_key, double size) {
  // Put together in a fixed buffer and handed over in one copy: a read shows a line for every
  // entry. name (12), three blanks, mm/dd/yy, the size right-aligned in 11 (longer numbers take
  // the room they need: at most 20 digits and a sign).
  char text[12 + 3 + 8 + 21];
  std::fill_n(text, 15, ' ');
  const std::string_view name = name12.substr(0, 12);
  std::copy(name.begin(), name.end(), text);
  PutDateKeyText(date_key, text + 15);
  char digits[24];
  std::size_t n = 0;
  const long long value = std::llround(size);
  unsigned long long rest =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    digits[n++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) digits[n++] = '-';
  char* at = text + 23;
  if (n < 11) at = std::fill_n(at, 11 - n, ' ');
  while (n > 0) *at++ = digits[--n];
  line.assign(text, at);
  return line;
}

std::string_view EntryMarker(std::uint8_t attribute) {
  if ((attribute & (attr::kDirectory | attr::kVolumeLabel)) == attr::kDirectory) return "-S";
  if (attribute == attr::kVolumeLabel) return "-V";
  return " ";
}

SplitName SplitFileName(std::string_view name12) {
  const std::string name = TrimRight(name12);
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return {PadRight(name, 8), "   "};
  return {PadRight(name.substr(0, dot), 8), PadRight(name.substr(dot + 1), 3)};
}

namespace {

// "." and ".." name no directory of their own: a path holding them means the folder they lead
// to, as the directory search finds it (".." at the root stays there), so that the catalog
// never gets a directory named ".." listing the files of another one.
std::string WithoutDotComponents(const std::string& path) {
  const std::vector<std::string> parts = PathComponents(path);
  if (std::none_of(parts.begin(), parts.end(), [](const std::string& p) { return p == "." || p == ".."; })) {
    return path;
  }
  std::vector<std::string> resolved;
  for (const std::string& p : parts) {
    if (p == "..") {
      if (!resolved.empty()) resolved.pop_back();
    } else if (p != ".") {
      resolved.push_back(p);
    }
  }
  std::string text;
  for (const std::string& p : resolved) text += "\\" + p;
  return text;
}

}  // namespace

std::optional<DriveAnswer> ParseDriveAnswer(std::string_view answer) {
  std::string text(answer);
  if (text.size() < 2) return std::nullopt;
  if (text.size() == 2) text += '\\';
  if (text[1] != ':') return std::nullopt;
  DriveAnswer read{text.substr(0, 1) + ":", ""};
  if (text.size() >= 4) {
    read.path = text.substr(2);
    // "C:\GAMES\" means C:\GAMES: an empty last component would name the root instead.
    while (!read.path.empty() && read.path.back() == '\\') read.path.pop_back();
    read.path = WithoutDotComponents(read.path);
  }
  return read;
}

std::vector<std::string> PathComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace ox5
