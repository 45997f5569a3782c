// Where the report goes: the output menu, what happens when the sorted field changes, and the
// text file of a report written to disk. Each menu's Esc steps back one menu.
#include <string>
#include <string_view>

#include "sort/sort_program.h"

namespace ox5 {

namespace {
// A one-digit answer 1 .. last at (row, col), asked until given; 0 for Esc.
int AskDigit(Screen& screen, int row, int col, int last) {
  for (;;) {
    screen.Locate(row, col);
    const EditResult r = screen.EditLine(101, "#");
    if (IsEsc(r)) return 0;
    if (r.text.size() == 1 && r.text[0] >= '1' && r.text[0] <= '0' + last) return r.text[0] - '0';
  }
}
}  // namespace

void SortProgram::ChooseOutput() {
  for (;;) {
    store_.CloseCatalog();
    pages_.output.reset();
    const int answer = AskOutputMenu();
    if (answer == 0) return;
    pages_ = ReportPages{};
    pages_.destination = answer == 1 ? ReportTo::kPrinter : answer == 2 ? ReportTo::kScreen : ReportTo::kTextFile;
    if (!AskGroupMode()) continue;
    if (pages_.to_screen()) {
      if (!PrintsFields()) {
        ShowNoFieldsNotice();
        continue;
      }
      pages_.page_length = 23;
      pages_.output = std::make_unique<ReportOutput>(pc_, ReportTo::kScreen, options_.normal_attr());
      screen_.ClearScreen();
    } else {
      if (pages_.destination == ReportTo::kTextFile && !AskOutputFile()) continue;
      if (!SettingsScreen()) continue;
      StartDevice();
    }
    PrintReport();  // ends in a start over unless printing starts over: the menu again
  }
}

int SortProgram::AskOutputMenu() {
  screen_.ExpandBox(5, 19, 16, 40);
  int row = 10;
  for (std::string_view item : {"1  To printer", "2  To screen", "3  To disk", "", "   Select"}) {
    screen_.PrintAt(item, row++, 34);
  }
  return AskDigit(screen_, 14, 34, 3);
}

bool SortProgram::AskGroupMode() {
  screen_.ExpandBox(5, 19, 16, 40);
  int row = 9;
  for (std::string_view item : {"When sorted field changes:", "", "1  Don't skip any space.", "2  Skip two lines.",
                                "3  Skip to top of next page", "", "   Select"}) {
    screen_.PrintAt(item, row++, 27);
  }
  pages_.group_mode = AskDigit(screen_, 15, 27, 3);
  return pages_.group_mode != 0;
}

bool SortProgram::AskOutputFile() {
  for (;;) {
    screen_.ExpandBox(9, 15, 0, 40);
    const std::string drive_question = "Drive to send data to: ";
    screen_.PrintAt(drive_question, 12, 28);
    screen_.Locate(12, 28 + static_cast<int>(drive_question.size()));
    const EditResult drive = screen_.AskKey();
    if (IsEsc(drive)) return false;
    const std::string letter = drive.text.empty() ? std::string() : drive.text.substr(0, 1) + ":";
    for (;;) {
      screen_.ClearInside(9, 15);
      const std::string name_question = "Enter name for output file:  ";
      screen_.PrintAt(name_question, 12, 12);
      screen_.Locate(12, 12 + static_cast<int>(name_question.size()));
      const EditResult name = screen_.EditLine(232);
      if (name.special) break;  // the drive is asked again
      try {
        pages_.output = std::make_unique<ReportOutput>(pc_, pc_.dos.Open(letter + name.text, OpenMode::kOutput));
        return true;
      } catch (const FileError&) {
        screen_.ErrorTone();
      }
    }
  }
}

}  // namespace ox5
