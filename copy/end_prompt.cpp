// The end prompt, the messages and the error screen; closing the files between copies.
#include "copy/copy_program.h"
#include "platform/errors.h"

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
  PrintAt(text, 12, 30, highlight_);
  EndPrompt();
  throw BackToTitle{};
}

void CopyProgram::ShowError(int number) {
  ClearScreen();
  PrintAt("Error " + std::to_string(number) + " at line " + std::to_string(step_), 12, 21);
  PrintAt(ErrorText(number), 14, 21);
  EndPrompt();
}

void CopyProgram::CloseFiles() {
  source_.Close();
  if (new_dta_.is_open()) new_dta_.Close();
  if (new_dt2_.is_open()) new_dt2_.Close();
}

}  // namespace ox5
