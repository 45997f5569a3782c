// Reading a catalog pair through the DOS services: the files as they are (tests on fixture
// drives), and the catalog as of its last commit (the programs and tools that only read it).
#include <algorithm>

#include "catalog/catalog_check.h"
#include "catalog/catalog_journal.h"
#include "platform/drive/errors.h"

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

namespace {

// The bytes of a catalog file up to limit; length receives the whole length when it is larger.
std::vector<std::uint8_t> ReadUpTo(Dos& dos, std::string_view path, std::uint64_t limit, LargeCatalogFile large,
                                   std::uint64_t& length) {
  DosFile file = dos.Open(path, OpenMode::kInput);
  const std::uint64_t size = file.Size();
  if (size > limit) {
    if (large == LargeCatalogFile::kRefused) {
      throw FileError(err::kCatalogDamaged, std::to_string(size) + " bytes, more than a catalog file can hold");
    }
    length = size;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(size, limit)));
  file.ReadAt(0, bytes);
  return bytes;
}

}  // namespace

CatalogBytes ReadCommittedCatalog(Dos& dos, std::string_view catalog_file, std::string_view description_file,
                                  LargeCatalogFile large, LongNameFile long_names) {
  CatalogBytes catalog;
  catalog.dta = ReadUpTo(dos, catalog_file, kMaxCatalogBytes, large, catalog.dta_length);
  if (dos.Exists(description_file)) {
    catalog.dt2 = ReadUpTo(dos, description_file, kMaxDescriptionBytes, large, catalog.dt2_length);
  }
  const std::string journal_file = JournalFileName(catalog_file);
  if (dos.Exists(journal_file)) {
    const DosFile journal = dos.Open(journal_file, OpenMode::kInput);
    catalog.journal_frames = ApplyJournal(
                                 journal.Size(),
                                 [&journal](std::uint64_t offset, std::span<std::uint8_t> out) {
                                   journal.ReadAt(offset, out);
                                   return true;
                                 },
                                 catalog.dta, catalog.dt2)
                                 .frames;
  }
  if (long_names == LongNameFile::kRead) catalog.long_names = LoadLongNames(dos, catalog_file);
  return catalog;
}

}  // namespace ox5
