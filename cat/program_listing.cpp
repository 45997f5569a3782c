/*
 * Turns the bytes of a tokenized program into readable text, one line per call of Next. Next reads
 * a line's link and number, then hands its bytes to Token, which copies plain characters, expands
 * keywords and leaves constants to Number. They share one read position that only moves forwards,
 * so lines come in stored order and cannot be read twice.
 */
#include "cat/program_listing.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "cat/entry_text.h"
#include "catalog/records.h"

namespace ox5 {

namespace {
constexpr int kColon = 58, kRem = 143, kElse = 161, kQuote = '"';

// The written form of a constant: its number text without the blank that marks a positive
// number (a negative one keeps its sign).
std::string Unsigned(std::string text) {
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

std::string InBase(unsigned value, const char* format) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
}  // namespace

// The top bit of b[6] holds the sign in the place of the leading 1, which is added back here; the
// other 55 bits are the fraction. With b[7] = 130, b[6] = 0x40 and the rest 0, the result is 1.5 *
// 2 = 3.
double MbfDouble(std::span<const std::uint8_t, 8> b) {
  if (b[7] == 0) return 0;
  std::uint64_t bits = b[6] & 0x7F;
  for (int i = 5; i >= 0; --i) bits = bits << 8 | b[static_cast<std::size_t>(i)];
  const double mantissa = 1.0 + std::ldexp(static_cast<double>(bits), -55);
  const double value = std::ldexp(mantissa, b[7] - 129);
  return (b[6] & 0x80) ? -value : value;
}

int ProgramListing::Take() { return pos_ < bytes_.size() ? bytes_[pos_++] : -1; }

ListedLine ProgramListing::Next() {
  ListedLine line;
  // The link is only tested for zero and not followed, since the next line is read from where this
  // one stops.
  const int link_low = Take(), link_high = Take();
  if (link_high < 0 || (link_low == 0 && link_high == 0)) {
    line.end = ListedLine::End::kProgramEnd;
    return line;
  }
  const int low = Take(), high = Take();
  if (high < 0) {
    line.end = ListedLine::End::kProgramEnd;
    return line;
  }
  line.text = std::to_string(high * 256 + low) + " ";
  for (;;) {
    int c = Take();
    // The last loaded byte ends the line as a 0 does: nothing beyond it is read.
    if (c <= 0 || pos_ >= bytes_.size()) return line;
    if (c == kColon) {
      const int c2 = Take();
      if (c2 < 0) return line;
      if (c2 == kRem) {
        line.text += "'";
        Take();  // the apostrophe token that follows
        for (int ch = Take(); ch > 0; ch = Take()) line.text += static_cast<char>(ch);
        return line;
      }
      // An else token is listed without the colon stored before it. The byte after the colon then
      // goes through Token like any other, so a 0 there still ends the line.
      if (c2 != kElse) line.text += ":";
      c = c2;
    }
    if (!Token(c, line)) return line;
  }
}

bool ProgramListing::Token(int c, ListedLine& line) {
  std::string& text = line.text;
  if (c == 0) return false;
  if (c <= 10) {
    line.end = ListedLine::End::kError;
    line.location = kBadTokenLocation;
    line.byte = c;
    return false;
  }
  if (c <= 31) return Number(c, text);
  if (c <= 127) {
    text += static_cast<char>(c);
    if (c != kQuote) return true;
    // Quoted text is copied raw, so that bytes above 127 in it are not expanded as keywords.
    // Without a closing quote the string ends with the line.
    for (;;) {
      const int ch = Take();
      if (ch <= 0) return false;
      text += static_cast<char>(ch);
      if (ch == kQuote) return true;
    }
  }
  if (c >= 129 && c <= 243) {
    text += MainKeyword(c);
    return true;
  }
  if (c >= 253) {
    const int c2 = Take();
    if (c2 < 0) return false;
    const std::string_view keyword = PrefixKeyword(c, c2);
    if (keyword.empty()) {  // below 129, or beyond the end of the prefix's table
      line.end = ListedLine::End::kError;
      line.location = kBadPrefixLocation;
      line.byte = c2;
      return false;
    }
    text += keyword;
    return true;
  }
  return true;  // 128 and 244-252 stand for nothing
}

bool ProgramListing::Number(int c, std::string& text) {
  // The bytes of a constant, little-endian; false when they are not all loaded.
  auto take = [this](std::size_t n, std::uint8_t* out) {
    // The subtraction cannot wrap: a token byte was just taken, so pos_ is at most the size.
    // Moving to the end on failure makes the following Next report kProgramEnd.
    if (bytes_.size() - pos_ < n) {
      pos_ = bytes_.size();
      return false;
    }
    std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  };
  std::uint8_t b[8] = {};
  switch (c) {
    case 11:
    case 12:
    case 14:
    case 28: {
      if (!take(2, b)) return false;
      const unsigned value = static_cast<unsigned>(b[1] << 8 | b[0]);
      if (c == 11) text += "&O" + InBase(value, "%o");
      if (c == 12) text += "&H" + InBase(value, "%X");
      if (c == 14) text += std::to_string(value);
      // Signed, unlike code 14: the bytes FF FF give -1 here and 65535 there.
      if (c == 28) text += std::to_string(static_cast<std::int16_t>(value));
      return true;
    }
    case 15:
      if (!take(1, b)) return false;
      text += std::to_string(b[0]);
      return true;
    case 29:
      if (!take(4, b)) return false;
      text += Unsigned(SingleText(MbfToDouble(std::span<const std::uint8_t, 4>(b, 4)))) + "!";
      return true;
    case 30:
    case 31:
      if (!take(8, b)) return false;
      text += Unsigned(DoublePrecisionText(MbfDouble(std::span<const std::uint8_t, 8>(b, 8)))) + "#";
      return true;
    default:
      // One-byte digits: 20 gives '3'.
      if (c >= 17 && c <= 26) text += static_cast<char>('0' + c - 17);
      return true;  // 13, 16, 27: nothing
  }
}

}  // namespace ox5
