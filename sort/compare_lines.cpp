// The comparison entries and the four lines of the comparison report: only in the first
// catalog, only in the second, the same, different.
#include <algorithm>
#include <string>

#include "kit/number_text.h"
#include "platform/drive/errors.h"
#include "sort/comparison.h"

namespace ox5 {

namespace {
constexpr int kNameAt = 0, kDateAt = 11, kSizeAt = 13, kTagAt = 17, kRefAt = 18, kLinkAt = 20;

int Int16At(std::string_view entry, int at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(entry[at]) | static_cast<unsigned char>(entry[at + 1])
                                                                               << 8);
}

void PutInt16(ComparisonBytes& entry, int at, int v) {
  entry[at] = static_cast<char>(v & 0xFF);
  entry[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// The entry's fields in a file record, so that the record layer decodes them.
Record AsRecord(std::string_view entry) {
  Record r;
  std::copy_n(entry.begin() + kNameAt, 11, r.bytes().begin() + 9);
  std::copy_n(entry.begin() + kDateAt, 6, r.bytes().begin() + 22);
  return r;
}

// text from 1-based column col, the line lengthened with blanks to reach it.
void Put(std::string& line, int col, std::string_view text) {
  const auto at = static_cast<std::size_t>(col - 1);
  line.resize(std::max(line.size(), at + text.size()), ' ');
  line.replace(at, text.size(), text);
}

std::string Size(std::string_view entry) { return FormattedNumber(EntrySize(entry), 10, true); }
std::string Date(std::string_view entry) { return DashedDate(EntryDateKey(entry)); }
// A line begun with the entry's "name.ext", with room for the rest.
std::string Line(std::string_view entry) {
  std::string line;
  line.reserve(80);
  line.append(entry.substr(kNameAt, 8));
  line += '.';
  line.append(entry.substr(kNameAt + 8, 3));
  return line;
}
}  // namespace

ComparisonBytes ComparisonEntry(const Record& file, char tag, int link) {
  ComparisonBytes entry{};
  std::copy_n(file.bytes().begin() + 9, 11, entry.begin() + kNameAt);
  std::copy_n(file.bytes().begin() + 22, 6, entry.begin() + kDateAt);
  entry[kTagAt] = tag;
  PutInt16(entry, kRefAt, file.description_ref());
  PutInt16(entry, kLinkAt, link);
  return entry;
}

int EntryDescriptionRef(std::string_view entry) { return Int16At(entry, kRefAt); }
int ComparisonLink(std::string_view entry) { return Int16At(entry, kLinkAt); }
std::int16_t EntryDateKey(std::string_view entry) { return static_cast<std::int16_t>(Int16At(entry, kDateAt)); }
double EntrySize(std::string_view entry) { return AsRecord(entry).file_size(); }

std::string OnlyFirstLine(std::string_view entry, std::string_view disk) {
  std::string line = Line(entry);
  Put(line, 15, disk);
  Put(line, 27, Size(entry));
  line += "  ";
  line += Date(entry);
  line += "        --- no match ---";
  return line;
}

std::string OnlySecondLine(std::string_view entry, std::string_view disk) {
  std::string line = Line(entry);
  Put(line, 15, disk);
  Put(line, 31, "--- no match ---");
  Put(line, 51, Size(entry));
  line += "  ";
  line += Date(entry);
  return line;
}

std::string SameLine(std::string_view first) {
  std::string line = Line(first);
  Put(line, 27, Size(first));
  line += "  ";
  line += Date(first);
  line += "        ===== same ===== ";
  return line;
}

std::string DifferentLine(std::string_view first, std::string_view second) {
  std::string line = Line(first);
  Put(line, 27, Size(first));
  line += "  ";
  line += Date(first);
  line += "    ";
  line += Size(second);
  line += "  ";
  line += Date(second);
  line += ' ';
  return line;
}

std::string DiskNameOf(const CatalogView& catalog, int file) {
  int link = file;
  // Each step goes one level up; more steps than levels is a parent chain that loops.
  for (int steps = 0; steps < 3; ++steps) {
    const Record& r = catalog.At(link);
    if (r.kind() == kind::kDisk) return r.disk_name();
    link = r.parent();
  }
  throw FileError(err::kCatalogDamaged, "the parents of record " + std::to_string(file) + " lead to no disk");
}

}  // namespace ox5
