#include "platform/codepage/dos_text.h"

#include <gtest/gtest.h>

#include "platform/codepage/cp437.h"

namespace ox5 {
namespace {

// Upper case in the code page: a capital where the code page has one, else the letter itself.
TEST(DosText, UpperCaseOfTheCodePage) {
  EXPECT_EQ(
      Cp437Upper(
          Utf8ToCp437("r\xC3\xA9sum\xC3\xA9 \xC3\xBC\xC3\xB1\xC3\xA7\xC3\xA4\xC3\xA5\xC3\xA6\xC3\xB6 az").value()),
      Utf8ToCp437("R\xC3\x89SUM\xC3\x89 \xC3\x9C\xC3\x91\xC3\x87\xC3\x84\xC3\x85\xC3\x86\xC3\x96 AZ").value());
  int changed = 0;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const std::uint8_t upper = Cp437Upper(byte);
    if (upper == byte) continue;
    ++changed;
    EXPECT_EQ(Cp437Upper(upper), upper) << b;  // a capital stays one
  }
  EXPECT_EQ(changed, 26 + 8);  // the letters without a capital in the code page stay (à, ê, ÿ, á)
  for (const char* small : {"\xC3\xA0", "\xC3\xAA", "\xC3\xBF", "\xC3\xA1", "\xCF\x83", "\xC3\x9F"}) {
    const std::string byte = Utf8ToCp437(small).value();
    EXPECT_EQ(Cp437Upper(byte), byte) << small;
  }
}

// Host text: the characters the code page has take its upper case, the rest stay as they are
// (a name in another encoding keeps its bytes).
TEST(DosText, HostTextInTheCodePagesUpperCase) {
  struct Case {
    const char* text;
    const char* upper;
  } cases[] = {
      {"disks.dta", "DISKS.DTA"},
      {"caf\xC3\xA9.dt2", "CAF\xC3\x89.DT2"},      // é as É
      {"\xC3\xA0 la carte", "\xC3\xA0 LA CARTE"},  // à has no capital in the code page
      {"\xE2\x82\xAC.dta", "\xE2\x82\xAC.DTA"},    // no CP437 character at all
      {"caf\xE9.dta", "CAF\xE9.DTA"},              // Latin-1, no UTF-8: the byte is kept
      {"\xC4\x81", "\xC4\x81"},                    // ā: its second byte is no CP437 ü to fold
  };
  for (const Case& c : cases) EXPECT_EQ(UpperHostText(c.text), c.upper) << c.text;
}

TEST(DosText, Trims) {
  EXPECT_EQ(TrimRight("DISK1      "), "DISK1");
  EXPECT_EQ(TrimRight("  A B  "), "  A B");
  EXPECT_EQ(TrimRight("     "), "");
  EXPECT_EQ(TrimBlanks("  A B  "), "A B");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(UpToBlank("MY DIR      "), "MY");
  EXPECT_EQ(UpToBlank("GAMES"), "GAMES");
  EXPECT_TRUE(AllBlanks(""));
  EXPECT_TRUE(AllBlanks("   "));
  EXPECT_FALSE(AllBlanks("  .  "));
}

// The one NAME.EXT: each part without its trailing blanks; a blank inside a part stays.
TEST(DosText, DottedNamesOfEightPlusThreeNames) {
  struct Case {
    const char* eleven;
    const char* dotted;
  } cases[] = {
      {"READ    ME ", "READ.ME"},        {"MAKEFILE   ", "MAKEFILE"},  // no extension, no dot
      {"MY FILE TXT", "MY FILE.TXT"},                                  // a blank inside the name
      {"NAME    A B", "NAME.A B"},                                     // and inside the extension
      {"NAME     AB", "NAME. AB"},                                     // an extension that starts with a blank
      {"MYDISK VOL1", "MYDISK V.OL1"},                                 // a label as the directory search gives it
      {"CAF\x90    TXT", "CAF\x90.TXT"},                               // CP437 bytes as they are
      {"ABCDEFGHI  ", "ABCDEFGH.I"},     {"           ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DottedName(c.eleven), c.dotted) << c.eleven;
}

}  // namespace
}  // namespace ox5
