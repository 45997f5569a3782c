// The long-name file: its text, the check of its entries against the records, and its reading
// and writing through the DOS layer.
#include "catalog/long_names.h"

#include <algorithm>
#include <charconv>

#include "catalog/catalog_journal.h"
#include "platform/codepage/cp437.h"

namespace ox5 {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::size_t NameFieldWidth(char k) {
  return k == kind::kPath ? 12 : k == kind::kFile ? 11 : 0;
}

bool IndexInCatalog(int index) { return index > 0 && index < kMaxRecords; }

// A decimal number of a line, up to the next blank; false for anything else.
bool TakeNumber(std::string_view& line, int& value) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos || blank == 0) return false;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + blank, value);
  if (ec != std::errc() || end != line.data() + blank) return false;
  line.remove_prefix(blank + 1);
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::pair<int, LongName>> ParseEntry(std::string_view line) {
  int index = 0;
  LongName entry;
  if (!TakeNumber(line, index) || !IndexInCatalog(index)) return std::nullopt;
  if (line.size() < 2 || line[1] != ' ') return std::nullopt;
  entry.kind = line[0];
  const std::size_t width = NameFieldWidth(entry.kind);
  if (width == 0) return std::nullopt;
  line.remove_prefix(2);
  if (line.size() < 2 * width + 1 || line[2 * width] != ' ') return std::nullopt;
  entry.name.resize(width);
  for (std::size_t i = 0; i < width; ++i) {
    const int high = HexValue(line[2 * i]);
    const int low = HexValue(line[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    entry.name[i] = static_cast<char>(high << 4 | low);
  }
  line.remove_prefix(2 * width + 1);
  if (!TakeNumber(line, entry.parent) || !IndexInCatalog(entry.parent)) return std::nullopt;
  if (!StorableHostName(line)) return std::nullopt;
  entry.host_name = line;
  return std::pair{index, std::move(entry)};
}

// The first line, with room for about entries lines after it.
std::string LongNamesText(std::size_t entries) {
  std::string text(kLongNamesFirstLine);
  text += '\n';
  text.reserve(text.size() + entries * 64);
  return text;
}

// Whether the line of an entry would read back as that entry, its host name aside.
bool FieldsReadBack(int index, const LongName& entry) {
  const std::size_t width = NameFieldWidth(entry.kind);
  return width != 0 && entry.name.size() == width && IndexInCatalog(index) && IndexInCatalog(entry.parent);
}

// The line of one entry whose line reads back.
void AppendEntry(std::string& text, int index, const LongName& entry) {
  // Everything before the host name, built in place: at most 5 + 3 + 24 + 1 + 5 + 1 bytes.
  char head[48];
  char* at = std::to_chars(head, head + 6, index).ptr;
  *at++ = ' ';
  *at++ = entry.kind;
  *at++ = ' ';
  for (const char c : entry.name) {
    const auto byte = static_cast<unsigned char>(c);
    *at++ = kHexDigits[byte >> 4];
    *at++ = kHexDigits[byte & 0xF];
  }
  *at++ = ' ';
  at = std::to_chars(at, at + 6, entry.parent).ptr;
  *at++ = ' ';
  text.append(head, at);
  text += entry.host_name;
  text += '\n';
}

// No entries deletes the file; a failure to write is silent.
void ReplaceLongNames(Dos& dos, std::string_view catalog_file, bool no_entries,
                      const std::function<std::string()>& text) {
  if (no_entries) {
    DeleteLongNames(dos, catalog_file);
    return;
  }
  try {
    // Not waited for on the device: a file a machine crash damaged is read as no entries.
    dos.WriteFileAtomically(LongNameFileName(catalog_file), text(), Durability::kReplaced);
  } catch (const FileError&) {
    // A full or write-protected disk: the catalog is saved all the same, the file stays as it was.
  }
}

}  // namespace

std::string LongNameFileName(std::string_view catalog_file) { return CompanionFileName(catalog_file, "DTL"); }

std::string RecordNameField(const Record& record) { return std::string(RecordNameView(record)); }

std::string_view RecordNameView(const Record& record) {
  // A path's dir_name and a file's file_name and file_ext lie side by side from byte 9.
  const std::size_t width = NameFieldWidth(record.kind());
  return std::string_view(reinterpret_cast<const char*>(record.bytes().data() + 9), width);
}

bool StorableHostName(std::string_view host_name) {
  // Any bytes but the line's own ends: a host name in another encoding than UTF-8 is kept as
  // it is, so that the file is found by its own bytes (builds that take only UTF-8 skip such a
  // line, as every reader skips a line it cannot parse).
  return !host_name.empty() && host_name.size() <= kMaxHostNameBytes &&
         host_name.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

LongNames ParseLongNames(std::string_view text) {
  LongNamesParser parser;
  parser.Add(text);
  return std::move(parser).Entries();
}

void LongNamesParser::Add(std::string_view piece) {
  // Far more than any entry's line (index, kind, name field in hex, parent, host name).
  constexpr std::size_t kLongestLine = 4096;
  for (std::size_t end = piece.find('\n'); end != std::string_view::npos; end = piece.find('\n')) {
    if (overlong_) {
      overlong_ = false;
    } else if (partial_.empty()) {
      Line(piece.substr(0, end));  // the line lies whole in the piece: parsed where it lies
    } else {
      partial_.append(piece.substr(0, end));
      Line(partial_);
      partial_.clear();
    }
    piece.remove_prefix(end + 1);
  }
  if (overlong_) return;
  partial_.append(piece);
  if (partial_.size() > kLongestLine) {
    overlong_ = true;
    partial_.clear();
    partial_.shrink_to_fit();
  }
}

void LongNamesParser::Line(std::string_view line) {
  if (first_line_) {
    first_line_ = false;
    known_ = line == kLongNamesFirstLine;
    return;
  }
  // Written in index order: each entry goes in at the end of the map.
  if (known_) {
    if (auto entry = ParseEntry(line)) names_.insert(names_.end(), std::move(*entry));
  }
}

// A last line without its LF was cut off: its host name may be cut too, so it never counts.
LongNames LongNamesParser::Entries() && { return std::move(names_); }

LongNames ReadLongNames(const std::function<std::size_t(std::span<char>)>& read) {
  LongNamesParser parser;
  std::vector<char> buffer(64 * 1024);
  for (std::size_t got = read(buffer); got > 0; got = read(buffer)) parser.Add(std::string_view(buffer.data(), got));
  return std::move(parser).Entries();
}

std::string FormatLongNames(const LongNames& names) {
  std::string text = LongNamesText(names.size());
  for (const auto& [index, entry] : names) {
    if (FieldsReadBack(index, entry) && StorableHostName(entry.host_name)) AppendEntry(text, index, entry);
  }
  return text;
}

std::string FormatLongNameTable(const LongNameTable& table) {
  std::string text = LongNamesText(table.size());
  for (std::size_t index = 0; index < table.size(); ++index) {
    // The table's host names were checked as they were set or read: not again, byte by byte.
    const int i = static_cast<int>(index);
    if (table[index].kind != 0 && FieldsReadBack(i, table[index])) AppendEntry(text, i, table[index]);
  }
  return text;
}

LongNames ValidLongNames(const LongNames& names, const std::function<std::optional<Record>(int)>& record_at) {
  LongNames valid;
  for (const auto& [index, entry] : names) {
    const std::optional<Record> record = record_at(index);
    if (record && record->kind() == entry.kind && record->parent() == entry.parent &&
        RecordNameView(*record) == entry.name) {
      valid.emplace(index, entry);
    }
  }
  return valid;
}

LongNames ValidLongNames(const LongNames& names, std::span<const std::uint8_t> dta) {
  if (dta.size() < kRecordSize) return {};
  const int count = Record(dta.first<kRecordSize>()).record_count();
  const auto in_file = static_cast<int>(dta.size() / kRecordSize);
  return ValidLongNames(names, [&](int index) -> std::optional<Record> {
    if (index <= 0 || index >= count || index >= in_file) return std::nullopt;
    return Record(dta.subspan(static_cast<std::size_t>(index) * kRecordSize).first<kRecordSize>());
  });
}

LongNames LoadLongNames(Dos& dos, std::string_view catalog_file) {
  const std::string file_name = LongNameFileName(catalog_file);
  try {
    if (!dos.Exists(file_name)) return {};
    DosFile file = dos.Open(file_name, OpenMode::kInput);
    const std::uint64_t size = file.Size();
    if (size > kMaxLongNamesBytes) return {};
    std::uint64_t offset = 0;
    return ReadLongNames([&](std::span<char> buffer) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - offset));
      file.ReadAt(offset, std::span(reinterpret_cast<std::uint8_t*>(buffer.data()), n));
      offset += n;
      return n;
    });
  } catch (const FileError&) {
    return {};
  }
}

void SaveLongNames(Dos& dos, std::string_view catalog_file, const LongNames& names) {
  ReplaceLongNames(dos, catalog_file, names.empty(), [&] { return FormatLongNames(names); });
}

void SaveLongNameTable(Dos& dos, std::string_view catalog_file, const LongNameTable& table) {
  const bool none = std::none_of(table.begin(), table.end(), [](const LongName& e) { return e.kind != 0; });
  ReplaceLongNames(dos, catalog_file, none, [&] { return FormatLongNameTable(table); });
}

void DeleteLongNames(Dos& dos, std::string_view catalog_file) {
  const std::string file_name = LongNameFileName(catalog_file);
  try {
    if (dos.Exists(file_name)) dos.Delete(file_name);
  } catch (const FileError&) {
    // Left behind, its entries count only where they match the records of the new catalog.
  }
}

bool LongNamesExist(Dos& dos, std::string_view catalog_file) {
  try {
    return dos.Exists(LongNameFileName(catalog_file));
  } catch (const FileError&) {
    return false;
  }
}

}  // namespace ox5
