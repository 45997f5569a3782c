// The start-up of OX5-SORT, the single way every run ends (start over or leave), the error
// screen and the press-a-key prompt.
#include <string>

#include "kit/number_text.h"
#include "sort/sort_program.h"

namespace ox5 {

SortProgram::SortProgram(Pc& pc)
    : pc_(pc), ctx_(pc, EditorRules::kSort, WriteMode::kWriteBack), progress_(ctx_.screen) {}

namespace {
template <typename Step>
void Quietly(Step step) {
  try {
    step();
  } catch (const FileError&) {
  }
}
}  // namespace

int SortProgram::Run() {
  try {
    for (;;) RunOnce();
  } catch (const EndProgram& end) {
    FinishRun();
    return end.status;
  } catch (...) {
    // A hang-up or termination signal (Terminated), a program start or a fault: the catalog
    // is closed and no work file stays behind; the front end does the rest.
    Quietly([this] { store_.CloseCatalog(); });
    Quietly([this] { pages_.output.reset(); });
    if (run_.list) run_.list->CloseFiles();
    remove_work_files(pc_.dos, run_.work_drive);
    throw;
  }
}

void SortProgram::RunOnce() {
  std::optional<FileError> failure;
  try {
    StartUp();
  } catch (const ReturnToMenu&) {
  } catch (const FileError& e) {
    failure = e;
  }
  if (failure) {
    try {
      ErrorScreen(*failure);
    } catch (const ReturnToMenu&) {
    }
  }
  FinishRun();
}

void SortProgram::FinishRun() {
  Quietly([this] { store_.CloseCatalog(); });
  Quietly([this] { pages_.output.reset(); });
  if (run_.list) run_.list->CloseFiles();
  screen_.ClearScreen();
  remove_work_files(pc_.dos, run_.work_drive);
  run_ = SortRun{};
  pages_ = ReportPages{};
}

void SortProgram::StartUp() {
  screen_.ClearScreen();
  LoadOptions();
  MainMenu();
}

bool SortProgram::TryOptionsDrive(const std::string& drive) {
  if (!pc_.dos.Exists(drive + std::string(kOptionsFileName))) return false;
  Options loaded;
  loaded[opt::kProgramDrive] = drive;
  ReadOptionsFile(pc_.dos, loaded);
  options_ = loaded;
  return true;
}

void SortProgram::LoadOptions() {
  bool found = false;
  for (const char* drive : {"", "A:", "B:", "C:", "D:"}) {
    if (found) break;
    try {
      found = TryOptionsDrive(drive);
    } catch (const FileError&) {  // a drive that is not there
    }
  }
  std::string not_found;  // what the last answer found: nothing, on that drive
  while (!found) {
    screen_.ClearScreen();
    const std::string question = "I give up. What drive is " + std::string(kOptionsFileName) + " on? ";
    screen_.PrintAt(question, 12, 17);
    screen_.PrintAt(not_found, 14, 17);
    screen_.PrintAt("Esc ends the program.", 16, 17);
    screen_.Locate(12, 17 + static_cast<int>(question.size()));
    const EditResult r = screen_.AskKey();
    if (IsEsc(r)) throw EndProgram{0};
    if (r.text.empty()) continue;
    const std::string drive = r.text.substr(0, 1) + ":";
    try {
      found = TryOptionsDrive(drive);
    } catch (const FileError&) {
    }
    not_found = "No " + std::string(kOptionsFileName) + " on drive " + drive + ".";
  }
  if (options_.foreground == options_.background) {
    options_.foreground = 7;
    options_.background = 0;
    options_.highlight = 15;
  }
  run_.catalog_drive = options_.DataDrive(pc_.dos);  // "C:", also for an option without its colon
  options_[opt::kCatalogName] += ".DTA";
  options_[opt::kListingName] += ".DTA";
  program_drive_ = options_.ProgramDrive(pc_.dos);
}

void SortProgram::ErrorScreen(const FileError& e) {
  screen_.ErrorTone();
  screen_.ClearScreen();
  screen_.PrintAt("Error" + SignedNumberField(e.number()), 12, 36);
  screen_.PrintAt("(The file ERR.MSG lists what each error number means.)", 13, 12);
  const RowText meaning = ErrorMeaningLine(e.number());
  screen_.PrintAt(meaning.text, 15, meaning.col);
  WaitKey();
}

void SortProgram::WaitKey() { screen_.PressToContinue(); }

}  // namespace ox5
