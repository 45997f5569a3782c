// The program's own screen output and line input (Enter ends an answer, Backspace takes back
// a character, Esc or Ctrl-C leaves the program).
#include "kit/plain_input.h"
#include "conv/conv_program.h"

namespace ox5 {

void ConvProgram::PrintAt(std::string_view text, int row, int col, std::uint8_t attr) {
  pc_.video.WriteDirect(text, row, col, attr);
}

void ConvProgram::PrintLine(std::string_view text, int col) {
  const RowText shown = FitOnRow(text, col);  // a long line moves left instead of wrapping
  pc_.video.SetCursor(pc_.video.cursor_row(), shown.col);
  pc_.video.Teletype(std::string(shown.text) + "\r\n", kNormal);
}

std::string ConvProgram::ReadLineAt(int row, int col, int field_width, int max_length) {
  std::optional<std::string> answer = ReadPlainLineOrLeave(pc_, row, col, field_width, max_length, kNormal, kReverse);
  if (!answer) throw EndProgram{0};  // Esc at a question: nothing was written
  return *answer;
}

}  // namespace ox5
