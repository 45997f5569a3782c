// The tokenized program decoder on programs built byte by byte: keywords, number forms, line
// references, the error codes, and never a byte read past the ones loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cat/program_listing.h"

namespace ox5 {
namespace {

// One program line (number 10 unless given) of these token bytes, then the end mark.
std::vector<std::uint8_t> OneLine(const std::vector<int>& tokens, int number = 10) {
  // The line number is stored low byte first, so 20 becomes 20, 0. The two 1s before it are the
  // link, which must not be zero, since a zero link marks the end of the program.
  std::vector<std::uint8_t> b = {0xFF, 1, 1, static_cast<std::uint8_t>(number & 0xFF),
                                 static_cast<std::uint8_t>(number >> 8)};
  for (int t : tokens) b.push_back(static_cast<std::uint8_t>(t));
  // The first zero ends the line; the other two stand where the next line's link would be and end
  // the program.
  b.insert(b.end(), {0, 0, 0});
  return b;
}

// A char may be signed, so a byte above 127 can turn negative here; the cast in OneLine brings the
// same byte back.
std::vector<int> Text(const std::string& s) { return std::vector<int>(s.begin(), s.end()); }

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Operands are stored low byte first: 14, 64, 156 gives 64 + 156 * 256 = 40000, and after 28 the
// word is signed, so 00 80 is -32768. In the floats the last byte is the exponent plus 128 and the
// mantissa's top bit is implied: 40 81 is 0.75 * 2 = 1.5. A colon (58) vanishes before ELSE (161)
// and before the REM and ' pair, but stays before PRINT. Inside quotes 143 is a plain character,
// not REM.
TEST(ProgramListing, TokensAndNumberFormsAreWrittenOut) {
  struct Case {
    std::vector<int> tokens;
    int number;
    const char* listed;
  } cases[] = {
      {Join({{58, 143, 217}, Text(" note")}), 20, "20 ' note"},
      {Join({{139}, Text(" X "), {205}, Text(" "), {18}, Text(" "), {58, 161}, Text(" "), {19}}), 10,
       "10 IF X THEN 1 ELSE 2"},
      {Join({{145}, Text(" A"), {58, 145}, Text(" B")}), 10, "10 PRINT A:PRINT B"},
      {{137, ' ', 14, 64, 156}, 30, "30 GOTO 40000"},
      {{12, 31, 0}, 10, "10 &H1F"},
      {{11, 8, 0}, 10, "10 &O10"},
      {{15, 200}, 10, "10 200"},
      {{28, 0xFF, 0x7F}, 10, "10 32767"},
      {{28, 0x00, 0x80}, 10, "10 -32768"},
      {{29, 0, 0, 0x40, 0x81}, 10, "10 1.5!"},
      {{29, 0, 0, 0, 0}, 10, "10 0!"},
      {{31, 0, 0, 0, 0, 0, 0, 0x20, 0x82}, 10, "10 2.5#"},
      {{31, 0, 0, 0, 0, 0, 0, 0x48, 0x87}, 10, "10 100#"},
      {{31, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x2A, 0x7F}, 10, "10 .3333333333333333#"},
      {{13, 16, 27, 128, 244, 252, 17}, 10, "10 0"},
      {Join({{145}, Text(" \"A:"), {143}, Text("\"")}), 10, "10 PRINT \"A:\x8F\""},
      {Join({{145}, Text(" \"open")}), 10, "10 PRINT \"open"},
      {{255, 129, 253, 134, 254, 158, 243, 129}, 10, "10 LEFT$MKD$PMAPMODEND"},
  };
  for (const Case& c : cases) {
    const auto bytes = OneLine(c.tokens, c.number);
    ProgramListing listing(bytes);
    const ListedLine line = listing.Next();
    EXPECT_EQ(line.end, ListedLine::End::kLine) << c.listed;
    EXPECT_EQ(line.text, c.listed);
    // Reaching the end mark right after one line shows that the zeros within number operands were
    // not taken for the end of the line.
    EXPECT_EQ(listing.Next().end, ListedLine::End::kProgramEnd) << c.listed;
  }
}

TEST(ProgramListing, BadBytesEndInTheErrorOfTheirCheck) {
  struct Case {
    std::vector<int> tokens;
    // The location tells which check failed. For a prefix pair the byte reported is the second
    // one, as in 253, 135, where the table ends at 134.
    int location, byte;
  } cases[] = {
      {{145, 5}, kBadTokenLocation, 5},      {{1}, kBadTokenLocation, 1},           {{253, 65}, kBadPrefixLocation, 65},
      {{253, 135}, kBadPrefixLocation, 135},  // beyond the end of each prefix table
      {{254, 159}, kBadPrefixLocation, 159}, {{255, 166}, kBadPrefixLocation, 166},
  };
  for (const Case& c : cases) {
    const auto bytes = OneLine(c.tokens);
    ListedLine line = ProgramListing(bytes).Next();
    EXPECT_EQ(line.end, ListedLine::End::kError);
    EXPECT_EQ(line.location, c.location);
    EXPECT_EQ(line.byte, c.byte);
  }
}

TEST(ProgramListing, ACutProgramNeverReadsPastItsBytes) {
  // Every token kind, cut at every length: the listing ends, and the sanitizer build sees no
  // read beyond the copy.
  const auto whole = OneLine(Join({{145}, Text(" \"x\""), {58, 143, 217}, Text("r")}));
  const auto numbers = OneLine({11, 1,    0,    12, 2, 0, 14, 3, 0, 15, 4,    28,   5,   0,   29, 0,
                                0,  0x40, 0x81, 31, 0, 0, 0,  0, 0, 0,  0x20, 0x82, 253, 129, 58, 161});
  for (const auto* program : {&whole, &numbers}) {
    for (std::size_t n = 1; n <= program->size(); ++n) {
      // An exact copy, not a shorter view of the whole program, so that a read past the cut leaves
      // the allocation and the sanitizer can see it.
      const std::vector<std::uint8_t> cut(program->begin(), program->begin() + static_cast<long>(n));
      ProgramListing listing(cut);
      // The program has a single line, so the limit of three stops a listing that would never end.
      int lines = 0;
      while (listing.Next().end == ListedLine::End::kLine) ASSERT_LT(++lines, 3) << n;
    }
  }
}

TEST(ProgramListing, KeywordTablesEndWhereTheyShould) {
  EXPECT_EQ(MainKeyword(129), "END");
  EXPECT_EQ(MainKeyword(143), "REM");
  EXPECT_EQ(MainKeyword(217), "'");
  EXPECT_EQ(MainKeyword(242), "IMP");
  EXPECT_EQ(MainKeyword(243), "MOD");
  EXPECT_EQ(MainKeyword(244), "");
  EXPECT_EQ(PrefixKeyword(253, 134), "MKD$");
  EXPECT_EQ(PrefixKeyword(254, 158), "PMAP");
  EXPECT_EQ(PrefixKeyword(255, 165), "LOF");
  EXPECT_EQ(PrefixKeyword(255, 166), "");
}

}  // namespace
}  // namespace ox5
