// Which catalogs ox5-find searches, and reading them.
#include "catalog/host_catalog.h"
#include "catalog/options.h"
#include "tools/find/find_tool.h"

namespace ox5 {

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
  const std::string dt2 = dos_file.substr(0, dos_file.rfind('.')) + ".DT2";
  try {
    catalog.bytes = ReadCommittedCatalog(dos, dos_file, dt2, LargeCatalogFile::kRefused);
  } catch (const FileError& e) {
    catalog.error = "cannot read " + dos_file + ": " + e.what();
  }
  return catalog;
}

}  // namespace ox5
