/*
 * Reads typed answers straight from the keyboard and echoes them cell by cell. One loop serves the
 * three public readers, whose flags decide whether Esc leaves or wipes and whether only digits
 * count. The answer's length is also the cursor's column offset, so each change to the string is
 * matched by one cell on the screen.
 */
#include "kit/plain_input.h"

#include <cctype>

namespace ox5 {

namespace {
constexpr int kCtrlC = 3;

std::optional<std::string> ReadAnswer(Pc& pc, int row, int col, int field_width, int max_length, std::uint8_t normal,
                                      std::uint8_t reverse, bool esc_leaves, bool digits_only = false) {
  std::string answer;
  auto show_at = [&](int i, char c) {  // a typed character, or the cell as the empty field shows it
    pc.video.WriteDirect(std::string(1, c), row, col + i, i < field_width ? reverse : normal);
  };
  pc.video.ShowCursor(true);
  for (;;) {
    pc.video.SetCursor(row, col + static_cast<int>(answer.size()));
    const Key k = pc.ReadKey();
    if (k.extended()) continue;
    if (k.ascii == key::kEnter) return answer;
    // Tested before the wiping branch, which would otherwise take Esc; without esc_leaves, Ctrl-C
    // is ignored as a code below the blank.
    if (esc_leaves && (k.ascii == key::kEsc || k.ascii == kCtrlC)) return std::nullopt;
    if (k.ascii == key::kBackspace || k.ascii == key::kEsc) {
      // The test for an empty answer keeps the unsigned size from wrapping below 0 on Backspace.
      const std::size_t keep = k.ascii == key::kEsc || answer.empty() ? 0 : answer.size() - 1;
      while (answer.size() > keep) {
        answer.pop_back();
        show_at(static_cast<int>(answer.size()), ' ');
      }
    } else if (k.ascii >= ' ' && static_cast<int>(answer.size()) < max_length &&
               (!digits_only || std::isdigit(k.ascii))) {
      show_at(static_cast<int>(answer.size()), static_cast<char>(k.ascii));
      answer.push_back(static_cast<char>(k.ascii));
    }
  }
}

}  // namespace

std::string ReadPlainLine(Pc& pc, int row, int col, int field_width, int max_length, std::uint8_t normal,
                          std::uint8_t reverse) {
  // Without esc_leaves the loop returns only on Enter, so the optional holds a value.
  return *ReadAnswer(pc, row, col, field_width, max_length, normal, reverse, false);
}

std::optional<std::string> ReadPlainLineOrLeave(Pc& pc, int row, int col, int field_width, int max_length,
                                                std::uint8_t normal, std::uint8_t reverse) {
  return ReadAnswer(pc, row, col, field_width, max_length, normal, reverse, true);
}

std::string ReadPlainDigits(Pc& pc, int row, int col, int field_width, int max_length, std::uint8_t normal,
                            std::uint8_t reverse) {
  return *ReadAnswer(pc, row, col, field_width, max_length, normal, reverse, false, true);
}

int LeadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int value = 0;
  // The limit is tested before each digit, which keeps the value below 1000000 and clear of
  // overflow: "1234567" gives 123456.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000; ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

}  // namespace ox5
