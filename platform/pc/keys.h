#pragma once
// BIOS-style keys: an ASCII code, or 0 and an extended scan code.
#include <cstdint>
#include <string>

namespace ox5 {

struct Key {
  std::uint8_t ascii = 0;  // CP437 byte; 0 for an extended key
  std::uint8_t scan = 0;   // extended scan code when ascii is 0
  bool extended() const { return ascii == 0; }
  bool operator==(const Key&) const = default;
};

namespace key {  // ASCII codes and extended scan codes of the PC keyboard
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;

inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kAltF1 = 104;  // Alt-F1..Alt-F10 are 104..113
inline constexpr std::uint8_t kAltF10 = 113;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
// A character typed that the code page lacks: no key of the PC, refused by every field.
inline constexpr std::uint8_t kRefusedChar = 0xFF;

inline constexpr std::uint8_t kCapsLockBit = 0x40;  // keyboard flag byte bits
inline constexpr std::uint8_t kNumLockBit = 0x20;
inline constexpr std::uint8_t kLockKeyBits = kCapsLockBit | kNumLockBit;

constexpr Key Ascii(std::uint8_t c) { return Key{c, 0}; }
constexpr Key Extended(std::uint8_t scan) { return Key{0, scan}; }
constexpr Key FunctionKey(int n) { return Extended(static_cast<std::uint8_t>(kF1 + n - 1)); }  // n 1..10
// Scan code of Alt + a letter ("A".."Z"), 0 for anything else.
std::uint8_t AltLetterScan(char letter);
// The key's name as the keyboard labels it ("Alt-F3", "Ctrl-Right", "Enter", "k"), in CP437
// bytes as the screen shows them; "" for an extended code that no key gives.
std::string Name(Key key);
}  // namespace key

}  // namespace ox5
