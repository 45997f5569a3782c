// The long-name file: its text, the check of its entries against the records, and its reading
// and writing through the DOS layer.
#include "catalog/long_names.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "catalog/catalog_journal.h"
#include "platform/codepage/cp437.h"

namespace ox5 {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::size_t NameFieldWidth(char k) { return k == kind::kPath ? 12 : k == kind::kFile ? 11 : 0; }

bool IndexInCatalog(int index) { return index > 0 && index < kMaxRecords; }

// A record index of a line, decimal up to the next blank; false for anything else. A number
// too large for any record is taken as kMaxRecords, which no index is.
bool TakeNumber(std::string_view& line, int& value) {
  std::size_t k = 0;
  int number = 0;
  for (; k < line.size() && line[k] >= '0' && line[k] <= '9'; ++k) {
    number = std::min(number * 10 + (line[k] - '0'), kMaxRecords);
  }
  if (k == 0 || k == line.size() || line[k] != ' ') return false;
  value = number;
  line.remove_prefix(k + 1);
  return true;
}

// The value of each byte as a hex digit, -1 for a byte that is none.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (int d = 0; d < 10; ++d) values['0' + d] = static_cast<std::int8_t>(d);
  for (int d = 0; d < 6; ++d) values['A' + d] = values['a' + d] = static_cast<std::int8_t>(10 + d);
  return values;
}();

int HexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

// The fields of an entry's line; the host name is the rest of the line.
struct EntryLine {
  int index = 0;
  char kind = 0;
  char name[12] = {};
  int parent = 0;
  std::string_view host_name;
};

std::optional<EntryLine> ParseEntry(std::string_view line) {
  EntryLine entry;
  if (!TakeNumber(line, entry.index) || !IndexInCatalog(entry.index)) return std::nullopt;
  if (line.size() < 2 || line[1] != ' ') return std::nullopt;
  entry.kind = line[0];
  const std::size_t width = NameFieldWidth(entry.kind);
  if (width == 0) return std::nullopt;
  line.remove_prefix(2);
  if (line.size() < 2 * width + 1 || line[2 * width] != ' ') return std::nullopt;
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
  return entry;
}

// The first line, with room for about entries lines after it.
std::string LongNamesText(std::size_t entries) {
  std::string text(kLongNamesFirstLine);
  text += '\n';
  text.reserve(text.size() + entries * 64);
  return text;
}

// The line of one entry whose line reads back.
void AppendEntry(std::string& text, int index, const LongNameView& entry) {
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
  if (host_name.empty() || host_name.size() > kMaxHostNameBytes) return false;
  // A loop of its own: find_first_of asks for each byte whether the set holds it.
  return std::none_of(host_name.begin(), host_name.end(), [](char c) { return c == '\0' || c == '\r' || c == '\n'; });
}

LongNames::LongNames(std::initializer_list<std::pair<int, LongName>> entries) {
  for (const auto& [index, entry] : entries) Set(index, entry);
}

std::optional<LongNameView> LongNames::Find(int index) const {
  const std::int32_t slot = SlotOf(index);
  if (slot < 0) return std::nullopt;
  return ViewOf(slot);
}

LongNameView LongNames::ViewOf(std::int32_t slot) const {
  const Slot& s = slots_[static_cast<std::size_t>(slot)];
  return {s.kind, std::string_view(s.name, NameFieldWidth(s.kind)), s.parent,
          std::string_view(text_.data() + s.host_at, s.host_size)};
}

int LongNames::NextIndex(int from) const {
  const auto size = static_cast<int>(slot_of_.size());
  while (from < size && slot_of_[static_cast<std::size_t>(from)] < 0) ++from;
  return from;
}

void LongNames::Hold(int index, const Slot& slot) {
  const auto i = static_cast<std::size_t>(index);
  if (slot_of_.empty()) slot_of_.assign(static_cast<std::size_t>(kMaxRecords), -1);  // 128 KiB, once
  if (slot_of_[i] >= 0) {
    live_host_bytes_ -= slots_[static_cast<std::size_t>(slot_of_[i])].host_size;
    slots_[static_cast<std::size_t>(slot_of_[i])] = slot;  // replaced where it lies
  } else {
    slot_of_[i] = static_cast<std::int32_t>(slots_.size());
    slots_.push_back(slot);
    ++live_;
  }
  live_host_bytes_ += slot.host_size;
}

void LongNames::Set(int index, char kind, std::string_view name, int parent, std::string_view host_name) {
  const std::size_t width = NameFieldWidth(kind);
  if (width == 0 || name.size() != width || !IndexInCatalog(index) || !IndexInCatalog(parent) ||
      !StorableHostName(host_name)) {
    Erase(index);
    return;
  }
  DropGarbage();
  Slot slot;
  slot.host_at = static_cast<std::uint32_t>(text_.size());
  slot.host_size = static_cast<std::uint8_t>(host_name.size());
  slot.kind = kind;
  name.copy(slot.name, width);
  slot.parent = parent;
  text_.append(host_name);
  Hold(index, slot);
}

void LongNames::Erase(int index) {
  const std::int32_t slot = SlotOf(index);
  if (slot < 0) return;
  live_host_bytes_ -= slots_[static_cast<std::size_t>(slot)].host_size;
  slot_of_[static_cast<std::size_t>(index)] = -1;
  --live_;
  if (live_ == 0) Clear();
}

void LongNames::Clear() { *this = LongNames(); }

void LongNames::DropGarbage() {
  // Entries replaced or erased leave their bytes behind: a table much changed is rebuilt from
  // the entries it holds before it grows further.
  const std::size_t garbage = text_.size() - live_host_bytes_ + (slots_.size() - live_) * sizeof(Slot);
  if (garbage < 64 * 1024 || garbage < live_host_bytes_ + live_ * sizeof(Slot)) return;
  LongNames kept;
  kept.text_.reserve(live_host_bytes_);
  kept.slots_.reserve(live_);
  for (const auto& [index, entry] : *this) {
    kept.Set(index, entry.kind, entry.name, entry.parent, entry.host_name);
  }
  *this = std::move(kept);
}

LongNames ParseLongNames(std::string_view text) {
  LongNamesParser parser;
  parser.Add(text);
  return std::move(parser).Entries();
}

void LongNamesParser::Add(std::string_view piece) {
  const std::span<char> room = Room(piece.size());
  piece.copy(room.data(), room.size());
  Took(piece.size());
}

std::span<char> LongNamesParser::Room(std::size_t n) {
  std::string& text = names_.text_;
  room_at_ = text.size();
  if (text.capacity() < room_at_ + n) text.reserve(std::max(room_at_ + n, 2 * text.capacity()));
  text.resize(room_at_ + n);
  return std::span(text.data() + room_at_, n);
}

void LongNamesParser::Took(std::size_t got) {
  // Far more than any entry's line (index, kind, name field in hex, parent, host name).
  constexpr std::size_t kLongestLine = 4096;
  std::string& text = names_.text_;
  text.resize(room_at_ + got);
  std::size_t from = room_at_;
  if (overlong_) {
    // The rest of a line too long to be an entry's: dropped up to its end.
    const std::size_t end = text.find('\n', from);
    text.erase(line_start_, end == std::string::npos ? std::string::npos : end + 1 - line_start_);
    if (end == std::string::npos) return;
    overlong_ = false;
    from = line_start_;
  }
  for (std::size_t end = text.find('\n', from); end != std::string::npos; end = text.find('\n', end + 1)) {
    Line(line_start_, end);
    line_start_ = end + 1;
  }
  if (!first_line_ && !known_) {
    text.clear();  // a file of another kind: nothing of it is kept
    line_start_ = 0;
  } else if (text.size() - line_start_ > kLongestLine) {
    overlong_ = true;
    text.resize(line_start_);
  }
}

void LongNamesParser::Line(std::size_t begin, std::size_t end) {
  const std::string_view line(names_.text_.data() + begin, end - begin);
  if (first_line_) {
    first_line_ = false;
    known_ = line == kLongNamesFirstLine;
    return;
  }
  if (!known_) return;
  if (lines_only) {
    IndexLine(begin, line);
    return;
  }
  const std::optional<EntryLine> entry = ParseEntry(line);
  // A second line for one index is skipped: the first counts.
  if (!entry || names_.Contains(entry->index)) return;
  LongNames::Slot slot;
  slot.host_at = static_cast<std::uint32_t>(entry->host_name.data() - names_.text_.data());
  slot.host_size = static_cast<std::uint8_t>(entry->host_name.size());
  slot.kind = entry->kind;
  std::copy_n(entry->name, sizeof slot.name, slot.name);
  slot.parent = entry->parent;
  names_.Hold(entry->index, slot);
}

void LongNamesParser::IndexLine(std::size_t begin, std::string_view line) {
  const LongNameLines::LineAt here{static_cast<std::int32_t>(begin), static_cast<std::uint32_t>(line.size())};
  int index = 0;
  if (!TakeNumber(line, index) || !IndexInCatalog(index)) return;  // never an entry's line
  std::vector<LongNameLines::LineAt>& line_of = lines_.line_of_;
  if (line_of.empty()) line_of.resize(static_cast<std::size_t>(kMaxRecords));
  LongNameLines::LineAt& first = line_of[static_cast<std::size_t>(index)];
  if (first.at == LongNameLines::kNone) {
    first = here;
    return;
  }
  // Which of several lines counts is told when it is asked for: the first that parses.
  if (first.at >= 0) lines_.several_.emplace_back(index, first);
  first.at = LongNameLines::kSeveral;
  lines_.several_.emplace_back(index, here);
}

// A last line without its LF was cut off: its host name may be cut too, so it never counts.
LongNames LongNamesParser::Entries() && {
  if (names_.empty()) return {};
  names_.text_.resize(line_start_);
  return std::move(names_);
}

LongNameLines LongNamesParser::Lines() && {
  if (lines_.line_of_.empty()) return {};
  names_.text_.resize(line_start_);
  lines_.text_ = std::move(names_.text_);
  return std::move(lines_);
}

namespace {

void ReadPieces(LongNamesParser& parser, const std::function<std::size_t(std::span<char>)>& read, std::uint64_t size) {
  // A file of known size is read in one piece (and one byte more, to see its end).
  std::size_t piece = size > 0 ? static_cast<std::size_t>(size) + 1 : 64 * 1024;
  for (;;) {
    const std::size_t got = read(parser.Room(piece));
    parser.Took(got);
    if (got == 0) break;
    if (size > 0) piece = std::max<std::size_t>(piece - std::min(piece, got), 1);  // within what was taken
  }
}

}  // namespace

LongNames ReadLongNames(const std::function<std::size_t(std::span<char>)>& read, std::uint64_t size) {
  LongNamesParser parser;
  ReadPieces(parser, read, size);
  return std::move(parser).Entries();
}

LongNameLines ReadLongNameLines(const std::function<std::size_t(std::span<char>)>& read, std::uint64_t size) {
  LongNamesParser parser;
  parser.lines_only = true;
  ReadPieces(parser, read, size);
  return std::move(parser).Lines();
}

std::optional<std::string_view> LongNameLines::EntryLineOf(int index) const {
  const std::int32_t at = LineOf(index);
  if (at >= 0) {
    const std::string_view line = Line(index);
    return ParseEntry(line) ? std::optional(line) : std::nullopt;
  }
  if (at == kNone) return std::nullopt;
  for (const auto& [other, line_at] : several_) {
    const std::string_view line = Line(line_at.at, line_at.size);
    if (other == index && ParseEntry(line)) return line;
  }
  return std::nullopt;
}

std::optional<std::string_view> LongNameLines::HostNameHolding(int index, const Record& record) const {
  const std::optional<std::string_view> line = EntryLineOf(index);
  if (!line) return std::nullopt;
  const EntryLine entry = *ParseEntry(*line);
  if (record.kind() != entry.kind || record.parent() != entry.parent ||
      RecordNameView(record) != std::string_view(entry.name, NameFieldWidth(entry.kind))) {
    return std::nullopt;
  }
  return entry.host_name;
}

std::optional<std::string_view> LongNameLines::SoleHostName(int index) const {
  const std::int32_t at = LineOf(index);
  if (at < 0) return std::nullopt;
  // The fields skipped as an entry's line lays them out; whether they are sound is not asked.
  std::string_view line = Line(index);
  int number = 0;
  if (!TakeNumber(line, number) || line.size() < 2) return std::nullopt;
  const std::size_t width = NameFieldWidth(line[0]);
  if (width == 0 || line.size() < 2 + 2 * width + 1) return std::nullopt;
  line.remove_prefix(2 + 2 * width + 1);
  if (!TakeNumber(line, number)) return std::nullopt;
  return line;
}

LongNames LongNameLines::PathEntries() const {
  LongNames paths;
  for (std::size_t index = 0; index < line_of_.size(); ++index) {
    const std::int32_t at = line_of_[index].at;
    if (at == kNone) continue;
    // An index with one line whose kind is not a path's holds no path entry.
    if (at >= 0) {
      std::string_view line = Line(static_cast<int>(index));
      int number = 0;
      if (!TakeNumber(line, number) || line.empty() || line[0] != kind::kPath) continue;
    }
    const std::optional<std::string_view> line = EntryLineOf(static_cast<int>(index));
    if (!line) continue;
    const EntryLine entry = *ParseEntry(*line);
    if (entry.kind == kind::kPath) {
      paths.Set(entry.index, entry.kind, std::string_view(entry.name, NameFieldWidth(entry.kind)), entry.parent,
                entry.host_name);
    }
  }
  return paths;
}

std::string FormatLongNames(const LongNames& names) {
  std::string text = LongNamesText(names.size());
  for (const auto& [index, entry] : names) AppendEntry(text, index, entry);
  return text;
}

LongNames ValidLongNames(const LongNames& names, const std::function<std::optional<Record>(int)>& record_at) {
  LongNames valid;
  for (const auto& [index, entry] : names) {
    const std::optional<Record> record = record_at(index);
    if (record && record->kind() == entry.kind && record->parent() == entry.parent &&
        RecordNameView(*record) == entry.name) {
      valid.Set(index, entry.kind, entry.name, entry.parent, entry.host_name);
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

namespace {

// The long-name file of a catalog read through the DOS layer by read_names (ReadLongNames or
// ReadLongNameLines); nothing where it is missing, unreadable or oversize.
template <typename Names>
Names LoadThrough(Dos& dos, std::string_view catalog_file,
                  Names (*read_names)(const std::function<std::size_t(std::span<char>)>&, std::uint64_t)) {
  const std::string file_name = LongNameFileName(catalog_file);
  try {
    if (!dos.Exists(file_name)) return {};
    DosFile file = dos.Open(file_name, OpenMode::kInput);
    const std::uint64_t size = file.Size();
    if (size > kMaxLongNamesBytes) return {};
    std::uint64_t offset = 0;
    return read_names(
        [&](std::span<char> buffer) {
          const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - offset));
          file.ReadAt(offset, std::span(reinterpret_cast<std::uint8_t*>(buffer.data()), n));
          offset += n;
          return n;
        },
        size);
  } catch (const FileError&) {
    return {};
  }
}

}  // namespace

LongNames LoadLongNames(Dos& dos, std::string_view catalog_file) {
  return LoadThrough(dos, catalog_file, &ReadLongNames);
}

LongNameLines LoadLongNameLines(Dos& dos, std::string_view catalog_file) {
  return LoadThrough(dos, catalog_file, &ReadLongNameLines);
}

void SaveLongNames(Dos& dos, std::string_view catalog_file, const LongNames& names) {
  ReplaceLongNames(dos, catalog_file, names.empty(), [&] { return FormatLongNames(names); });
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
