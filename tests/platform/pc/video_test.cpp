/*
 * Checks writing, scrolling and clearing on a text screen of 25 rows by 80 columns, where each
 * cell has a character and an attribute. Rows and columns count from 1, and a new screen is blank.
 * Direct writes take a position and leave the cursor alone, while teletype output starts at the
 * cursor and moves it.
 */
#include "platform/pc/video.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace ox5 {
namespace {

TEST(Video, DirectWriteWrapsOntoTheNextRowAndLeavesTheCursor) {
  Video video;
  video.SetCursor(5, 5);
  // Columns 78 to 80 take "ABC" and the next row takes "DE", so column 3 there keeps the starting
  // attribute 0x07.
  video.WriteDirect("ABCDE", 3, 78, 0x70);
  EXPECT_EQ(video.Text(3, 78, 3), "ABC");
  EXPECT_EQ(video.Text(4, 1, 3), "DE ");
  EXPECT_EQ(video.AttrAt(4, 2), 0x70);
  EXPECT_EQ(video.AttrAt(4, 3), 0x07);
  EXPECT_EQ(video.cursor_row(), 5);
  EXPECT_EQ(video.cursor_col(), 5);
}

TEST(Video, DirectWriteStopsAtTheEndOfTheScreen) {
  Video video;
  // "Z" has no cell left: it neither scrolls the screen nor wraps to row 1.
  video.WriteDirect("XYZ", 25, 79, 0x07);
  EXPECT_EQ(video.Text(25, 79, 2), "XY");
  EXPECT_EQ(video.Text(1, 1, 1), " ");
}

TEST(Video, ClippedWriteIsCutAtColumn80) {
  Video video;
  video.WriteClipped("ABCDE", 3, 78, 0x0F);
  EXPECT_EQ(video.Text(3, 78, 3), "ABC");
  EXPECT_EQ(video.Text(4, 1, 2), "  ");
}

TEST(Video, OffScreenWritesAreIgnoredAndReadsThrow) {
  Video video;
  // One write is a row too low, the other a column too far right.
  video.WriteDirect("A", 26, 1, 0x07);
  video.WriteClipped("A", 1, 81, 0x07);
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(video.Row(row), std::string(80, ' '));
  EXPECT_THROW(video.At(26, 1), std::out_of_range);
  EXPECT_THROW(video.At(1, 0), std::out_of_range);
}

TEST(Video, TeletypeWrapsAndScrollsAtTheBottom) {
  Video video;
  video.WriteDirect("top", 1, 1, 0x07);
  video.SetCursor(25, 79);
  // "a" and "b" fill columns 79 and 80. "c" needs a new row, so everything moves up one and the
  // pair ends in row 24.
  video.Teletype("abc", 0x1E);
  EXPECT_EQ(video.Text(1, 1, 3), "   ");  // row 1 scrolled away
  EXPECT_EQ(video.Text(24, 79, 2), "ab");
  EXPECT_EQ(video.Text(25, 1, 2), "c ");
  EXPECT_EQ(video.AttrAt(25, 2), 0x1E);  // the new row is blank in the output attribute
  EXPECT_EQ(video.cursor_row(), 25);
  EXPECT_EQ(video.cursor_col(), 2);
  video.Teletype("\r\nz", 0x07);
  EXPECT_EQ(video.Text(25, 1, 1), "z");
  EXPECT_EQ(video.Text(24, 1, 1), "c");
}

TEST(Video, ClearRectStaysOnScreen) {
  Video video;
  video.WriteDirect(std::string(80 * 25, 'x'), 1, 1, 0x07);
  // The rectangle is cut to rows 24 and 25, columns 79 and 80; column 78 keeps its "x".
  video.ClearRect(24, 79, 30, 90, 0x70);
  EXPECT_EQ(video.Text(24, 78, 3), "x  ");
  EXPECT_EQ(video.Text(25, 78, 3), "x  ");
  EXPECT_EQ(video.AttrAt(25, 80), 0x70);
}

}  // namespace
}  // namespace ox5
