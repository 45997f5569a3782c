// The program's own screen output and line input: text at a position in one of the three
// colours, and an answer typed at a position.
#include "kit/plain_input.h"
#include "copy/copy_program.h"

namespace ox5 {

void CopyProgram::PrintAt(std::string_view text, int row, int col, std::uint8_t attr) {
  pc_.video.WriteDirect(text, row, col, attr);
}

void CopyProgram::ClearScreen() { pc_.video.Clear(normal_); }

void CopyProgram::ClearRow(int row) { PrintAt(std::string(kScreenCols, ' '), row, 1); }

std::string CopyProgram::ReadLineAt(int row, int col, int field_width, int max_length) {
  return ReadPlainLine(pc_, row, col, field_width, max_length, normal_, reverse_);
}

void CopyProgram::PromptTone() {
  if (options_.tone_hz > 0) pc_.Tone(options_.tone_hz, options_.tone_ticks);
}

}  // namespace ox5
