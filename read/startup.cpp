// The start sequence of OX5-READ and the way out of the program on every road.
#include <string>

#include "read/read_program.h"

namespace ox5 {

ReadProgram::ReadProgram(Pc& pc)
    : pc_(pc), ctx_(pc), options_(ctx_.options), screen_(ctx_.screen), store_(ctx_.store), trap_(ctx_.trap) {}

int ReadProgram::Run() {
  // A hang-up or termination signal (Terminated) and a program start pass on to the front
  // end once the catalog is closed.
  return ctx_.RunClosingCatalog([this] { StartProgram(); });
}

void ReadProgram::StartProgram() {
  store_.CloseCatalog();
  store_.set_write_mode(WriteMode::kWriteBack);
  LoadOptionsAtStart();

  screen_.ClearScreen();
  screen_.ShowCursor(false);
  try {
    ConfigurationScreen();
  } catch (const FileError& e) {
    if (!trap_.installed()) EndWithStartError(e);
    ShowErrorScreen(e);
  }
  MainMenu();
}

void ReadProgram::LoadOptionsAtStart() {
  try {
    options_ = LoadOptions(pc_.dos, [this] { return AskOptionsDrive(); });
  } catch (const FileError& e) {
    EndWithStartError(e);
  }
}

std::string ReadProgram::AskOptionsDrive() {
  screen_.ClearScreen();
  const std::string question = "Enter drive containing " + std::string(kOptionsFileName) + " (X if not available): ";
  screen_.PrintAt(question, 12, 5);
  // The question is the first thing a new user meets: it must not be a dead end.
  screen_.PrintAt("Esc ends the program.", 16, 5);
  screen_.Locate(12, 5 + static_cast<int>(question.size()));
  const EditResult answer = screen_.AskKey();
  if (answer.ending_key == key::kEsc) throw EndProgram{0};
  return answer.text;
}

// Before the error trap is installed there is no menu to return to: the failure is shown
// and the program ends.
void ReadProgram::EndWithStartError(const FileError& e) {
  const std::string message = "Error " + std::to_string(e.number()) + ": " + std::string(ErrorText(e.number()));
  // The screen goes with the program: the terminal keeps the message.
  pc_.SetExitMessage(message + " (see ERR.MSG)");
  screen_.ClearScreen();
  const RowText shown = FitOnRow(message, 5);
  screen_.PrintAt(shown.text, 12, shown.col);
  screen_.PrintAt("(See the file ERR.MSG for error message list.)", 13, 17);
  try {
    screen_.PressToContinue();
  } catch (const ReturnToMenu&) {
  }
  screen_.ClearScreen();
  throw EndProgram{1};
}

}  // namespace ox5
