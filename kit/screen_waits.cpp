// The press-to-continue wait, the message screen and the tones.
#include <string>

#include "kit/screen.h"

namespace ox5 {

void Screen::PressToContinue() {
  constexpr int kRow = kScreenRows;
  if (rules_.prompt_clears_row_first) ClearPromptRow();
  ShowCursor(true);
  PrintMarked("press|" + std::string(rules_.enter_symbol) + "|to continue", kRow, 29);
  Locate(kRow, 37);
  const EditResult r = EditLine(0);
  PrintAt(std::string(static_cast<std::size_t>(rules_.prompt_blank_len), ' '), kRow, rules_.prompt_blank_col);
  if (rules_.prompt_clears_row_first) Locate(kRow, 1);
  if (rules_.prompt_esc_leaves && r.ending_key == key::kEsc) throw ReturnToMenu{};
}

void Screen::ShowMessageAndReturn(std::string_view text) {
  ClearScreen();
  SetAttribute(Attr::kHighlight);
  PrintAt(text, 12, 30);
  PressToContinue();
  throw ReturnToMenu{};
}

void Screen::ErrorTone() {
  if (options_.tone_hz <= 0) return;
  const int factor = rules_.error_tone_factor;
  pc_.Tone(factor * options_.tone_hz, factor * options_.tone_ticks);
}

void Screen::PromptTone() {
  if (options_.tone_hz <= 0) return;
  pc_.Tone(options_.tone_hz, options_.tone_ticks);
}

}  // namespace ox5
