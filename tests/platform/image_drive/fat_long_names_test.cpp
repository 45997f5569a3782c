// The long names of FAT directory entries: a chain of parts is taken only where it holds for
// the 8.3 entry after it; any break leaves the entry its 8.3 name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/image_drive/fat_volume.h"

namespace ox5 {
namespace {

// The 8.3 name as a directory entry holds it, eight characters and three without the dot:
// TETRIS~1.EXE.
constexpr std::array<char, 11> kShort = {'T', 'E', 'T', 'R', 'I', 'S', '~', '1', 'E', 'X', 'E'};

// Rotates the sum right by one bit, then adds the next byte modulo 256: T, E, T give 0x54, 0x6F,
// 0x0B. Padding spaces count too.
std::uint8_t Checksum(const std::array<char, 11>& name) {
  std::uint8_t sum = 0;
  for (const char c : name)
    sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + static_cast<std::uint8_t>(c));
  return sum;
}

// The parts of a name given as UTF-16 units, in directory order (the last part first), as a
// disk written with long names holds them.
std::vector<LongNamePart> Parts(const std::u16string& name, const std::array<char, 11>& for_name = kShort) {
  // Where the low byte of each of the 13 units goes; the gaps hold the number, attribute, checksum
  // and the cluster field at 26, which stays zero.
  static constexpr std::size_t kAt[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
  // Rounds up: 17 units need two parts, 13 exactly one, and an empty name gives none.
  const std::size_t count = (name.size() + 12) / 13;
  std::vector<LongNamePart> parts(count);
  for (std::size_t n = 1; n <= count; ++n) {
    LongNamePart& part = parts[count - n];
    // Parts count from 1 and 0x40 marks the name's last, so a two-part chain begins with 0x42,
    // then 1.
    part[0] = static_cast<std::uint8_t>(n | (n == count ? 0x40 : 0));
    part[11] = kLongNameAttribute;
    part[13] = Checksum(for_name);
    for (std::size_t k = 0; k < 13; ++k) {
      const std::size_t i = (n - 1) * 13 + k;
      // One zero unit ends the name and 0xFFFF fills the rest; a name of exactly 13 units fills
      // its part and gets neither.
      const char16_t unit = i < name.size() ? name[i] : i == name.size() ? u'\0' : u'\xFFFF';
      part[kAt[k]] = static_cast<std::uint8_t>(unit & 0xFF);
      part[kAt[k] + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
  }
  return parts;
}

TEST(VfatLongName, SoundChainsAreReadAndBrokenOnesGiveNothing) {
  struct Case {
    const char* what;
    std::u16string name;
    std::function<void(std::vector<LongNamePart>&)> damage;
    std::string expected;  // "" : the 8.3 name stands
  };
  auto none = [](std::vector<LongNamePart>&) {};
  const Case cases[] = {
      {"two parts", u"Tetris Deluxe.exe", none, "Tetris Deluxe.exe"},
      {"exactly one part, no terminator", u"Thirteen char", none, "Thirteen char"},
      {"UTF-16 to UTF-8, a pair of surrogates too", u"caf\u00e9 \U0001F600.txt", none,
       "caf\xC3\xA9 \xF0\x9F\x98\x80.txt"},
      {"a checksum byte patched", u"Tetris Deluxe.exe", [](auto& p) { p[1][13] ^= 1; }, ""},
      {"parts swapped", u"Tetris Deluxe.exe", [](auto& p) { std::swap(p[0], p[1]); }, ""},
      {"no part marked last", u"Tetris Deluxe.exe", [](auto& p) { p[0][0] &= 0x3F; }, ""},
      {"a part missing", u"A name of three parts, long.txt", [](auto& p) { p.erase(p.begin() + 1); }, ""},
      {"a part numbered wrongly", u"Tetris Deluxe.exe", [](auto& p) { p[1][0] = 3; }, ""},
      {"no terminator where the name is short", u"Tetris Deluxe.exe",
       [](auto& p) {
         // The 17-unit name leaves four units in p[0], so its terminator sits at offset 9;
         // overwriting it leaves only fill after the name.
         p[0][9] = 'x';
         p[0][10] = 0;
       },
       ""},
      {"units after the terminator", u"Tetris Deluxe.exe",
       [](auto& p) {
         // Offset 30 is the part's last unit, beyond the terminator, where only fill may stand.
         p[0][30] = 'x';
         p[0][31] = 0;
       },
       ""},
      {"a last part with nothing in it", u"Thirteen char",
       [](auto& p) {
         // The copy keeps the checksum and the numbers are made to run 0x42, then 1, so only the
         // empty content can break the chain.
         LongNamePart empty = p[0];
         empty[0] = 0x42;
         for (std::size_t at : {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30}) empty[at] = empty[at + 1] = 0xFF;
         empty[1] = empty[2] = 0;
         p[0][0] = 1;
         p.insert(p.begin(), empty);
       },
       ""},
      {"a lone surrogate",
       u"ab\xD800"
       u"cd",
       none, ""},
      {"a control character", u"tab\there", none, ""},
      {"a path separator", u"a/b", none, ""},
      {"a cluster in the part", u"Tetris Deluxe.exe", [](auto& p) { p[0][26] = 5; }, ""},
  };
  for (const Case& c : cases) {
    std::vector<LongNamePart> parts = Parts(c.name);
    c.damage(parts);
    EXPECT_EQ(VfatLongName(parts, kShort), c.expected) << c.what;
  }
  // The chain of another entry, and no chain at all.
  EXPECT_EQ(VfatLongName(Parts(u"Tetris Deluxe.exe", {'O', 'T', 'H', 'E', 'R', ' ', ' ', ' ', 'E', 'X', 'E'}), kShort),
            "");
  EXPECT_EQ(VfatLongName({}, kShort), "");
  // 255 characters at most.
  EXPECT_EQ(VfatLongName(Parts(std::u16string(255, u'n')), kShort), std::string(255, 'n'));
  // Both 255 and 256 units take 20 parts, which have room for 260, so the number of parts alone
  // cannot tell them apart.
  EXPECT_EQ(VfatLongName(Parts(std::u16string(256, u'n')), kShort), "");
}

}  // namespace
}  // namespace ox5
