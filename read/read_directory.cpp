// Reading one directory into the table: one pass of directory searches over "*.*" with every
// attribute, into a table that grows with the directory up to the records of a catalog.
#include "read/disk_reader.h"

namespace ox5 {

namespace {
constexpr std::string_view kExceededNote =
    "More entries than a catalog holds: this directory is left as the catalog had it.";
}  // namespace

DiskReader::DirectoryRead DiskReader::ReadDirectory(const std::string& path) {
  table_.clear();
  heading_path_ = path.empty() ? "\\" : path;
  const std::string search = drive_text_ + path + "\\*.*";
  FindRecord found;
  const int first = ctx_.dos().DirSearch(kFindFirst, 0xFF, search, found);
  if (first == doserr::kOk) {
    screen_.ClearScreen();
    Heading();
  } else if (first != doserr::kNoMoreFiles) {
    // Only a directory that is not there any more leaves the catalog; any other failure
    // (a drive gone, no access) keeps what the catalog holds.
    if (update_mode_ && (first == doserr::kPathNotFound || first == doserr::kFileNotFound)) {
      return DirectoryRead::kVanished;
    }
    ShowReadFailure("*** Error" + NumberText(first) + " reading directory ***", search, DosResultText(first),
                    first == doserr::kInvalidDrive ? ctx_.dos().drives_note() : std::string());
    return DirectoryRead::kAborted;
  }
  for (int result = first; result == doserr::kOk; result = ctx_.dos().DirSearch(kFindNext, 0xFF, search, found)) {
    if (table_.size() == kTableCapacity) {
      // Only a directory that no catalog could hold whole: said where it is and what stays.
      ShowReadFailure("Table exceeded", search, kExceededNote);
      return DirectoryRead::kAborted;
    }
    table_.push_back(EntryFromFind(std::move(found)));
  }
  return DirectoryRead::kRead;
}

void DiskReader::ShowReadFailure(const std::string& message, const std::string& search, std::string_view meaning,
                                 const std::string& drives_note) {
  screen_.ClearScreen();
  screen_.SetAttribute(Attr::kHighlight);
  screen_.PrintAt(message, 12, 30);
  const std::string filespec = "Filespec=" + search;
  const RowText shown_spec = FitOnRow(filespec, 30);
  screen_.PrintAt(shown_spec.text, 14, shown_spec.col);
  // What the number means, centred on a row of its own.
  const RowText shown = CentredOnRow(meaning);
  screen_.PrintAt(shown.text, 16, shown.col);
  // A drives file changed into one that does not read: why the letter is still not there.
  if (!drives_note.empty()) {
    const RowText kept = CentredOnRow("The drives file was changed but not taken; the drives are as before:");
    screen_.PrintAt(kept.text, 18, kept.col);
    const RowText why = CentredOnRow(drives_note);
    screen_.PrintAt(why.text, 19, why.col);
  }
  screen_.PressToContinue();
}

}  // namespace ox5
