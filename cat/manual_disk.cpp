// Alt-M: a disk entry typed by hand (a disk that is not read), appended as the last disk.
#include <string>

#include "cat/cat_program.h"
#include "cat/entry_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
constexpr int kManualLocation = 642;
constexpr int kUnknownDiskType = 7;
}  // namespace

bool CatProgram::AddManualDisk() {
  screen_.PrintAt(std::string(79, ' '), 14, 1);
  screen_.PrintAt(std::string(50, ' '), 16, 11);
  screen_.PrintAt(std::string(50, ' '), 17, 11);
  PrintMessage("NOTE: ", 18, 10);
  screen_.PrintAt("Manual entries may be made for disk names only.", 18, 17);
  std::string name;
  for (;;) {
    screen_.Locate(14, 1);
    const EditResult r = screen_.EditLine(211, name);
    screen_.PrintAt(std::string(60, ' '), 18, 10);
    if (r.ending_key == key::kEsc || r.text.empty()) return false;
    name = r.text;
    trap_.At(kManualLocation);
    if (!store_.FindDiskByName(PadRight(name, 11))) break;
    screen_.PrintAt("There is already a disk with that name in the file.", 18, 17);
  }
  // The new record is one past the end: a catalog of 32,767 records refuses (210) here,
  // before anything is written.
  current_ = store_.AddDisk(PadRight(name, 11), kUnknownDiskType, 0, CatalogStore::Allocation::kAppend);
  store_.Save();
  free_estimate_ -= kRecordSize;
  return true;
}

}  // namespace ox5
