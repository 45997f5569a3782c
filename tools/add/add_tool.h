#pragma once
// ox5-add: many disks read into a catalog from the command line. Each source (a folder, a
// FAT image, a CD-ROM image or an archive) is read by OX5-READ's own disk reading, run
// headless on the virtual PC with the source as drive A: and answered as a user would answer
// it, into a working copy of the catalog beside it; a source read whole is then carried into
// the catalog in one commit, so a source that fails leaves the catalog as it was before it.
// Everything but the command line works on paths and streams, so tests run it in-process.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ox5 {

class CatalogStore;

struct AddRequest {
  enum class Mode { kAdd, kHelp, kVersion };
  Mode mode = Mode::kAdd;
  std::string catalog;               // host path, ".DTA" added when it has no extension
  std::vector<std::string> sources;  // host paths
  std::string name;                  // --name (UTF-8 as typed), "" for the rule
  bool new_disk = false;             // --new: another disk even when the name is known
  bool create = false;               // --create
  int desc_length = 0;               // --desc-length, 0 for the default of a new catalog
  bool json = false;
};

// The request of a command line (without the program name); nullopt with error set when the
// command line is wrong.
std::optional<AddRequest> ParseAddArguments(const std::vector<std::string>& args, std::string& error);
extern const std::string_view kAddUsage;

// A name (UTF-8) as the disk name field takes it: letters upper-cased, what the field cannot
// take as "_", cut to 11.
std::string NameFieldText(const std::string& name);
// The disk name a source gets without --name and without a volume label: the file's name
// without its extension, or the folder's name, as the name field takes it.
std::string DiskNameOf(const std::string& source);

// What became of one source.
struct DiskOutcome {
  enum class Status { kAdded, kUpdated, kFailed };
  std::string source;
  Status status = Status::kFailed;
  std::string disk;  // the disk name, trimmed (CP437)
  int files = 0, paths = 0;
  int same = 0, chng = 0, dltd = 0, added = 0;  // an update's file records
  std::string reason;                           // why it failed (UTF-8)
  bool catalog_full = false;
};

// The summary line of a disk read, or its JSON object (one line, no line end).
std::string OutcomeLine(const DiskOutcome& outcome);
std::string OutcomeJson(const DiskOutcome& outcome);

// The file counts an update reports: the disk's file records in the catalog before and after.
struct UpdateCounts {
  int same = 0, chng = 0, dltd = 0, added = 0;
};
UpdateCounts CountUpdate(CatalogStore& before, CatalogStore& after, int disk);
// The file and path records of a disk.
void CountDisk(CatalogStore& store, int disk, int& files, int& paths);

// Carries every record, the header counters and the long names of staged into catalog,
// where they differ, and saves catalog: one commit, all or nothing.
void CarryInto(CatalogStore& staged, CatalogStore& catalog);

// The progress line on a terminal: redrawn in place, at most every 100 ms; columns 0 (not a
// terminal) keeps it quiet.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, int columns) : err_(err), columns_(columns) {}
  void Show(int done, int total, int files, const std::string& path, bool now = false);
  void Clear();  // before any other line is printed

 private:
  std::ostream& err_;
  int columns_;
  long long last_ms_ = -1000;
  bool shown_ = false;
};

// Reads every source of the request into its catalog; summary lines to out, failures and the
// progress line to err (progress_columns 0: no progress line). Exit status: 0 every source
// read, 1 some failed, 2 the catalog could not be used.
int RunAdd(const AddRequest& request, std::ostream& out, std::ostream& err, int progress_columns);

}  // namespace ox5
