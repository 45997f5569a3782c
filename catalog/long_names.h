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
#include <map>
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

struct LongName {
  char kind = 0;           // kind::kPath or kind::kFile
  std::string name;        // RecordNameField of the record when the entry was made
  int parent = 0;
  std::string host_name;   // UTF-8, 1-255 bytes
};
using LongNames = std::map<int, LongName>;  // by record index: at most one entry per record
// The same entries as a dense table, element i for record i; kind 0 where a record has none.
using LongNameTable = std::vector<LongName>;

// "C:X.DTA" -> "C:X.DTL"; host paths too, the extension in the case of the catalog's own.
std::string LongNameFileName(std::string_view catalog_file);
// P: dir_name (12 bytes), F: file_name + file_ext (11); empty for any other kind.
std::string RecordNameField(const Record& record);
// The same bytes where the record holds them, for comparing without a copy.
std::string_view RecordNameView(const Record& record);
// Whether a host name can be an entry's: 1-255 bytes without NUL, CR or LF, UTF-8 or not.
bool StorableHostName(std::string_view host_name);

// A line that does not parse (or is cut off before its LF) is skipped, and so is a second
// line for one index; a first line other than kLongNamesFirstLine gives no entries.
LongNames ParseLongNames(std::string_view text);
// The same read a piece at a time, straight into the entries, so that the whole text of a file
// is never held: Add each piece as it comes, then take Entries(). A line of more than 4 KiB,
// longer than any entry's, is skipped without being held.
class LongNamesParser {
 public:
  void Add(std::string_view piece);
  LongNames Entries() &&;

 private:
  void Line(std::string_view line);
  LongNames names_;
  std::string partial_;   // the start of a line not yet ended
  bool overlong_ = false;  // the line not yet ended is longer than any entry's: skipped
  bool first_line_ = true;
  bool known_ = false;     // the first line was kLongNamesFirstLine
};
// Reads a long-name file through read (which fills its buffer from the start of what is left
// and gives the number of bytes, 0 at the end) into its entries.
LongNames ReadLongNames(const std::function<std::size_t(std::span<char>)>& read);
// Entries that could not be read back (an unstorable host name, a name field of the wrong
// width, an index outside a catalog) are left out.
std::string FormatLongNames(const LongNames& names);
// The same for a table whose host names are all storable (the store checks each as it is set
// or read), so they are not checked again.
std::string FormatLongNameTable(const LongNameTable& table);

// The entries that still hold: record_at(index) gives the record (nullopt outside the file);
// an entry counts only while that record has the entry's kind, name field and parent.
LongNames ValidLongNames(const LongNames& names,
                         const std::function<std::optional<Record>(int)>& record_at);
// The same against the bytes of a whole .DTA (tools, OX5-COPY's source): records past the
// header's record_count are outside the file.
LongNames ValidLongNames(const LongNames& names, std::span<const std::uint8_t> dta);

// Through the DOS layer: missing, unreadable, oversize or damaged gives no entries, never an error.
LongNames LoadLongNames(Dos& dos, std::string_view catalog_file);
// Written atomically (temporary file, then rename); no entries deletes the file. A failure is
// silent: the long names are an extra, never a reason to fail a catalog operation.
void SaveLongNames(Dos& dos, std::string_view catalog_file, const LongNames& names);
void SaveLongNameTable(Dos& dos, std::string_view catalog_file, const LongNameTable& table);
void DeleteLongNames(Dos& dos, std::string_view catalog_file);
// Whether the catalog has a long-name file beside it (false where that cannot be told).
bool LongNamesExist(Dos& dos, std::string_view catalog_file);

}  // namespace ox5
