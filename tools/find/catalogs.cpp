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

FindDrives ChooseFindDrives(DriveMap loaded, const std::string& cwd, const std::string& home) {
  const std::string drive_c = loaded.Root(3);
  if (drive_c != cwd) return {std::move(loaded), {drive_c}};
  Dos here(DriveMap::Default(cwd));
  if (here.Exists("C:" + std::string(kOptionsFileName))) return {std::move(loaded), {cwd}};
  const std::string catalogs = home + "/orbinex";
  loaded.Map('C', catalogs);
  return {std::move(loaded), {cwd, catalogs}};
}

std::string NoOptionsFileMessage(const std::vector<std::string>& looked_in) {
  std::string folders;
  for (const std::string& folder : looked_in) folders += (folders.empty() ? "" : " or in ") + folder;
  return "no " + std::string(kOptionsFileName) + " in " + folders +
         ", so no catalogs to search. Name them (ox5-find PATTERN ~/orbinex/OX5-FILE.DTA), or make "
         "the folder of your catalogs drive C: with a \"C: FOLDER\" line in " + DriveMap::FilePath() + ".";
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
