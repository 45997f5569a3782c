// Reading a catalog pair through the DOS services, for tests on fixture drives.
#include "catalog/catalog_check.h"
#include "catalog/catalog_journal.h"

namespace ox5 {

CatalogBytes ReadCatalogFiles(Dos& dos, std::string_view catalog_file, std::string_view description_file) {
  auto read_all = [&dos](std::string_view path) {
    DosFile file = dos.Open(path, OpenMode::kInput);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    file.ReadAt(0, bytes);
    return bytes;
  };
  CatalogBytes catalog;
  catalog.dta = read_all(catalog_file);
  if (dos.Exists(description_file)) catalog.dt2 = read_all(description_file);
  const std::string journal = JournalFileName(catalog_file);
  if (dos.Exists(journal)) catalog.journal = read_all(journal);
  catalog.long_names = LoadLongNames(dos, catalog_file);
  return catalog;
}

}  // namespace ox5
