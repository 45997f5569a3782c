// One run of ox5-add: the catalog opened (and locked) for the whole run, each source read into
// a working copy beside it and carried in when read whole, the summary at the end.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "catalog/catalog_store.h"
#include "catalog/host_catalog.h"
#include "platform/codepage/dos_text.h"
#include "platform/drive/errors.h"
#include "platform/drive/short_names.h"
#include "tools/add/source_read.h"

namespace ox5 {

namespace fs = std::filesystem;

namespace {

// The DOS name ("MUSIC.DTA") by which drive C:, mapped to the file's folder, lists the file.
std::optional<std::string> DosNameOf(Dos& dos, const std::string& host_name) {
  FindRecord found;
  for (int result = dos.DirSearch(kFindFirst, 0xFF, "C:\\*.*", found); result == doserr::kOk;
       result = dos.DirSearch(kFindNext, 0xFF, "C:\\*.*", found)) {
    if ((found.host_name.empty() ? found.name() : found.host_name) == host_name) return found.name();
  }
  return std::nullopt;
}

// The host name of the file that drive C: lists under a DOS name.
std::string HostNameOf(Dos& dos, const std::string& dos_name) {
  FindRecord found;
  if (dos.DirSearch(kFindFirst, 0xFF, "C:\\" + dos_name, found) != doserr::kOk) return dos_name;
  return found.host_name.empty() ? found.name() : found.host_name;
}

std::string WithExtension(const std::string& dos_name, const std::string& extension) {
  return dos_name.substr(0, dos_name.rfind('.')) + extension;
}

// Why a source cannot be read at all, before the reading starts; "" when it can be tried.
std::string SourceProblem(const std::string& source) {
  std::error_code ec;
  const fs::file_status status = fs::status(source, ec);
  if (ec || !fs::exists(status)) return "not found";
  if (fs::is_directory(status)) {
    fs::directory_iterator(source, ec);
    return ec ? "not readable: " + ec.message() : "";
  }
  if (!fs::is_regular_file(status)) return "not readable: neither a folder nor a file";
  std::ifstream file(source, std::ios::binary);
  return file ? "" : "not readable: permission denied";
}

// The working copy: the catalog and its long names as they are now.
void CopyIntoStaging(const fs::path& catalog, const fs::path& staging) {
  fs::copy_file(catalog, staging / "OX5-ADD.DTA", fs::copy_options::overwrite_existing);
  fs::remove(staging / "OX5-ADD.DTL");
  if (const auto names = FileBeside(catalog, ".DTL")) fs::copy_file(*names, staging / "OX5-ADD.DTL");
}

// The working copy's folder beside the catalog: one name per catalog, so that what a run
// killed on the way left is taken over by the next (the catalog's lock keeps two runs apart).
fs::path MakeStaging(const fs::path& folder, const std::string& catalog_name) {
  const fs::path path = folder / ("." + catalog_name + ".ox5-add");
  fs::remove_all(path);
  fs::create_directory(path);
  return path;
}

}  // namespace

int RunAdd(const AddRequest& request, std::ostream& out, std::ostream& err, int progress_columns) {
  const fs::path catalog_path = fs::absolute(request.catalog);
  const fs::path folder = catalog_path.parent_path();
  std::string file_name = catalog_path.filename().string();
  auto refuse = [&](const std::string& why) {
    err << "ox5-add: " << request.catalog << ": " << why << "\n";
    return 2;
  };
  if (!fs::is_directory(folder)) return refuse("no such folder");

  DriveMap drives;
  drives.Map('C', folder.string());
  drives.current_drive = DriveNumber('C');
  Dos dos(drives);
  // The catalog as drive C: lists it: the host file named, or one the DOS name given stands
  // for in any case ("disks.dta" for DISKS.DTA), which is never made anew.
  const std::string upper = UpperHostText(file_name);
  const bool dos_named = IsValidShortName(file_name);
  std::optional<std::string> dos_name;
  if (fs::exists(catalog_path)) {
    dos_name = DosNameOf(dos, file_name);
  } else if (dos_named && dos.Exists("C:" + upper)) {
    dos_name = upper;
    file_name = HostNameOf(dos, upper);
  }
  const bool existed = dos_name.has_value();
  if (!existed) {
    if (!request.create) return refuse("no such catalog (--create makes a new one)");
    // A new catalog gets a name every program of the system can open.
    if (!dos_named || upper.size() < 5 || upper.substr(upper.size() - 4) != ".DTA") {
      return refuse("a new catalog needs a DOS name, NAME.DTA");
    }
    try {
      CreateCatalogFile(dos, "C:" + upper);
    } catch (const FileError& e) {
      return refuse(std::string(ErrorText(e.number())));
    }
    dos_name = upper;
    file_name = HostNameOf(dos, upper);
  } else if (request.create && request.desc_length != 0) {
    return refuse("already exists (--desc-length is for a new catalog)");
  }
  if (!dos_name) return refuse("cannot be opened through drive C:");

  CatalogStore catalog(dos);
  catalog.SetFileNames("C:" + *dos_name, "C:" + WithExtension(*dos_name, ".DT2"));
  try {
    catalog.OpenCatalog();
    if (request.desc_length != 0) {
      catalog.counters().desc_record_length = request.desc_length;
      catalog.Save();
    }
  } catch (const FileError& e) {
    return refuse(std::string(ErrorText(e.number())));
  }

  fs::path staging;
  try {
    staging = MakeStaging(folder, file_name);
  } catch (const fs::filesystem_error& e) {
    return refuse(std::string("no room for the working copy beside it: ") + e.code().message());
  }
  ProgressLine progress(err, progress_columns);
  std::vector<DiskOutcome> outcomes;
  bool stale = true;  // the working copy differs from the catalog
  bool full = false;
  const int total = static_cast<int>(request.sources.size());
  for (int done = 0; done < total; ++done) {
    const std::string& source = request.sources[static_cast<std::size_t>(done)];
    DiskOutcome outcome;
    outcome.source = source;
    if (full) {
      outcome.reason = "the catalog is full";
      outcomes.push_back(outcome);
      continue;
    }
    progress.Show(done, total, 0, "", true);
    outcome.reason = SourceProblem(source);
    if (outcome.reason.empty()) {
      try {
        if (stale) CopyIntoStaging(folder / file_name, staging);
        SourceRead read;
        read.source = source;
        read.staging = staging;
        read.name = request.name;
        read.new_disk = request.new_disk;
        read.catalog = &catalog;
        if (progress_columns > 0) {
          read.progress = [&](int files, const std::string& path) { progress.Show(done, total, files, path, true); };
        }
        outcome = ReadSource(read);
      } catch (const std::exception& e) {
        outcome.reason = e.what();
      }
    }
    stale = outcome.status == DiskOutcome::Status::kFailed;
    full = outcome.catalog_full;
    outcomes.push_back(outcome);
  }
  progress.Clear();

  int failed = 0;
  int kept = 0;
  for (const DiskOutcome& outcome : outcomes) {
    if (outcome.status == DiskOutcome::Status::kFailed) {
      ++failed;
      err << "ox5-add: " << OutcomeLine(outcome) << "\n";
      if (!request.json) continue;
    } else {
      ++kept;
    }
    out << (request.json ? OutcomeJson(outcome) : OutcomeLine(outcome)) << "\n";
  }
  if (full) {
    const auto stopped =
        std::find_if(outcomes.begin(), outcomes.end(), [](const DiskOutcome& o) { return o.catalog_full; });
    const auto after = outcomes.end() - stopped - 1;
    err << "ox5-add: the catalog is full: the reading stopped in " << stopped->source
        << "; the catalog keeps what it held before that source; read before it in this run: " << kept
        << " disks; not read after it: " << after << " sources\n";
  }
  std::error_code ec;
  fs::remove_all(staging, ec);
  try {
    catalog.CloseCatalog();
  } catch (const FileError& e) {
    err << "ox5-add: " << request.catalog << ": " << ErrorText(e.number()) << "\n";
    return 1;
  }
  return failed > 0 ? 1 : 0;
}

}  // namespace ox5
