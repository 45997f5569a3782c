// Which catalogs ox5-find searches, and reading them.
#include <limits>

#include "catalog/host_catalog.h"
#include "catalog/options.h"
#include "tools/find/find_tool.h"

namespace ox5 {

namespace {

std::optional<std::vector<std::uint8_t>> ReadDosFile(Dos& dos, const std::string& path,
                                                     std::uintmax_t limit, std::string& error) {
  try {
    DosFile file = dos.Open(path, OpenMode::kInput);
    const std::uint64_t size = file.Size();
    if (size > limit) {
      error = "cannot read " + path + ": " + std::to_string(size) + " bytes, more than a catalog file can hold";
      return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.ReadAt(0, bytes);
    return bytes;
  } catch (const FileError& e) {
    error = "cannot read " + path + ": " + e.what();
    return std::nullopt;
  }
}

}  // namespace

NamedCatalog ReadHostNamedCatalog(const std::string& host_file) {
  NamedCatalog catalog{host_file, std::nullopt, {}};
  catalog.bytes = ReadHostCatalog(host_file, catalog.error);
  return catalog;
}

std::vector<std::string> DataDriveCatalogs(Dos& dos) {
  Options options;
  ReadOptionsFile(dos, options);
  const std::string drive = options.DataDrive(dos);
  std::vector<std::string> names;
  FindRecord found;
  for (int result = dos.DirSearch(kFindFirst, 0xFF, drive + "*.DTA", found); result == doserr::kOk;
       result = dos.DirSearch(kFindNext, 0xFF, "", found)) {
    if ((found.attribute() & attr::kDirectory) == 0 && !IsOptionsFileName(found.name())) {
      names.push_back(drive + found.name());
    }
  }
  return names;
}

NamedCatalog ReadDosNamedCatalog(Dos& dos, const std::string& dos_file) {
  NamedCatalog catalog{dos_file, std::nullopt, {}};
  auto dta = ReadDosFile(dos, dos_file, kMaxCatalogBytes, catalog.error);
  if (!dta) return catalog;
  CatalogBytes bytes{std::move(*dta), std::nullopt};
  const std::string dt2 = dos_file.substr(0, dos_file.rfind('.')) + ".DT2";
  if (dos.Exists(dt2)) {
    bytes.dt2 = ReadDosFile(dos, dt2, kMaxDescriptionBytes, catalog.error);
    if (!bytes.dt2) return catalog;
  }
  const std::string journal = JournalFileName(dos_file);
  if (dos.Exists(journal)) {
    bytes.journal = ReadDosFile(dos, journal, std::numeric_limits<std::uintmax_t>::max(), catalog.error);
    if (!bytes.journal) return catalog;
  }
  bytes.long_names = LoadLongNames(dos, dos_file);
  catalog.bytes = std::move(bytes);
  return catalog;
}

}  // namespace ox5
