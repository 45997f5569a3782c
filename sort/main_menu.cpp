// The main menu of OX5-SORT and the start of OX5-READ and OX5-CAT.
#include <string>
#include <string_view>

#include "sort/comparison.h"
#include "sort/sort_keys.h"
#include "sort/sort_program.h"

namespace ox5 {

namespace {
constexpr std::string_view kMenuItems[] = {
    "1  Print Catalog sorted by file name",
    "2  Print Catalog sorted by file extension",
    "3  Print Catalog sorted by disk name",
    "4  Print Catalog sorted by category",
    "5  Print Catalog sorted by file date",
    "6  Print Catalog sorted by file size",
    "7  Compare two Catalogs",
    "",
    "8  Read disks into the Catalog",
    "9  Add descriptions to Catalog",
    "Q  Quit and return to DOS",
    "",
    "   Select",
};
constexpr int kSelectRow = 19;
constexpr int kMenuCol = 21;
}  // namespace

void SortProgram::DrawMainMenu() {
  screen_.DrawFrame();
  screen_.SetAttribute(Attr::kHighlight);
  screen_.PrintAt("O R B I N E X - 5", 3, 31);
  screen_.PrintAt("Press any key during printing to pause or abort.", 22, 16);
  int row = 7;
  for (std::string_view item : kMenuItems) screen_.PrintAt(item, row++, kMenuCol);
}

void SortProgram::MainMenu() {
  for (;;) {
    DrawMainMenu();
    int choice = 0;
    while (choice == 0) {
      screen_.Locate(kSelectRow, kMenuCol);
      const EditResult r = screen_.AskKey("#");
      if (r.text == "Q") throw EndProgram{0};
      if (r.text.size() == 1 && r.text[0] >= '1' && r.text[0] <= '9') {
        choice = r.text[0] - '0';
      }
    }
    run_.choice = choice;
    if (choice <= kBySize) {
      run_.capacity = compute_capacity(choice);
      SortedReport();
    } else if (choice == kCompare) {
      run_.capacity = compute_capacity(choice);
      Comparison(*this).Run();
    } else {
      StartSibling(choice == 8 ? opt::kReadProgram : opt::kCatProgram);
    }
  }
}

void SortProgram::StartSibling(int option) {
  const std::string name = options_[option];
  const int half = static_cast<int>(name.size()) / 2;
  const int width = 28 + 2 * half;
  screen_.ExpandBox(10, 14, 40 - width / 2, 40);
  screen_.PrintAt("Loading " + name, 12, 36 - half);
  for (;;) {
    const std::string program = program_drive_ + name + ".exe";
    if (pc_.ProgramFileExists(program)) {
      store_.CloseCatalog();
      pc_.RunProgram(program);
    }
    const std::string question = "What drive is " + name + " on?  ";
    screen_.PrintAt(question, 12, 30 - half);
    screen_.Locate(12, 30 - half + static_cast<int>(question.size()));
    const EditResult r = screen_.EditLine(1);
    if (IsEsc(r)) return;
    if (!r.text.empty()) program_drive_ = r.text.substr(0, 1) + ":";
  }
}

}  // namespace ox5
