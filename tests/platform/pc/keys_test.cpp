/*
 * Checks two lookups on key codes against tables of expected results: the scan code of Alt with a
 * letter, and the label text of a key.
 */
#include "platform/pc/keys.h"

#include <gtest/gtest.h>

namespace ox5 {
namespace {

TEST(Keys, AltLetterScanCodesOfTheEditorCommands) {
  // Both cases of a letter give one code; the other characters here give 0. '@' and '[' are the
  // ASCII neighbours of 'A' and 'Z', so they catch a range that is off by one.
  const std::pair<char, int> cases[] = {
      {'Q', 16}, {'R', 19}, {'P', 25}, {'S', 31}, {'D', 32}, {'F', 33}, {'K', 37}, {'C', 46}, {'V', 47}, {'B', 48},
      {'N', 49}, {'M', 50}, {'A', 30}, {'L', 38}, {'Z', 44}, {'k', 37}, {'1', 0},  {'@', 0},  {'[', 0},
  };
  for (auto [letter, scan] : cases) EXPECT_EQ(key::AltLetterScan(letter), scan) << letter;
}

TEST(Keys, NamesAsTheKeyboardLabelsThem) {
  // Codes 3 and 28 are named by the character 64 above them, 'C' and the backslash, while 27, 13
  // and 8 have names of their own. Extended code 200 has none and gives empty text.
  const std::pair<Key, std::string_view> cases[] = {
      {key::Extended(106), "Alt-F3"},   {key::Extended(116), "Ctrl-Right"},
      {key::Extended(15), "Shift-Tab"}, {key::Extended(73), "PgUp"},
      {key::Extended(63), "F5"},        {key::Extended(37), "Alt-K"},
      {key::Extended(68), "F10"},       {key::Extended(84), "Shift-F1"},
      {key::Extended(103), "Ctrl-F10"}, {key::Extended(113), "Alt-F10"},
      {key::Extended(16), "Alt-Q"},     {key::Extended(50), "Alt-M"},
      {key::Extended(120), "Alt-1"},    {key::Extended(129), "Alt-0"},
      {key::Extended(152), "Alt-Up"},   {key::Extended(200), ""},
      {key::Ascii(27), "Esc"},          {key::Ascii(13), "Enter"},
      {key::Ascii(8), "Backspace"},     {key::Ascii(3), "Ctrl-C"},
      {key::Ascii(28), "Ctrl-\\"},      {key::Ascii('k'), "k"},
      {key::Ascii(' '), "Space"},       {key::Ascii(0x82), "\x82"},
  };
  for (const auto& [key, name] : cases) EXPECT_EQ(key::Name(key), name) << int(key.ascii) << " + " << int(key.scan);
}

}  // namespace
}  // namespace ox5
