// The line editor on the screen: the field in reverse video at the cursor, the keys through
// the field's editing state, function keys typing their texts.
#include "kit/screen.h"

namespace ox5 {

namespace {
constexpr std::uint8_t kCtrlC = 3;
}

void Screen::ShowField(const FieldEditor& field, int row, int col, std::uint8_t attr) {
  PrintAt(field.buffer(), row, col, attr);
}

Key Screen::NextKey() {
  if (!typed_ahead_.empty()) {
    const auto c = static_cast<std::uint8_t>(typed_ahead_.front());
    typed_ahead_.erase(0, 1);
    return key::Ascii(c);
  }
  // The indicator follows the lock keys for as long as no key is waiting.
  while (!pc_.KeyWaiting()) {
    UpdateLockIndicator();
    if (pc_.WaitKeyOrLocks(shown_locks_)) break;
  }
  return pc_.ReadKey();
}

EditResult Screen::EditLine(int input_code, std::string default_text) {
  if (rules_.discard_waiting_key && typed_ahead_.empty() && pc_.KeyWaiting()) pc_.ReadKey();
  PromptTone();
  Video& video = pc_.video;
  const int row = video.cursor_row();
  const int col = video.cursor_col();
  FieldEditor field(rules_, input_code, default_text);
  ShowField(field, row, col, options_.reverse_attr());
  while (!field.ended()) {
    video.SetCursor(row, col + field.position() - 1);
    video.SetCursorShape(field.insert() ? CursorShape::kTall : CursorShape::kThin);
    video.ShowCursor(true);
    const Key key = NextKey();
    if (rules_.ctrl_c_ends_program && key == key::Ascii(kCtrlC)) throw EndProgram{0};
    if (key.extended() && key.scan >= key::kF1 && key.scan <= key::kF10) {
      const std::string& text = function_keys_[key.scan - key::kF1];
      if (!text.empty()) {  // a key without a text ends the input like other extended keys
        typed_ahead_ += text;
        continue;
      }
    }
    switch (field.Apply(key)) {
      case FieldEditor::Step::kChanged: ShowField(field, row, col, options_.reverse_attr()); break;
      case FieldEditor::Step::kRefused: PromptTone(); break;
      default: break;
    }
  }
  video.ShowCursor(false);
  video.SetCursorShape(CursorShape::kThin);
  if (field.redraw_at_end()) ShowField(field, row, col, options_.normal_attr());
  attr_ = Attr::kNormal;
  return field.result();
}

EditResult Screen::AskKey(std::string default_text) { return EditLine(201, std::move(default_text)); }

}  // namespace ox5
