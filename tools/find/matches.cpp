// The files of a walked catalog in record order, and the line of each match.
#include "tools/find/find_tool.h"

#include "platform/cp437.h"

namespace ox5 {

std::vector<CatalogFile> FilesInRecordOrder(const CatalogBytes& bytes, const CatalogTree& tree) {
  std::vector<CatalogFile> by_index(bytes.dta.size() / kRecordSize);
  for (const auto& disk : tree.disks) {
    for (const auto& path : disk.paths) {
      for (const auto& file : path.files) {
        CatalogFile& entry = by_index.at(static_cast<std::size_t>(file.index));
        entry.disk = &disk;
        entry.path = &path;
        entry.file = &file;
      }
    }
  }
  std::vector<CatalogFile> files;
  for (CatalogFile& entry : by_index) {
    if (entry.file == nullptr) continue;
    const DescriptionText d = DescriptionOf(bytes, entry.file->record.description_ref());
    entry.category = ShownText(d.category);
    entry.description = ShownText(d.description);
    files.push_back(std::move(entry));
  }
  return files;
}

std::string MatchLine(const std::string& catalog, const CatalogFile& match) {
  const Record& f = match.file->record;
  return catalog + "\t" + ShownText(match.disk->record.disk_name()) + "\t" +
         Cp437ToUtf8(match.path->full_path) + "\t" + ShownFileName(f) + "\t" + WholeNumber(f.file_size()) +
         "\t" + DateKeyIso(f.date_key()) + "\t" + match.category + "\t" + match.description;
}

std::string MatchJson(const std::string& catalog, const CatalogFile& match) {
  const Record& f = match.file->record;
  return "{\"catalog\": " + JsonString(catalog) + ", \"disk\": " + JsonString(ShownText(match.disk->record.disk_name())) +
         ", \"path\": " + JsonString(Cp437ToUtf8(match.path->full_path)) +
         ", \"name\": " + JsonString(ShownFileName(f)) + ", \"size\": " + WholeNumber(f.file_size()) +
         ", \"date\": " + JsonString(DateKeyIso(f.date_key())) +
         ", \"category\": " + JsonString(match.category) +
         ", \"description\": " + JsonString(match.description) + "}";
}

}  // namespace ox5
