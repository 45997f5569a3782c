#pragma once
// The long-name file of a catalog (NAME.DTL beside NAME.DTA): the host names of the file and
// path records whose 8.3 name shows less than the host folder held (long names, lower case,
// spaces, non-ASCII). The catalog pair never depends on it: a catalog without it, or with a
// damaged or foreign one, is as good as one without long names. See docs/LONG_NAMES.md.
//
// Text, UTF-8, LF line ends: the line "ORBINEX 5 long names 1", then one line per entry,
// "<index> <kind> <name-hex> <parent> <host-name>", in index order, one per index. name-hex
// is the record's name field in hex (a path's dir_name, 12 bytes; a file's file_name and
// file_ext, 11 bytes); the host name is the rest of the line, 1-255 bytes of UTF-8.
//
// An entry is never trusted blindly: it counts only while the record at its index still has
// the entry's kind, name field and parent, so a record deleted, reused or renamed since (by
// any program, one that knows nothing of this file too) loses its entry.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/records.h"
#include "platform/dos/dos.h"

namespace ox5 {

inline constexpr std::string_view kLongNamesFirstLine = "ORBINEX 5 long names 1";
inline constexpr std::size_t kMaxHostNameBytes = 255;
// No long-name file of a catalog is larger: one entry per record, each line under 300 bytes.
inline constexpr std::uint64_t kMaxLongNamesBytes = std::uint64_t{kMaxRecords} * 300;

// One entry as it is set.
struct LongName {
  char kind = 0;     // kind::kPath or kind::kFile
  std::string name;  // RecordNameField of the record when the entry was made
  int parent = 0;
  std::string host_name;  // UTF-8, 1-255 bytes
};
// One entry as a table holds it: views into the table, good until the table next changes.
struct LongNameView {
  char kind = 0;
  std::string_view name;
  int parent = 0;
  std::string_view host_name;
  friend bool operator==(const LongNameView&, const LongNameView&) = default;
};

// The entries of a long-name file, at most one per record index, in index order. A table read
// from a file holds the file's own text, each entry a few bytes pointing into it; an entry set
// afterwards has its host name added at the end of that text.
//
// Only entries that would read back are held: Set of an entry with a name field of the wrong
// width for its kind, an unstorable host name or an index outside a catalog leaves no entry at
// that index.
class LongNames {
 public:
  LongNames() = default;
  LongNames(std::initializer_list<std::pair<int, LongName>> entries);

  std::optional<LongNameView> Find(int index) const;
  bool Contains(int index) const { return SlotOf(index) >= 0; }
  void Set(int index, char kind, std::string_view name, int parent, std::string_view host_name);
  void Set(int index, const LongName& entry) { Set(index, entry.kind, entry.name, entry.parent, entry.host_name); }
  void Erase(int index);
  void Clear();
  std::size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }

  // Iterates (index, entry) in index order.
  class Iterator {
   public:
    using value_type = std::pair<int, LongNameView>;
    value_type operator*() const {
      return {index_, names_->ViewOf(names_->slot_of_[static_cast<std::size_t>(index_)])};
    }
    Iterator& operator++() {
      index_ = names_->NextIndex(index_ + 1);
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    friend class LongNames;
    Iterator(const LongNames* names, int index) : names_(names), index_(index) {}
    const LongNames* names_;
    int index_;
  };
  Iterator begin() const { return Iterator(this, NextIndex(0)); }
  Iterator end() const { return Iterator(this, static_cast<int>(slot_of_.size())); }

 private:
  friend class LongNamesParser;
  struct Slot {
    std::uint32_t host_at = 0;  // where the host name lies in text_
    std::uint8_t host_size = 0;
    char kind = 0;
    char name[12] = {};
    std::int32_t parent = 0;
  };
  std::int32_t SlotOf(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < slot_of_.size() ? slot_of_[static_cast<std::size_t>(index)]
                                                                           : -1;
  }
  LongNameView ViewOf(std::int32_t slot) const;
  int NextIndex(int from) const;
  void Hold(int index, const Slot& slot);
  void DropGarbage();

  std::string text_;                   // the file's text, then the host names set since
  std::vector<Slot> slots_;            // in the order the entries came; replaced ones left behind
  std::vector<std::int32_t> slot_of_;  // by record index (every one, from the first entry): its slot or -1
  std::size_t live_ = 0;               // entries held
  std::size_t live_host_bytes_ = 0;    // the bytes of text_ their host names take
};

// "C:X.DTA" -> "C:X.DTL"; host paths too, the extension in the case of the catalog's own.
std::string LongNameFileName(std::string_view catalog_file);
// P: dir_name (12 bytes), F: file_name + file_ext (11); empty for any other kind.
std::string RecordNameField(const Record& record);
// The same bytes where the record holds them, for comparing without a copy.
std::string_view RecordNameView(const Record& record);
// Whether a host name can be an entry's: 1-255 bytes without NUL, CR or LF, UTF-8 or not.
bool StorableHostName(std::string_view host_name);

// The lines of a long-name file by record index, each entry parsed only when it is asked for:
// for a reader that needs few of them (ox5-find needs the entry of a file only where it could
// change whether the file matches). It answers as the LongNames the same text parses into.
class LongNameLines {
 public:
  bool Has(int index) const { return LineOf(index) != kNone; }
  // The host name of the entry at index where it holds for record (the entry's kind, name field
  // and parent are the record's), as the walk of a catalog finds it.
  std::optional<std::string_view> HostNameHolding(int index, const Record& record) const;
  // The host name the only line for index gives where that line is an entry, unchecked; nullopt
  // where the index has no line, several, or one plainly no entry's.
  std::optional<std::string_view> SoleHostName(int index) const;
  // The entries of paths, parsed (far fewer than those of files).
  LongNames PathEntries() const;

 private:
  friend class LongNamesParser;
  static constexpr std::int32_t kNone = -1;
  static constexpr std::int32_t kSeveral = -2;
  struct LineAt {
    std::int32_t at = kNone;  // where its only line begins, kNone or kSeveral
    std::uint32_t size = 0;
  };
  std::int32_t LineOf(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < line_of_.size()
               ? line_of_[static_cast<std::size_t>(index)].at
               : kNone;
  }
  std::string_view Line(std::int32_t at, std::uint32_t size) const { return std::string_view(text_.data() + at, size); }
  std::string_view Line(int index) const {
    const LineAt& line = line_of_[static_cast<std::size_t>(index)];
    return Line(line.at, line.size);
  }
  // The first line for index that is an entry's (LongNames' rule), if one is.
  std::optional<std::string_view> EntryLineOf(int index) const;

  std::string text_;                             // the file's text, whole lines only
  std::vector<LineAt> line_of_;                  // by record index
  std::vector<std::pair<int, LineAt>> several_;  // every line of an index with several, in file order
};

// A line that does not parse (or is cut off before its LF) is skipped, and so is a second
// line for one index; a first line other than kLongNamesFirstLine gives no entries.
LongNames ParseLongNames(std::string_view text);
// The same read a piece at a time into the table's own text, the entries pointing into it: Add
// each piece as it comes (or read it into Room), then take Entries(). A line of more than
// 4 KiB, longer than any entry's, is skipped without being held.
class LongNamesParser {
 public:
  void Add(std::string_view piece);
  // Room for n bytes at the end of the text, to read a piece straight into; Took(got) then
  // parses the got bytes read there.
  std::span<char> Room(std::size_t n);
  void Took(std::size_t got);
  LongNames Entries() &&;
  // Or, for a parser that only indexed them, the lines.
  LongNameLines Lines() &&;
  bool lines_only = false;  // lines indexed by record index, not parsed

 private:
  void Line(std::size_t begin, std::size_t end);
  void IndexLine(std::size_t begin, std::string_view line);
  LongNames names_;
  LongNameLines lines_;
  std::size_t line_start_ = 0;  // where in the text the line not yet ended begins
  std::size_t room_at_ = 0;     // where the last Room began
  bool overlong_ = false;       // the line not yet ended is longer than any entry's: skipped
  bool first_line_ = true;
  bool known_ = false;  // the first line was kLongNamesFirstLine
};
// Reads a long-name file through read (which fills its buffer from the start of what is left
// and gives the number of bytes, 0 at the end) into its entries; size, where known, is the
// file's, so that its text is held in one piece of that size.
LongNames ReadLongNames(const std::function<std::size_t(std::span<char>)>& read, std::uint64_t size = 0);
LongNameLines ReadLongNameLines(const std::function<std::size_t(std::span<char>)>& read, std::uint64_t size = 0);
// The text of a file that reads back as names.
std::string FormatLongNames(const LongNames& names);

// The entries that still hold: record_at(index) gives the record (nullopt outside the file);
// an entry counts only while that record has the entry's kind, name field and parent.
LongNames ValidLongNames(const LongNames& names, const std::function<std::optional<Record>(int)>& record_at);
// The same against the bytes of a whole .DTA (tools, OX5-COPY's source): records past the
// header's record_count are outside the file.
LongNames ValidLongNames(const LongNames& names, std::span<const std::uint8_t> dta);

// Through the DOS layer: missing, unreadable, oversize or damaged gives no entries, never an error.
LongNames LoadLongNames(Dos& dos, std::string_view catalog_file);
LongNameLines LoadLongNameLines(Dos& dos, std::string_view catalog_file);
// Written atomically (temporary file, then rename); no entries deletes the file. A failure is
// silent: the long names are an extra, never a reason to fail a catalog operation.
void SaveLongNames(Dos& dos, std::string_view catalog_file, const LongNames& names);
void DeleteLongNames(Dos& dos, std::string_view catalog_file);
// Whether the catalog has a long-name file beside it (false where that cannot be told).
bool LongNamesExist(Dos& dos, std::string_view catalog_file);

}  // namespace ox5
