// The program's own screen output and line input: text at a position in one of the three
// colours, and an answer typed at a position (Enter ends it, Backspace takes back a character,
// Esc wipes the answer).
#include "copy/copy_program.h"

namespace ox5 {

void CopyProgram::PrintAt(std::string_view text, int row, int col, std::uint8_t attr) {
  pc_.video.WriteDirect(text, row, col, attr);
}

void CopyProgram::ClearScreen() { pc_.video.Clear(normal_); }

void CopyProgram::ClearRow(int row) { PrintAt(std::string(kScreenCols, ' '), row, 1); }

std::string CopyProgram::ReadLineAt(int row, int col, int field_width, int max_length) {
  std::string answer;
  auto blank_at = [&](int i) {  // the cell as the empty field shows it
    PrintAt(" ", row, col + i, i < field_width ? reverse_ : normal_);
  };
  pc_.video.ShowCursor(true);
  for (;;) {
    pc_.video.SetCursor(row, col + static_cast<int>(answer.size()));
    const Key k = pc_.ReadKey();
    if (k.extended()) continue;
    if (k.ascii == key::kEnter) return answer;
    if (k.ascii == key::kBackspace) {
      if (!answer.empty()) {
        answer.pop_back();
        blank_at(static_cast<int>(answer.size()));
      }
    } else if (k.ascii == key::kEsc) {
      while (!answer.empty()) {
        answer.pop_back();
        blank_at(static_cast<int>(answer.size()));
      }
    } else if (k.ascii >= ' ' && static_cast<int>(answer.size()) < max_length) {
      const int i = static_cast<int>(answer.size());
      PrintAt(std::string(1, static_cast<char>(k.ascii)), row, col + i,
              i < field_width ? reverse_ : normal_);
      answer.push_back(static_cast<char>(k.ascii));
    }
  }
}

void CopyProgram::PromptTone() {
  if (options_.tone_hz > 0) pc_.Tone(options_.tone_hz, options_.tone_ticks);
}

}  // namespace ox5
