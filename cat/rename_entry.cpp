// Alt-N: a new name for a disk (in the catalog only) or for a file (on its disk first, then in
// the catalog, so that a failed rename leaves the catalog as it was).
#include <string>

#include "cat/cat_program.h"
#include "cat/entry_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
constexpr int kRenameLocation = 640;
}  // namespace

void CatProgram::RenameEntry() {
  store_.ReadRecord(current_);
  const char k = store_.record().kind();
  if (current_ == 0 || (k != kind::kDisk && k != kind::kFile)) return;
  screen_.PrintAt("Enter new name:  ", 18, 24);
  screen_.Locate(18, 41);
  const EditResult r = screen_.EditLine(k == kind::kDisk ? 211 : 212);
  screen_.PrintAt(std::string(40, ' '), 18, 22);
  if (r.ending_key == key::kEsc) return;
  trap_.At(kRenameLocation);
  if (k == kind::kDisk) {
    store_.ReadRecord(current_);
    store_.record().set_disk_name(PadRight(r.text, 11));
    store_.WriteRecord();
    store_.Save();
    return;
  }
  const std::size_t dot = r.text.find('.');
  const std::string name = PadRight(r.text.substr(0, dot).substr(0, 8), 8);
  const std::string ext =
      dot == std::string::npos ? std::string(3, ' ') : PadRight(r.text.substr(dot + 1).substr(0, 3), 3);
  LocateFile();
  const Record old = store_.record();
  const char drive = AskDrive("Which drive has " + disk_text_ + path_text_ + "? ", 18, 22, 50);
  if (drive == 0) return;
  pc_.dos.Rename(FileOnDisk(drive, old.file_name(), old.file_ext()), FileOnDisk(drive, name, ext));
  store_.ReadRecord(current_);
  store_.record().set_file_name(name);
  store_.record().set_file_ext(ext);
  store_.WriteRecord();
  store_.Save();
}

}  // namespace ox5
