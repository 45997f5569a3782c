#pragma once
// The plain prompts of the copy and conversion programs, which do not use the line editor:
// an answer typed at a position, and the leading whole number of an answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/pc.h"

namespace ox5 {

// Reads an answer typed at (row, col): Enter ends it, Backspace takes back a character, Esc
// wipes it; extended keys are ignored. The first field_width cells show the empty field in
// reverse; at most max_length characters are taken.
std::string ReadPlainLine(Pc& pc, int row, int col, int field_width, int max_length, std::uint8_t normal,
                          std::uint8_t reverse);

// The same answer where Esc (or Ctrl-C) leaves the question instead: nullopt then.
std::optional<std::string> ReadPlainLineOrLeave(Pc& pc, int row, int col, int field_width, int max_length,
                                                std::uint8_t normal, std::uint8_t reverse);

// The same answer for a number field: keys other than the digits are not taken.
std::string ReadPlainDigits(Pc& pc, int row, int col, int field_width, int max_length, std::uint8_t normal,
                            std::uint8_t reverse);

// The whole number an answer starts with (blanks and a sign allowed), 0 when there is none.
int LeadingInteger(std::string_view text);

}  // namespace ox5
