// Starting OX5-CAT (item 2) and OX5-SORT (item 7) by their program files on the program drive.
#include <string>

#include "read/read_program.h"

namespace ox5 {

namespace {
constexpr int kSearchLocation = 120;
constexpr int kStartLocation = 121;
}  // namespace

void ReadProgram::RunProgram(int option) {
  const std::string name = options_[option];
  const int h = static_cast<int>(name.size()) / 2;
  trap_.At(kSearchLocation);
  std::string drive = ctx_.program_drive();
  if (!pc_.ProgramFileExists(drive + name + ".exe")) {
    screen_.ExpandBox(10, 14, 25 - h, 40);
    const std::string question = "Which drive is " + name + " on? ";
    screen_.PrintAt(question, 12, 29 - h);
    screen_.Locate(12, 29 - h + static_cast<int>(question.size()));
    const EditResult r = screen_.AskKey();
    if (r.ending_key == key::kEsc) return;
    // In memory only: the options file keeps its program drive until it is saved again.
    if (!r.text.empty()) options_[opt::kProgramDrive] = r.text.substr(0, 1) + ":";
    drive = ctx_.program_drive();
  }
  store_.CloseCatalog();
  screen_.ExpandBox(10, 14, 25 - h, 40);
  screen_.PrintAt("LOADING " + name, 12, 36 - h);
  trap_.At(kStartLocation);
  pc_.RunProgram(drive + name + ".EXE");
}

}  // namespace ox5
