// Function-key texts and the Caps Lock / Num Lock indicator of the prompt row.
#include <array>

#include "kit/screen.h"

namespace ox5 {

std::string_view LockIndicatorText(std::uint8_t lock_bits) {
  // Indexed by Num Lock + 2 x Caps Lock.
  static constexpr std::array<std::string_view, 4> kTexts = {
      "\xDB\xDB\xDB\xDB\xDB\xDB\xDB",
      "\xDB\xDB\xDB\xDBNUM",
      "CAP\xDB\xDB\xDB\xDB",
      "CAP\xDBNUM",
  };
  const int num = (lock_bits & key::kNumLockBit) ? 1 : 0;
  const int caps = (lock_bits & key::kCapsLockBit) ? 1 : 0;
  return kTexts[num + 2 * caps];
}

void Screen::SetFunctionKey(int k, std::string text) {
  if (k < 1 || k > 10) return;
  function_keys_[k - 1] = std::move(text);
}

void Screen::ResetLockIndicator() { shown_locks_ = 0; }

void Screen::UpdateLockIndicator() {
  const auto locks = static_cast<std::uint8_t>(pc_.LockBits() & key::kLockKeyBits);
  if (locks == shown_locks_) return;
  shown_locks_ = locks;
  Video& video = pc_.video;
  const int row = video.cursor_row();
  const int col = video.cursor_col();
  PrintAt(LockIndicatorText(locks), kScreenRows, 73,
          rules_.indicator_reverse ? options_.reverse_attr() : options_.normal_attr());
  video.SetCursor(row, col);
  // The click rises with each lock that is on: 32 Hz for Num Lock, 64 Hz for Caps Lock.
  if (options_.tone_hz > 0) pc_.Tone(options_.click_base_hz() + locks, options_.tone_ticks);
}

}  // namespace ox5
