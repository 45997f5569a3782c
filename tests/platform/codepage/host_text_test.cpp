// Host names on the screen: their cells in CP437 and the characters a terminal draws there,
// and a host text held only while its cells still show it.
#include "platform/codepage/host_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc/video.h"

namespace ox5 {
namespace {

TEST(HostText, CellsHoldTheCodePageFormAndTheGlyphsTheCharacters) {
  struct Case {
    std::string text;
    int width;
    std::string cp437;
    std::u32string glyphs;  // the glyphs of the cells one after another, '|' after each cell
  };
  const Case cases[] = {
      {"Tetris Deluxe.exe", 80, "Tetris Deluxe.exe", U"T|e|t|r|i|s| |D|e|l|u|x|e|.|e|x|e|"},
      {"Résumé ß", 80, "R\x82sum\x82 \xE1", U"R|é|s|u|m|é| |ß|"},
      {"Łódź", 80,
       "?\xA2"
       "d?",
       U"Ł|ó|d|ź|"},                                              // CP437 lacks Ł and ź
      {"写真.jpg", 80, "????.jpg", U"写||真||.|j|p|g|"},          // two cells each
      {"e\u0301te\u0301", 80, "ete", U"e\u0301|t|e\u0301|"},      // marks over their letter
      {"\u0301x", 80, "?x", U"\u0301|x|"},                        // a mark with none before it
      {"caf\xE9.txt", 80, "caf?.txt", U"c|a|f|\uFFFD|.|t|x|t|"},  // Latin-1, not UTF-8
      {"a\tb\x7F", 80, "a?b?", U"a|\uFFFD|b|\uFFFD|"},            // control characters
      {"Holiday 2024.jpg", 7, "Holiday", U"H|o|l|i|d|a|y|"},      // cut to the width
      {"ab写", 3, "ab", U"a|b|"},                                 // a wide one does not half fit
      {"", 10, "", U""},
  };
  for (const Case& c : cases) {
    const HostTextCells cells = LayOutHostText(c.text, c.width);
    EXPECT_EQ(cells.cp437, c.cp437) << c.text;
    std::u32string glyphs;
    for (const std::u32string& g : cells.glyphs) glyphs += g + U"|";
    EXPECT_EQ(glyphs, c.glyphs) << c.text;
    EXPECT_EQ(cells.glyphs.size(), cells.cp437.size()) << c.text;
  }
}

TEST(HostText, CodePageFormForFilesHasOneByteACharacter) {
  EXPECT_EQ(HostTextInCp437("Résumé 写真 e\u0301.pdf"), "R\x82sum\x82 ?? e.pdf");
  EXPECT_EQ(HostTextInCp437("caf\xE9"), "caf?");
}

TEST(HostText, VideoHoldsItWhileItsCellsShowIt) {
  Video video;
  EXPECT_EQ(video.WriteHostText("Façade 写.txt", 24, 75, 40, 0x1E), 6);  // cut at column 80
  EXPECT_EQ(video.Text(24, 75, 6),
            "Fa\x87"
            "ade");
  EXPECT_EQ(video.AttrAt(24, 80), 0x1E);
  ASSERT_NE(video.HostTextAt(24), nullptr);
  EXPECT_EQ(video.HostTextAt(24)->col, 75);
  EXPECT_EQ(video.Snapshot().HostTextAt(24)->text.glyphs[2], U"ç");
  EXPECT_EQ(video.HostTextAt(23), nullptr);

  video.WriteDirect("x", 24, 77, 0x07);  // a write over one of its cells
  EXPECT_EQ(video.HostTextAt(24), nullptr);
  EXPECT_EQ(video.Snapshot().HostTextAt(24), nullptr);

  video.WriteHostText("写真", 3, 1, 10, 0x07);
  video.WriteDirect("x", 3, 5, 0x07);  // beside it: it stays
  EXPECT_NE(video.HostTextAt(3), nullptr);
  video.Clear(0x07);
  video.WriteDirect("????", 3, 1, 0x07);  // the same bytes after a clear are only bytes
  EXPECT_EQ(video.HostTextAt(3), nullptr);
}

}  // namespace
}  // namespace ox5
