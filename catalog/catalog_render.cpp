// The catalog as an indented tree, as JSON and as CSV, from the walk of the check.
//
// The tree, one entry per line, two blanks of indent per level:
//
//   CATALOG disks 1 paths 2 files 3
//   DISK "GAMES" type "Fixed Disk" free_kb 320
//     PATH "\" files 2 bytes 13345
//       FILE "PACMAN.COM" size 12345 date 03/01/85 attr R--A category "GAMES" description "Maze game"
//       FILE "README" size 1000 date 01/01/80 attr ---A category "" description ""
//     PATH "\UTIL\SUB.DIR" files 1 bytes 0
//       ...
//
// CATALOG shows the header's disk_count, path_count and file_count. A disk shows its
// disk_name, the name of its disk type and free_kb; a path its full path ("\" for the root,
// then the names of the directories above it joined by "\"), its file_count (child_count)
// and total_size; a file its name and extension joined by "." (no dot without extension),
// file_size, the date key as mm/dd/yy, the attribute bits 01, 02, 04, 20 as R, H, S, A ("-"
// when clear), and the category and description of its .DT2 record (empty without one). A
// disk or path with a description ends its line with the same category and description
// fields. Texts lose their trailing blanks and are shown as UTF-8, with no escaping inside the
// quotes; reals are rounded to whole numbers. Only what the walk reached is shown; the check
// reports the rest. The long names of the .DTL that still hold end the lines: a file's as
// long_name "Long File Name.txt", a path's as its long_path (the full path with each
// directory's long name where it has one), shown only where it differs from the full path.
// A long name that is no UTF-8 shows each of its other bytes as the replacement mark U+FFFD.
//
// The JSON has the same content: {"disk_count", "path_count", "file_count", "disks": [{"index",
// "name", "type", "type_code", "free_kb", "category", "description", "paths": [{"index",
// "path", "long_path", "long_name", "level", "file_count", "bytes", "category", "description",
// "files": [{"index", "name", "long_name", "base_name", "ext", "size", "date", "iso_date",
// "date_key", "attributes", "attribute_letters", "category", "description"}]}]}],
// "violations": ["record 5: ..."], "notes": ["record 7: the long name ... no longer holds: ..."]}.
// long_path is always given (the full path where no long names hold), long_name is null for none.
//
// The CSV (RFC 4180: a field holding a comma, a double quote or a line break is quoted, its
// quotes doubled; lines end in CR LF), UTF-8, has a header line and one row per entry in the
// order of the tree: a disk with no path, each path with no name, each file with all fields.
// The last two are the long path of a path or file row and the long name of a file ("" for none).
//
//   disk,disk type,path,name,ext,size,date,attributes,category,description,long path,long name
//   GAMES,Fixed Disk,,,,,,,,,,
//   GAMES,Fixed Disk,\,,,,,,,,\,
//   GAMES,Fixed Disk,\,PACMAN,COM,12345,1985-03-01,R--A,GAMES,"Maze game, 1 player",\,
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <sstream>

#include "catalog/catalog_check.h"
#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"

namespace ox5 {

namespace {

DescriptionText TrimmedDescription(const CatalogBytes& catalog, int ref) {
  const DescriptionText d = DescriptionOf(catalog, ref);
  return {ShownText(d.category), ShownText(d.description)};
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string DescriptionFields(const CatalogBytes& catalog, int ref) {
  const DescriptionText d = TrimmedDescription(catalog, ref);
  return " category " + Quoted(d.category) + " description " + Quoted(d.description);
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string JsonLongName(std::string_view long_name) {
  return long_name.empty() ? "null" : JsonString(Utf8Shown(long_name));
}

std::string WholeNumber(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.0f", std::round(value));
  return text;
}

std::string ShownText(const std::string& cp437) { return Cp437ToUtf8(TrimRight(cp437)); }

std::string ShownFileName(const Record& file) { return Cp437ToUtf8(DottedName(file.file_name() + file.file_ext())); }

std::string AttributeLetters(int attributes) {
  std::string text = "----";
  if (attributes & attr::kReadOnly) text[0] = 'R';
  if (attributes & attr::kHidden) text[1] = 'H';
  if (attributes & attr::kSystem) text[2] = 'S';
  if (attributes & attr::kArchive) text[3] = 'A';
  return text;
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

namespace {

// The pair as the next open leaves it: files itself when no journal lies beside them.
const CatalogBytes& Committed(const CatalogBytes& files, std::optional<CatalogBytes>& after) {
  if (!files.journal) return files;
  return after.emplace(AfterJournal(files));
}

// What a Print function writes for files, as one text.
std::string Rendered(const CatalogBytes& files, void (*print)(const CatalogBytes&, const CatalogTree&, std::ostream&)) {
  std::optional<CatalogBytes> after;
  const CatalogBytes& catalog = Committed(files, after);
  const CatalogTree tree = WalkCatalog(catalog);
  std::ostringstream out;
  print(catalog, tree, out);
  return std::move(out).str();
}

}  // namespace

void PrintTree(const CatalogBytes& catalog, const CatalogTree& tree, std::ostream& out) {
  const Record& h = tree.header;
  out << "CATALOG disks " << h.disk_count() << " paths " << h.path_count() << " files " << h.file_count() << "\n";
  for (const auto& disk : tree.disks) {
    const Record& d = disk.record;
    out << "DISK " << Quoted(ShownText(d.disk_name())) << " type "
        << Quoted(ShownText(std::string(DiskTypeName(d.disk_type())))) << " free_kb " << WholeNumber(d.free_kb());
    if (d.description_ref() != 0) out << DescriptionFields(catalog, d.description_ref());
    out << "\n";
    for (const auto& path : disk.paths) {
      const Record& p = path.record;
      const std::string full_path = Cp437ToUtf8(path.full_path);
      out << "  PATH " << Quoted(full_path) << " files " << p.path_file_count() << " bytes "
          << WholeNumber(p.total_size());
      if (p.description_ref() != 0) out << DescriptionFields(catalog, p.description_ref());
      if (path.long_path != full_path) out << " long_path " << Quoted(path.long_path);
      out << "\n";
      for (const auto& file : path.files) {
        const Record& f = file.record;
        const std::string_view long_name = tree.LongNameOf(file.index);
        out << "    FILE " << Quoted(ShownFileName(f)) << " size " << WholeNumber(f.file_size()) << " date "
            << DateKeyText(f.date_key()) << " attr " << AttributeLetters(f.attributes())
            << DescriptionFields(catalog, f.description_ref());
        if (!long_name.empty()) out << " long_name " << Quoted(Utf8Shown(long_name));
        out << "\n";
      }
    }
  }
}

void PrintJson(const CatalogBytes& catalog, const CatalogTree& tree, std::ostream& out) {
  const Record& h = tree.header;
  auto described = [&catalog](int ref) {
    const DescriptionText d = TrimmedDescription(catalog, ref);
    return "\"category\": " + JsonString(d.category) + ", \"description\": " + JsonString(d.description);
  };
  out << "{\"disk_count\": " << h.disk_count() << ", \"path_count\": " << h.path_count()
      << ", \"file_count\": " << h.file_count() << ", \"disks\": [";
  for (std::size_t i = 0; i < tree.disks.size(); ++i) {
    const auto& disk = tree.disks[i];
    const Record& d = disk.record;
    out << (i ? ", " : "") << "\n  {\"index\": " << disk.index << ", \"name\": " << JsonString(ShownText(d.disk_name()))
        << ", \"type\": " << JsonString(ShownText(std::string(DiskTypeName(d.disk_type()))))
        << ", \"type_code\": " << d.disk_type() << ", \"free_kb\": " << WholeNumber(d.free_kb()) << ", "
        << described(d.description_ref()) << ", \"paths\": [";
    for (std::size_t j = 0; j < disk.paths.size(); ++j) {
      const auto& path = disk.paths[j];
      const Record& p = path.record;
      out << (j ? ", " : "") << "\n    {\"index\": " << path.index
          << ", \"path\": " << JsonString(Cp437ToUtf8(path.full_path))
          << ", \"long_path\": " << JsonString(path.long_path)
          << ", \"long_name\": " << JsonLongName(tree.LongNameOf(path.index)) << ", \"level\": " << p.level()
          << ", \"file_count\": " << p.path_file_count() << ", \"bytes\": " << WholeNumber(p.total_size()) << ", "
          << described(p.description_ref()) << ", \"files\": [";
      for (std::size_t k = 0; k < path.files.size(); ++k) {
        const auto& file = path.files[k];
        const Record& f = file.record;
        out << (k ? ", " : "") << "\n      {\"index\": " << file.index << ", \"name\": " << JsonString(ShownFileName(f))
            << ", \"long_name\": " << JsonLongName(tree.LongNameOf(file.index))
            << ", \"base_name\": " << JsonString(ShownText(f.file_name()))
            << ", \"ext\": " << JsonString(ShownText(f.file_ext())) << ", \"size\": " << WholeNumber(f.file_size())
            << ", \"date\": " << JsonString(DateKeyText(f.date_key()))
            << ", \"iso_date\": " << JsonString(DateKeyIso(f.date_key())) << ", \"date_key\": " << f.date_key()
            << ", \"attributes\": " << f.attributes()
            << ", \"attribute_letters\": " << JsonString(AttributeLetters(f.attributes())) << ", "
            << described(f.description_ref()) << "}";
      }
      out << "]}";
    }
    out << "]}";
  }
  out << "],\n \"violations\": [";
  for (std::size_t i = 0; i < tree.violations.size(); ++i) {
    out << (i ? ", " : "") << "\n  " << JsonString(Cp437ToUtf8(ViolationText(tree.violations[i])));
  }
  out << "],\n \"notes\": [";
  for (std::size_t i = 0; i < tree.notes.size(); ++i) out << (i ? ", " : "") << "\n  " << JsonString(tree.notes[i]);
  out << "]}\n";
}

void PrintCsv(const CatalogBytes& catalog, const CatalogTree& tree, std::ostream& out) {
  auto row = [&out](std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& field : fields) {
      if (!first) out << ',';
      out << CsvField(field);
      first = false;
    }
    out << "\r\n";
  };
  row({"disk", "disk type", "path", "name", "ext", "size", "date", "attributes", "category", "description", "long path",
       "long name"});
  for (const auto& disk : tree.disks) {
    const std::string name = ShownText(disk.record.disk_name());
    const std::string type = ShownText(std::string(DiskTypeName(disk.record.disk_type())));
    const DescriptionText d = TrimmedDescription(catalog, disk.record.description_ref());
    row({name, type, "", "", "", "", "", "", d.category, d.description, "", ""});
    for (const auto& path : disk.paths) {
      const std::string full_path = Cp437ToUtf8(path.full_path);
      const DescriptionText p = TrimmedDescription(catalog, path.record.description_ref());
      row({name, type, full_path, "", "", "", "", "", p.category, p.description, path.long_path, ""});
      for (const auto& file : path.files) {
        const Record& f = file.record;
        const DescriptionText t = TrimmedDescription(catalog, f.description_ref());
        row({name, type, full_path, ShownText(f.file_name()), ShownText(f.file_ext()), WholeNumber(f.file_size()),
             DateKeyIso(f.date_key()), AttributeLetters(f.attributes()), t.category, t.description, path.long_path,
             Utf8Shown(tree.LongNameOf(file.index))});
      }
    }
  }
}

std::string RenderTree(const CatalogBytes& files) { return Rendered(files, PrintTree); }
std::string RenderJson(const CatalogBytes& files) { return Rendered(files, PrintJson); }
std::string RenderCsv(const CatalogBytes& files) { return Rendered(files, PrintCsv); }

}  // namespace ox5
