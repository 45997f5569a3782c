#include "platform/pc/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace ox5 {
namespace {

std::string Visible(std::string_view bytes) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0x1b) {
      out += "ESC ";
    } else if (c < 0x20 || c >= 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
      out += ' ';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Every key the decoder yields for bytes that arrived at once, after the Esc time-out.
std::vector<Key> KeysOf(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes, 0);
  std::vector<Key> keys;
  while (auto key = decoder.Next(KeyDecoder::kEscTimeout_ms)) keys.push_back(*key);
  return keys;
}

Key Ext(int scan) { return key::Extended(static_cast<std::uint8_t>(scan)); }
Key Asc(int c) { return key::Ascii(static_cast<std::uint8_t>(c)); }

struct OneKey {
  std::string_view bytes;
  Key key;
};

TEST(KeyDecoder, SequencesOfXtermTmuxAndTheLinuxConsole) {
  const OneKey cases[] = {
      {"a", Asc('a')},
      {"\r", Asc(13)},
      {"\n", Asc(13)},
      {"\t", Asc(9)},
      {"\x7f", Asc(8)},
      {"\x08", Asc(8)},
      {"\x03", Asc(3)},
      {"\x1b", Asc(27)},
      // Cursor keys, normal and application mode, vt220 and xterm forms.
      {"\x1b[A", Ext(72)},
      {"\x1bOA", Ext(72)},
      {"\x1b[B", Ext(80)},
      {"\x1b[D", Ext(75)},
      {"\x1b[C", Ext(77)},
      {"\x1b[H", Ext(71)},
      {"\x1bOH", Ext(71)},
      {"\x1b[1~", Ext(71)},
      {"\x1b[7~", Ext(71)},
      {"\x1b[F", Ext(79)},
      {"\x1b[4~", Ext(79)},
      {"\x1b[8~", Ext(79)},
      {"\x1b[5~", Ext(73)},
      {"\x1b[6~", Ext(81)},
      {"\x1b[2~", Ext(82)},
      {"\x1b[3~", Ext(83)},
      {"\x1b[Z", Ext(15)},
      {"\x1bOM", Asc(13)},
      // Ctrl with the cursor keys.
      {"\x1b[1;5C", Ext(116)},
      {"\x1b[1;5D", Ext(115)},
      {"\x1b[1;5F", Ext(117)},
      {"\x1b[4;5~", Ext(117)},
      {"\x1bOc", Ext(116)},
      {"\x1bOd", Ext(115)},
      {"\x1b[1;5H", Ext(119)},
      {"\x1b[5;5~", Ext(132)},
      {"\x1b[1;2A", Ext(72)},
      // Function keys: xterm, vt220 numbers, the Linux console's own F1-F5.
      {"\x1bOP", Ext(59)},
      {"\x1bOS", Ext(62)},
      {"\x1b[11~", Ext(59)},
      {"\x1b[[A", Ext(59)},
      {"\x1b[[E", Ext(63)},
      {"\x1b[15~", Ext(63)},
      {"\x1b[17~", Ext(64)},
      {"\x1b[21~", Ext(68)},
      {"\x1b[15;2~", Ext(88)},
      {"\x1b[15;5~", Ext(98)},
      {"\x1b[24~", Ext(134)},
      // Alt: the modifier parameter, or Esc before the key (tmux, meta sends escape).
      {"\x1b[1;3R", Ext(106)},
      {"\x1b[13;3~", Ext(106)},
      {"\x1b\x1bOR", Ext(106)},
      {"\x1b[1;3P", Ext(104)},
      {"\x1b[21;3~", Ext(113)},
      {"\x1b[15;7~", Ext(108)},
      {"\x1bk", Ext(37)},
      {"\x1bK", Ext(37)},
      {"\x1bq", Ext(16)},
      {"\x1b"
       "1",
       Ext(120)},
      {"\x1b"
       "0",
       Ext(129)},
      {"\x1b\x1b[A", Ext(152)},
      // Printable characters arrive as UTF-8 and become CP437 bytes.
      {"\xc3\xa9", Asc(0x82)},
      {"\xc2\xa3", Asc(0x9c)},
      {"\xe2\x94\x80", Asc(0xc4)},
  };
  for (const OneKey& c : cases) {
    const std::vector<Key> keys = KeysOf(c.bytes);
    ASSERT_EQ(keys.size(), 1u) << Visible(c.bytes);
    EXPECT_EQ(keys[0], c.key) << Visible(c.bytes) << " gave " << int(keys[0].ascii) << " + " << int(keys[0].scan);
  }
}

TEST(KeyDecoder, RunsOfBytesIgnoredSequencesAndCutOffSequences) {
  struct Case {
    std::string_view bytes;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"ab\x1b[Bc", {Asc('a'), Asc('b'), Ext(80), Asc('c')}},
      {"\x1b\x1b", {Asc(27), Asc(27)}},
      {"\x1b[", {Asc(27), Asc('[')}},  // Esc, then "[" typed quickly
      {"\x1bO", {Ext(24)}},            // Alt-O on its own
      {"\x1b[1;5\x03", {Asc(27), Asc('['), Asc('1'), Asc(';'), Asc('5'), Asc(3)}},
      {"\x1b\x1bx", {Asc(27), Ext(45)}},
      {"\x1b.", {Asc(27), Asc('.')}},                  // Alt with a key that has no PC code
      {"\x1b[200~hi\x1b[201~", {Asc('h'), Asc('i')}},  // pasted text markers
      {"\x1b[<0;3;4M\x1b[I\x1b[O", {}},                // mouse and focus reports
      {"\x1b[99~x", {Asc('x')}},
      {"\x1b[?1;2c", {}},
      {"\xff\xc3", {}},                            // a stray byte, a cut-off sequence
      {"\xe2\x82\xac", {Ext(key::kRefusedChar)}},  // a character CP437 lacks
      {"\xe2\x98\xba", {}},                        // the glyph of a control code is no key
      {std::string_view("\0z", 2), {Asc('z')}},
  };
  for (const Case& c : cases) {
    const std::vector<Key> keys = KeysOf(c.bytes);
    EXPECT_EQ(keys, c.keys) << Visible(c.bytes);
  }
  // Noise that never ends a sequence is dropped, not buffered.
  const std::string noise = "\x1b[" + std::string(100, '1') + "Ax";
  EXPECT_EQ(KeysOf(noise).back(), Asc('x'));
}

TEST(KeyDecoder, ALoneEscWaitsForTheTimeOut) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.TimeoutIn_ms(0), -1);
  decoder.Feed("\x1b", 1000);
  EXPECT_EQ(decoder.Next(1000), std::nullopt);
  EXPECT_EQ(decoder.TimeoutIn_ms(1010), KeyDecoder::kEscTimeout_ms - 10);
  EXPECT_EQ(decoder.Next(1000 + KeyDecoder::kEscTimeout_ms - 1), std::nullopt);
  EXPECT_EQ(decoder.Next(1000 + KeyDecoder::kEscTimeout_ms), Asc(27));
  EXPECT_EQ(decoder.TimeoutIn_ms(2000), -1);
}

TEST(KeyDecoder, ASequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", 0);
  decoder.Feed("[1;", 40);
  EXPECT_EQ(decoder.Next(80), std::nullopt);  // the time-out counts from the last byte
  decoder.Feed("5C", 90);
  EXPECT_EQ(decoder.Next(90), Ext(116));
  EXPECT_EQ(decoder.Next(1000), std::nullopt);
}

TEST(KeyDecoder, AltLettersAndWholeSequencesNeedNoWait) {
  KeyDecoder decoder;
  decoder.Feed("\x1bk\x1b[5~", 0);
  EXPECT_EQ(decoder.Next(0), Ext(37));
  EXPECT_EQ(decoder.Next(0), Ext(73));
}

}  // namespace
}  // namespace ox5
