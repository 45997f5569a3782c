// The catalog as an indented tree and as JSON, from the walk of the check.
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
// reports the rest.
//
// The JSON has the same content: {"disk_count", "path_count", "file_count", "disks": [{"index",
// "name", "type", "type_code", "free_kb", "category", "description", "paths": [{"index",
// "path", "level", "file_count", "bytes", "category", "description", "files": [{"index",
// "name", "size", "date", "date_key", "attributes", "category", "description"}]}]}],
// "violations": ["record 5: ..."]}.
#include <cmath>
#include <cstdio>

#include "catalog/catalog_check.h"
#include "platform/cp437.h"

namespace ox5 {

namespace {

std::string Trimmed(const std::string& text) {
  const auto end = text.find_last_not_of(' ');
  return Cp437ToUtf8(end == std::string::npos ? std::string() : text.substr(0, end + 1));
}

std::string Whole(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.0f", std::round(value));
  return text;
}

std::string FileName(const Record& r) {
  const std::string ext = Trimmed(r.file_ext());
  return Trimmed(r.file_name()) + (ext.empty() ? "" : "." + ext);
}

std::string AttributeText(int attributes) {
  std::string text = "----";
  if (attributes & attr::kReadOnly) text[0] = 'R';
  if (attributes & attr::kHidden) text[1] = 'H';
  if (attributes & attr::kSystem) text[2] = 'S';
  if (attributes & attr::kArchive) text[3] = 'A';
  return text;
}

DescriptionText TrimmedDescription(const CatalogBytes& catalog, int ref) {
  const DescriptionText d = DescriptionOf(catalog, ref);
  return {Trimmed(d.category), Trimmed(d.description)};
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string DescriptionFields(const CatalogBytes& catalog, int ref) {
  const DescriptionText d = TrimmedDescription(catalog, ref);
  return " category " + Quoted(d.category) + " description " + Quoted(d.description);
}

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;  // CP437 texts arrive as UTF-8 glyphs: no control characters remain
  }
  return out + "\"";
}

}  // namespace

std::string RenderTree(const CatalogBytes& files) {
  const CatalogBytes catalog = AfterJournal(files);
  const CatalogTree tree = WalkCatalog(catalog);
  const Record& h = tree.header;
  std::string out = "CATALOG disks " + std::to_string(h.disk_count()) + " paths " +
                    std::to_string(h.path_count()) + " files " + std::to_string(h.file_count()) + "\n";
  for (const auto& disk : tree.disks) {
    const Record& d = disk.record;
    out += "DISK " + Quoted(Trimmed(d.disk_name())) + " type " +
           Quoted(Trimmed(std::string(DiskTypeName(d.disk_type())))) + " free_kb " + Whole(d.free_kb());
    if (d.description_ref() != 0) out += DescriptionFields(catalog, d.description_ref());
    out += "\n";
    for (const auto& path : disk.paths) {
      const Record& p = path.record;
      out += "  PATH " + Quoted(Cp437ToUtf8(path.full_path)) + " files " +
             std::to_string(p.path_file_count()) + " bytes " + Whole(p.total_size());
      if (p.description_ref() != 0) out += DescriptionFields(catalog, p.description_ref());
      out += "\n";
      for (const auto& file : path.files) {
        const Record& f = file.record;
        out += "    FILE " + Quoted(FileName(f)) + " size " + Whole(f.file_size()) + " date " +
               DateKeyText(f.date_key()) + " attr " + AttributeText(f.attributes()) +
               DescriptionFields(catalog, f.description_ref()) + "\n";
      }
    }
  }
  return out;
}

std::string RenderJson(const CatalogBytes& files) {
  const CatalogBytes catalog = AfterJournal(files);
  const CatalogTree tree = WalkCatalog(catalog);
  const Record& h = tree.header;
  auto described = [&catalog](int ref) {
    const DescriptionText d = TrimmedDescription(catalog, ref);
    return "\"category\": " + Json(d.category) + ", \"description\": " + Json(d.description);
  };
  std::string out = "{\"disk_count\": " + std::to_string(h.disk_count()) +
                    ", \"path_count\": " + std::to_string(h.path_count()) +
                    ", \"file_count\": " + std::to_string(h.file_count()) + ", \"disks\": [";
  for (std::size_t i = 0; i < tree.disks.size(); ++i) {
    const auto& disk = tree.disks[i];
    const Record& d = disk.record;
    out += std::string(i ? ", " : "") + "\n  {\"index\": " + std::to_string(disk.index) +
           ", \"name\": " + Json(Trimmed(d.disk_name())) +
           ", \"type\": " + Json(Trimmed(std::string(DiskTypeName(d.disk_type())))) +
           ", \"type_code\": " + std::to_string(d.disk_type()) + ", \"free_kb\": " + Whole(d.free_kb()) +
           ", " + described(d.description_ref()) + ", \"paths\": [";
    for (std::size_t j = 0; j < disk.paths.size(); ++j) {
      const auto& path = disk.paths[j];
      const Record& p = path.record;
      out += std::string(j ? ", " : "") + "\n    {\"index\": " + std::to_string(path.index) +
             ", \"path\": " + Json(Cp437ToUtf8(path.full_path)) + ", \"level\": " + std::to_string(p.level()) +
             ", \"file_count\": " + std::to_string(p.path_file_count()) + ", \"bytes\": " + Whole(p.total_size()) +
             ", " + described(p.description_ref()) + ", \"files\": [";
      for (std::size_t k = 0; k < path.files.size(); ++k) {
        const auto& file = path.files[k];
        const Record& f = file.record;
        out += std::string(k ? ", " : "") + "\n      {\"index\": " + std::to_string(file.index) +
               ", \"name\": " + Json(FileName(f)) + ", \"size\": " + Whole(f.file_size()) +
               ", \"date\": " + Json(DateKeyText(f.date_key())) + ", \"date_key\": " + std::to_string(f.date_key()) +
               ", \"attributes\": " + std::to_string(f.attributes()) + ", " + described(f.description_ref()) + "}";
      }
      out += "]}";
    }
    out += "]}";
  }
  out += "],\n \"violations\": [";
  for (std::size_t i = 0; i < tree.violations.size(); ++i) {
    out += std::string(i ? ", " : "") + "\n  " + Json(Cp437ToUtf8(ViolationText(tree.violations[i])));
  }
  return out + "]}\n";
}

}  // namespace ox5
