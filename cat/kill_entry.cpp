// Alt-K: a file entry leaves the catalog, and on request the file leaves its disk first (a
// failed deletion keeps the entry).
#include <string>

#include "cat/cat_program.h"
#include "cat/entry_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
constexpr int kKillLocation = 641;
constexpr int kPriorKey = 25;  // the step back after a removal goes as Alt-P does
}  // namespace

void CatProgram::KillEntry() {
  for (;;) {
    store_.ReadRecord(current_);
    if (current_ == 0 || store_.record().kind() != kind::kFile) {
      PrintMessage("Not a filename entry.", 18, 30);
      PressToContinue();
      screen_.PrintAt(std::string(40, ' '), 18, 23);
      return;
    }
    const char answer = AskDrive("Delete file from disk too?  ", 18, 23, 30);
    if (answer == 0) return;
    if (answer == 'N') break;
    if (answer != 'Y') continue;
    LocateFile();
    const Record file = store_.record();
    const char drive = AskDrive("What drive is file on? ", 18, 23, 30);
    if (drive == 0) return;
    trap_.At(kKillLocation);
    pc_.dos.Delete(FileOnDisk(drive, file.file_name(), file.file_ext()));
    break;
  }
  trap_.At(kKillLocation);
  store_.ReadRecord(current_);
  const Record file = store_.record();
  const int ref = file.description_ref();
  if (ref > 0) {
    // Only a record in use is freed: a damaged reference never puts one on the chain twice.
    store_.ReadDescription(ref);
    if (store_.description().kind() == kind::kDescription) store_.FreeDescription(ref);
  }
  store_.ReadRecord(current_);
  store_.DeleteRecord();
  // The free record names neither its old neighbour nor a description any more.
  store_.ReadRecord(current_);
  store_.record().set_prev(0);
  store_.record().set_description_ref(0);
  store_.WriteRecord();
  if (file.next() != 0) {
    current_ = file.next();
  } else {
    current_ = file.prev() != 0 ? file.prev() : file.parent();
    last_key_ = kPriorKey;
  }
  store_.Save();
  screen_.PrintAt(std::string(30, ' '), 18, 23);
}

}  // namespace ox5
