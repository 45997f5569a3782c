// The files of a walked catalog in record order, and the line of each match.
#include "tools/find/find_tool.h"

#include <vector>

#include "platform/codepage/cp437.h"

namespace ox5 {

// Flattens a walked catalog into a list of its files and writes one file as a tab-separated line
// or a JSON object. RunFind asks for the list first, then for the description texts of a file, and
// hands both to one of the two formatters. The list entries point into the tree, so the tree must
// outlive them.
std::vector<CatalogFile> FilesInRecordOrder(const CatalogBytes& bytes, const CatalogTree& tree) {
  // Each file put at its record index, then the indexes without one taken out, in place.
  std::vector<CatalogFile> files(bytes.dta.size() / kRecordSize);
  for (const auto& disk : tree.disks) {
    for (const auto& path : disk.paths) {
      for (const auto& file : path.files) {
        // The tree is grouped by disk and path, so the record index restores the order; at()
        // throws on an index past the last whole record.
        files.at(static_cast<std::size_t>(file.index)) = {&disk, &path, &file, tree.LongNameOf(file.index)};
      }
    }
  }
  // Slots of records that are not files still hold a null pointer: with files at records 2 and 5
  // only, two entries remain, 2 before 5.
  std::erase_if(files, [](const CatalogFile& f) { return f.file == nullptr; });
  return files;
}

DescriptionText DescriptionTexts(const CatalogBytes& bytes, const CatalogFile& file) {
  const DescriptionText d = DescriptionOf(bytes, file.file->record.description_ref());
  return {ShownText(d.category), ShownText(d.description)};
}

// Ten columns, the long path and long name last. The texts were converted by DescriptionTexts and
// go in as they are.
std::string MatchLine(const std::string& catalog, const CatalogFile& match, const DescriptionText& texts) {
  const Record& f = match.file->record;
  return catalog + "\t" + ShownText(match.disk->record.disk_name()) + "\t" + Cp437ToUtf8(match.path->full_path) + "\t" +
         ShownFileName(f) + "\t" + WholeNumber(f.file_size()) + "\t" + DateKeyIso(f.date_key()) + "\t" +
         texts.category + "\t" + texts.description + "\t" + match.path->long_path + "\t" + Utf8Shown(match.long_name);
}

// The size is written without quotes, as a number. RunFind ends each object with a newline, so the
// output is one object per line and not an array.
std::string MatchJson(const std::string& catalog, const CatalogFile& match, const DescriptionText& texts) {
  const Record& f = match.file->record;
  return "{\"catalog\": " + JsonString(catalog) +
         ", \"disk\": " + JsonString(ShownText(match.disk->record.disk_name())) +
         ", \"path\": " + JsonString(Cp437ToUtf8(match.path->full_path)) +
         ", \"long_path\": " + JsonString(match.path->long_path) + ", \"name\": " + JsonString(ShownFileName(f)) +
         ", \"long_name\": " + JsonLongName(match.long_name) + ", \"size\": " + WholeNumber(f.file_size()) +
         ", \"date\": " + JsonString(DateKeyIso(f.date_key())) + ", \"category\": " + JsonString(texts.category) +
         ", \"description\": " + JsonString(texts.description) + "}";
}

}  // namespace ox5
