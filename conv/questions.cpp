// The questions: the old catalog, the new catalog's name and the description length; then the
// new files are created.
#include "conv/conv_program.h"
#include "kit/plain_input.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
constexpr std::string_view kNameField = "        .DTA";  // 8 blanks, then the extension
constexpr int kNameFieldWidth = 8;
constexpr int kAnswerColumn = 33;
constexpr int kMaxDescWidth = 49;
}  // namespace

std::string ConvProgram::AskName(int row, std::string_view question) {
  PrintAt(question, row, 18);
  PrintAt(kNameField, row + 2, kAnswerColumn, kReverse);
  return ReadLineAt(row + 2, kAnswerColumn, kNameFieldWidth, kScreenCols - kAnswerColumn + 1);
}

int ConvProgram::AskDescriptionWidth() {
  PrintAt("What should the maximum description length be? ", 18, 18);
  for (;;) {
    PrintAt("(0 - 49)  ", 20, kAnswerColumn);
    PrintAt("  ", 20, 43, kReverse);
    const int width = LeadingInteger(ReadLineAt(20, 43, 2, 2));
    if (width >= 0 && width <= kMaxDescWidth) return width;
    Beep();  // asked again
  }
}

// Two names are one catalog when their .DTA or .DT2 files are one host file: the same path,
// or the same file reached another way (two drives mapped to one folder, a link).
bool ConvProgram::SameCatalog(const std::string& a, const std::string& b) {
  return pc_.dos.SameFile(a + ".DTA", b + ".DTA") || pc_.dos.SameFile(a + ".DT2", b + ".DT2");
}

void ConvProgram::AskQuestions() {
  pc_.video.Clear(kNormal);
  PrintAt(" O R B I N E X - 5", 2, 27);
  PrintAt(std::string(33, '\xCD'), 6, 21);
  PrintAt("Convert Version 4 files to Version 5 files", 8, 17);
  do {
    const std::string answer = AskName(10, "What is the filename of your OX4 catalog? ");
    old_name_ = answer.substr(0, answer.find('.'));
  } while (old_name_.empty());
  // Creating the new files would empty old files of the same name before they are read.
  for (;;) {
    new_name_ = AskName(14, "What name do you want to give the OX5 catalog? ");
    if (new_name_.empty()) continue;
    if (!SameCatalog(old_name_, new_name_)) break;
    Beep();
    PrintAt("The OX5 catalog needs a name of its own.", 22, 18);
  }
  PrintAt(std::string(kScreenCols, ' '), 22, 1);
  desc_width_ = AskDescriptionWidth();
  pc_.video.Clear(kNormal);
}

// Both old files are looked for before the new ones are created, so a mistyped old name
// leaves an existing catalog of the new name as it was. A conversion into that name that a
// kill cut short is finished (or undone) first, whatever follows.
void ConvProgram::CheckOldFiles() {
  ctx_.trap.At(conv_step::kCreateNew);
  SettleCatalogInstall(pc_.dos, new_name_);
  for (const std::string& file : {old_name_ + ".DT2", old_name_ + ".DTA"})
    if (!pc_.dos.Exists(file)) throw RunFailed{"'" + file + "' not found"};
}

// The new catalog is built in memory and goes to the disk whole when it is complete.
void ConvProgram::CreateNewFiles() {
  ctx_.trap.At(conv_step::kCreateNew);
  new_catalog_.Create(pc_.dos, new_name_);
}

}  // namespace ox5
