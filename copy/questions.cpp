// Start and the questions of the title screen: the options, the source catalog, the new
// catalog and the new description length.
#include <cctype>

#include "copy/copy_program.h"
#include "kit/plain_input.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
constexpr std::string_view kNameField = "          .DTA";  // 10 blanks, then the extension
constexpr int kNameFieldWidth = 10;
constexpr int kAnswerColumn = 33;
}  // namespace

std::string CatalogBaseName(std::string_view answer) { return std::string(answer.substr(0, answer.find('.'))); }

bool CopyProgram::LoadProgramOptions() {
  std::string not_found;  // what the last answer found: nothing, on that drive
  for (;;) {
    try {
      // Read from the drive asked for; the file's own line then names the program drive.
      options_[opt::kProgramDrive] = drive_prefix_;
      ReadOptionsFile(pc_.dos, options_);
      break;
    } catch (const FileError&) {
      pc_.video.Clear(normal_);
      const std::string question = "Enter drive containing " + std::string(kOptionsFileName) + ": ";
      PrintAt(question, 12, 20);
      if (!not_found.empty()) PrintAt(not_found, 14, 20);
      PrintAt("Esc ends the program.", 16, 20);
      std::optional<std::string> answer =
          ReadPlainLineOrLeave(pc_, 12, 20 + static_cast<int>(question.size()), 0, 2, normal_, reverse_);
      if (!answer) return false;
      if (!answer->empty() && answer->back() == ':') answer->pop_back();
      if (!answer->empty()) drive_prefix_ = *answer + ":";
      not_found = "No " + std::string(kOptionsFileName) + " on drive " +
                  (drive_prefix_.empty() ? std::string("of the program") : drive_prefix_) + ".";
    }
  }
  normal_ = options_.normal_attr();
  highlight_ = options_.highlight_attr();
  reverse_ = options_.reverse_attr();
  // A colour adapter: the text cursor on scan lines 4-7.
  pc_.video.SetCursorShape(CursorShape::kTall);
  return true;
}

void CopyProgram::DrawTitleScreen() {
  ClearScreen();
  PrintAt(" O R B I N E X - 5", 1, 29);
  PrintAt(std::string(33, '\xCD'), 5, 23);
  PrintAt("Copy All or Part of Catalog", 7, 27);
  PrintAt("     to a New Catalog      ", 8, 27);
}

std::string CopyProgram::AskCatalogName(int row, std::string_view question) {
  PrintAt(question, row, 18);
  PrintAt(kNameField, row + 2, kAnswerColumn, reverse_);
  return CatalogBaseName(ReadLineAt(row + 2, kAnswerColumn, kNameFieldWidth, kScreenCols - kAnswerColumn + 1));
}

int CopyProgram::AskDescriptionWidth() {
  PrintAt("What should NEW maximum description length be? ", 18, 18);
  for (;;) {
    PrintAt("(0 - 49)  ", 20, kAnswerColumn);
    PrintAt("  ", 20, 43, reverse_);
    const int width = LeadingInteger(ReadPlainDigits(pc_, 20, 43, 2, 2, normal_, reverse_));
    if (width == 0) return default_width_;
    if (width > 0 && width <= kDefaultDescWidth) return width;
    PromptTone();  // outside 0-49: asked again
  }
}

// Two answers name the same catalog when their .DTA or .DT2 files are one host file: the
// same path, or the same file reached another way (two drives mapped to one folder, a link).
bool CopyProgram::SameCatalog(const std::string& a, const std::string& b) {
  return pc_.dos.SameFile(a + ".DTA", b + ".DTA") || pc_.dos.SameFile(a + ".DT2", b + ".DT2");
}

bool CopyProgram::AskQuestions() {
  for (;;) {
    DrawTitleScreen();
    source_name_ = AskCatalogName(10, "Drive and filename of your OX5 catalog? ");
    if (source_name_.empty()) return false;
    new_name_ = AskCatalogName(14, "Drive and name to use for the NEW catalog? ");
    // Re-using the source's own name would delete it while it is being read.
    while (!new_name_.empty() && SameCatalog(source_name_, new_name_)) {
      PromptTone();
      PrintAt("The NEW catalog needs a name of its own.", 22, 22, highlight_);
      new_name_ = AskCatalogName(14, "Drive and name to use for the NEW catalog? ");
      ClearRow(22);
    }
    if (new_name_.empty()) continue;
    desc_width_ = AskDescriptionWidth();
    return true;
  }
}

}  // namespace ox5
