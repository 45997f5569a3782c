// The end prompt, the messages and the error screen; closing the files between copies.
#include "copy/copy_program.h"

namespace ox5 {

bool CopyProgram::EndPrompt() {
  PromptTone();
  const std::string_view prompt = "Press any key to continue: ";
  PrintAt(prompt, 25, 29, highlight_);
  pc_.video.SetCursor(25, 29 + static_cast<int>(prompt.size()));
  pc_.video.ShowCursor(true);
  const Key k = pc_.ReadKey();
  ClearRow(25);
  return k == key::Ascii(key::kEsc);
}

void CopyProgram::ShowMessage(std::string_view text) {
  ClearScreen();
  const RowText shown = FitOnRow(text, 30);  // a long catalog name moves it left
  PrintAt(shown.text, 12, shown.col, highlight_);
  EndPrompt();
  throw ReturnToMenu{};
}

void CopyProgram::ShowError(int number) {
  ClearScreen();
  PrintAt(ErrorAtLine(number, ctx_.trap.location()), 12, 21);
  const RowText meaning = ErrorMeaningLine(number);
  PrintAt(meaning.text, 14, meaning.col);
  EndPrompt();
}

void CopyProgram::CloseFiles() {
  source_.Close();
  new_catalog_.Discard();
}

}  // namespace ox5
