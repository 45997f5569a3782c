// Reaching a catalogued file on its disk: the location texts of its directory, its DOS path on
// the drive the user names, and the drive question.
#include <string>

#include "cat/cat_program.h"
#include "cat/entry_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
// A name field that names exactly one file of the directory: no drive, no directory part, no
// wildcard. A damaged or hostile catalog cannot make a command reach beyond its directory.
bool OneFileName(std::string_view field) {
  return field.find_first_of(std::string_view("\\/:*?\0", 6)) == std::string_view::npos;
}
}  // namespace

void CatProgram::LocateFile() {
  const int file = current_;
  current_ = store_.record().parent();
  try {
    BuildLocation();
  } catch (...) {
    current_ = file;
    throw;
  }
  current_ = file;
  store_.ReadRecord(current_);
}

std::string CatProgram::FileOnDisk(char drive, std::string_view name, std::string_view ext) const {
  if (!OneFileName(name) || !OneFileName(ext) || path_text_.find_first_of(":*?") != std::string::npos) {
    throw FileError(err::kBadFileName, "not one file name: " + std::string(name) + "." + std::string(ext));
  }
  return std::string(1, drive) + ":" + path_text_ + std::string(name) + "." + std::string(ext);
}

char CatProgram::AskDrive(std::string_view question, int row, int col, int blanks) {
  screen_.PrintAt(question, row, col);
  screen_.Locate(row, col + static_cast<int>(question.size()));
  const EditResult r = screen_.AskKey();
  screen_.PrintAt(std::string(static_cast<std::size_t>(blanks), ' '), row, col);
  if (r.ending_key == key::kEsc || r.text.empty()) return 0;
  return r.text[0];
}

}  // namespace ox5
