#pragma once
// ox5-find: the files of one or more catalogs whose names match a pattern, with the pattern
// rules of OX5-READ's find, and the files that stand on more than one disk. Everything but
// the command line itself works on catalog bytes and streams, so tests run it in-process.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_check.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"

namespace ox5 {

struct FindRequest {
  enum class Mode { kFind, kDuplicates, kHelp, kVersion };
  Mode mode = Mode::kFind;
  // As typed (UTF-8): a shell pattern matched against the name a user knows a file by, its
  // long name where it has one and NAME.EXT otherwise.
  std::string pattern;
  // --dos: the find screen's rules on the 8.3 names instead. The pattern in CP437, letters
  // upper-cased as the find screen's field does; none when the pattern holds a character
  // that no 8.3 name can hold.
  bool dos_rules = false;
  std::optional<std::string> short_pattern;
  std::vector<std::string> catalogs;  // host file names; none: the catalogs of the data drive
  bool json = false;
  std::string category;  // substring filters on the .DT2 fields (UTF-8), "" for none
  std::string description;
};

// The request of a command line (without the program name); nullopt with error set when the
// command line is wrong.
std::optional<FindRequest> ParseFindArguments(const std::vector<std::string>& args, std::string& error);
extern const std::string_view kFindUsage;

// A catalog to search: the name it is shown by, and its bytes as of its last commit (a journal
// left beside it applied in memory) or why they cannot be read.
// The long names of its files are left as lines, parsed where a file's entry is asked for;
// those of its paths are in bytes.
struct NamedCatalog {
  std::string name;
  std::optional<CatalogBytes> bytes;
  std::string error;
  LongNameLines long_name_lines = {};
};
NamedCatalog ReadHostNamedCatalog(const std::string& host_file, LongNameFile long_names = LongNameFile::kRead);
// The catalogs of the data drive that the options file names, found as the programs find
// them: the options file on the current drive, then every NAME.DTA on the data drive but the
// options file itself ("C:OX5-FILE.DTA", ...). Throws FileError when the options file cannot
// be read.
std::vector<std::string> DataDriveCatalogs(Dos& dos);

// The drives searched without catalog names: those of the drives file, with its C: (or
// OX5_DRIVE_C); when C: is only the current folder and that holds no options file, C: is
// the folder ./run.sh keeps the catalogs in, ~/orbinex. looked_in: the folders of C: tried.
struct FindDrives {
  DriveMap map;
  std::vector<std::string> looked_in;
};
FindDrives ChooseFindDrives(DriveMap loaded, const std::string& cwd, const std::string& home);
// What to say when C: of those drives holds no options file.
std::string NoOptionsFileMessage(const std::vector<std::string>& looked_in);
NamedCatalog ReadDosNamedCatalog(Dos& dos, const std::string& dos_file, LongNameFile long_names = LongNameFile::kRead);

// A file record of a catalog with the disk and path it lies on.
struct CatalogFile {
  const CatalogTree::Disk* disk = nullptr;
  const CatalogTree::Path* path = nullptr;
  const CatalogTree::File* file = nullptr;
  std::string_view long_name;  // "" for none
};
// Every file the walk reached, in record order (the order of OX5-READ's find screen).
std::vector<CatalogFile> FilesInRecordOrder(const CatalogBytes& bytes, const CatalogTree& tree);
// The category and description of a file, trimmed, as UTF-8.
DescriptionText DescriptionTexts(const CatalogBytes& bytes, const CatalogFile& file);

// One match: catalog, disk, full path, name.ext, size, date (ISO 8601), category, description,
// long path and long name ("" for none), separated by tabs; or the same as one JSON object
// (the long name null for none).
std::string MatchLine(const std::string& catalog, const CatalogFile& match, const DescriptionText& texts);
std::string MatchJson(const std::string& catalog, const CatalogFile& match, const DescriptionText& texts);

// The files kept more than once (same name, extension, size and date), on other disks or in
// other folders of one disk, gathered over catalogs and printed as groups: each with every disk
// and path where it lies and the bytes its extra copies take, the group whose extra copies take
// most first. Each file is one small fixed entry, its folder named once for all its files, so
// a full catalog takes about a megabyte.
class DuplicateFinder {
 public:
  void Add(const std::string& catalog, const std::vector<CatalogFile>& files);
  // The number of groups printed (the entries are sorted on the way).
  int Print(std::ostream& out, bool json);

 private:
  struct Place {
    std::uint32_t catalog;  // in catalogs_
    std::string disk, path;
  };
  struct Copy {
    std::array<char, 11> name;  // the name and extension fields
    std::int16_t date_key;
    std::uint32_t place;     // in places_
    std::uint64_t size_key;  // the bits of the size rounded to a whole number, as it is shown
    double size;
    std::uint32_t order;  // the order the files came in
  };
  std::vector<std::string> catalogs_;
  std::vector<Place> places_;
  std::vector<Copy> copies_;
};

// Runs a request over its catalogs (or the data drive's, through dos), printing matches or
// duplicate groups to out and every catalog that cannot be searched to err.
// Exit status: 0 something found, 1 nothing found, 2 a catalog could not be searched.
int RunFind(const FindRequest& request, Dos& dos, std::ostream& out, std::ostream& err);

}  // namespace ox5
