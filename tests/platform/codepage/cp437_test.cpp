/*
 * Checks the conversions between CP437 bytes and Unicode characters, UTF-8 text and plain ASCII.
 * Single glyphs are compared with a fixed list, and the whole byte range is sent there and back to
 * show that nothing is lost. Byte 0 is the exception: it is shown as a blank and so cannot be
 * recovered.
 */
#include "platform/codepage/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace ox5 {
namespace {

TEST(Cp437, GlyphsOfTheCharactersTheScreensUse) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x11, U'◄'}, {0x1A, U'→'}, {'A', U'A'},  {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'},
      {0xD9, U'┘'}, {0xDA, U'┌'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << "byte " << int(c.byte);
}

TEST(Cp437, EveryByteHasItsOwnGlyphAndMapsBack) {
  std::set<char32_t> seen;
  // Starts at 1 because byte 0 has the same glyph as the blank, 0x20, and would count as a repeat.
  for (int b = 1; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_TRUE(seen.insert(Cp437ToUnicode(byte)).second) << "glyph of byte " << b << " repeats";
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(byte)), b);
  }
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
}

TEST(Cp437, Utf8TextOfTheEnterKeySymbol) {
  EXPECT_EQ(Cp437ToUtf8(" \x11\xC4\xC4\xD9"), " ◄──┘");
  // The explicit length keeps the zero byte in the string; without it the text would end after
  // "a".
  EXPECT_EQ(Cp437ToUtf8(std::string("a\0b", 3)), "a b");
}

TEST(Cp437, Utf8TextReadsBackAsTheBytes) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
  EXPECT_EQ(Utf8ToCp437("M\u00dcLLER.TXT"), "M\x9ALLER.TXT");
  // The euro sign is valid UTF-8 that CP437 lacks. The others are malformed: a lone lead byte, a
  // lead byte followed by '(', a byte UTF-8 never uses, and a three-byte sequence cut after two.
  for (const char* bad : {"\u20ac", "\xC3", "\xC3(", "\xFF", "\xE2\x82"}) {
    EXPECT_EQ(Utf8ToCp437(bad), std::nullopt) << bad;
  }
}

TEST(Cp437, AsciiLookAlikesArePrintableAndKeepTheShapes) {
  for (int b = 0; b < 256; ++b) {
    const char c = Cp437ToAscii(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "byte " << b;
  }
  EXPECT_EQ(Cp437ToAscii(0xC4), '-');
  EXPECT_EQ(Cp437ToAscii(0xB3), '|');
  EXPECT_EQ(Cp437ToAscii(0xC9), '+');
  EXPECT_EQ(Cp437ToAscii(0xCD), '=');
  EXPECT_EQ(Cp437ToAscii(0xDB), '#');
  EXPECT_EQ(Cp437ToAscii(0x82), 'e');
  EXPECT_EQ(Cp437ToAscii(0x11), '<');
  EXPECT_EQ(Cp437ToAscii('x'), 'x');
}

}  // namespace
}  // namespace ox5
