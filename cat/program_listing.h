#pragma once
// Listing an interpreter program saved in its tokenized form: line by line, keyword tokens
// expanded, number constants in their written form. The decoder never reads past the bytes it
// was given.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ox5 {

// The keyword of a one-byte token (129-243), or of the second byte of a two-byte token with
// prefix 253, 254 or 255; empty when the table has no such entry.
std::string_view MainKeyword(int code);
std::string_view PrefixKeyword(int prefix, int code);

// An MBF real of 8 bytes, little-endian, exponent in the last byte (0: zero); the 4-byte form
// is catalog/records.h's MbfToDouble.
double MbfDouble(std::span<const std::uint8_t, 8> bytes);

struct ListedLine {
  enum class End { kLine, kProgramEnd, kError };
  End end = End::kLine;
  std::string text;  // the line number, a blank and the program text (kLine, kError)
  int location = 0;  // kError: the code naming the check that failed
  int byte = 0;      // kError: the offending byte
};

inline constexpr int kBadTokenLocation = 9135;   // a byte 1-10 where a token belongs
inline constexpr int kBadPrefixLocation = 9170;  // a second byte no prefix table holds

class ProgramListing {
 public:
  // bytes[0] is the 255 mark of a tokenized program; the listing starts after it.
  explicit ProgramListing(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // The next program line. kProgramEnd at the end mark, and when the bytes run out at a line
  // start; a line the bytes run out in ends there (its text so far).
  ListedLine Next();

 private:
  int Take();                             // the next byte, or -1 past the end
  bool Token(int c, ListedLine& line);    // false: the line ends (or an error)
  bool Number(int c, std::string& text);  // false: the bytes ran out
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 1;
};

}  // namespace ox5
