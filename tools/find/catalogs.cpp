// Which catalogs ox5-find searches, and reading them.
#include "catalog/host_catalog.h"
#include "catalog/options.h"
#include "tools/find/find_tool.h"

namespace ox5 {

namespace {

// Decides which catalogs are searched when none are named, and reads catalogs either from host
// paths or through the DOS drives. Both readers return a NamedCatalog and report a failed read in
// its error field. They have the catalog reader leave the long names alone, then attach them here
// as lines if the caller wants them.
void HoldLongNameLines(NamedCatalog& catalog, LongNameLines lines) {
  // bytes must already hold a catalog, and the path entries are taken before the lines are moved
  // away.
  catalog.bytes->long_names = lines.PathEntries();
  catalog.long_name_lines = std::move(lines);
}

}  // namespace

NamedCatalog ReadHostNamedCatalog(const std::string& host_file, LongNameFile long_names) {
  NamedCatalog catalog{host_file, std::nullopt, {}};
  catalog.bytes = ReadHostCatalog(host_file, catalog.error, LargeCatalogFile::kRefused, LongNameFile::kLeft);
  if (catalog.bytes && long_names == LongNameFile::kRead) HoldLongNameLines(catalog, ReadHostLongNameLines(host_file));
  return catalog;
}

std::vector<std::string> DataDriveCatalogs(Dos& dos) {
  Options options;
  ReadOptionsFile(dos, options);
  const std::string drive = options.DataDrive(dos);
  std::vector<std::string> names;
  FindRecord found;
  // Only the first call passes the pattern; later ones continue the search through the same found
  // record.
  for (int result = dos.DirSearch(kFindFirst, 0xFF, drive + "*.DTA", found); result == doserr::kOk;
       result = dos.DirSearch(kFindNext, 0xFF, "", found)) {
    // The search also returns folders, which a name ending in .DTA does not rule out.
    if ((found.attribute() & attr::kDirectory) == 0 && !IsOptionsFileName(found.name())) {
      names.push_back(drive + found.name());
    }
  }
  return names;
}

FindDrives ChooseFindDrives(DriveMap loaded, const std::string& cwd, const std::string& home) {
  const std::string drive_c = loaded.Root(3);
  // C: mapped to any other folder is kept, whether or not an options file is there.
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
         "the folder of your catalogs drive C: with a \"C: FOLDER\" line in " +
         DriveMap::FilePath() + ".";
}

NamedCatalog ReadDosNamedCatalog(Dos& dos, const std::string& dos_file, LongNameFile long_names) {
  NamedCatalog catalog{dos_file, std::nullopt, {}};
  // C:OX5-FILE.DTA gives C:OX5-FILE.DT2.
  const std::string dt2 = dos_file.substr(0, dos_file.rfind('.')) + ".DT2";
  try {
    catalog.bytes = ReadCommittedCatalog(dos, dos_file, dt2, LargeCatalogFile::kRefused, LongNameFile::kLeft);
    if (long_names == LongNameFile::kRead) HoldLongNameLines(catalog, LoadLongNameLines(dos, dos_file));
  } catch (const FileError& e) {
    catalog.error = "cannot read " + dos_file + ": " + e.what();
  }
  return catalog;
}

}  // namespace ox5
