// Printing, frames, boxes and the wipe, read back from the cells.
#include <gtest/gtest.h>

#include "tests/kit/kit_session.h"

namespace ox5 {
namespace {

using testing::KitSession;
constexpr std::uint8_t kNormal = 0x07, kHigh = 0x0F, kReverse = 0x70;
// 0xB0 is 176, the default frame option of KitSession, so these rows match only sessions that keep
// that default.
const std::string kBar(80, '\xB0');
// Two frame characters on each side and 76 blanks make up the 80 columns.
const std::string kSide = "\xB0\xB0" + std::string(76, ' ') + "\xB0\xB0";

// Attribute letters of len cells: n normal, h highlight, r reverse, ? anything else.
std::string Attrs(HeadlessSession& s, int row, int col, int len) {
  std::string out;
  for (int c = col; c < col + len; ++c) {
    const std::uint8_t a = s.Attr(row, c);
    out += a == kNormal ? 'n' : a == kHigh ? 'h' : a == kReverse ? 'r' : '?';
  }
  return out;
}

// Covers all 25 rows so that a cell which a routine fails to clear shows up as the fill character.
void Fill(Screen& screen, char c) {
  for (int row = 1; row <= 25; ++row) screen.PrintAt(std::string(80, c), row, 1);
}

// The bar is a switch and takes no cell of its own, so the text shrinks by one for each bar. An
// unclosed bar highlights to the end of the text, and the last cell checked in row 2 lies past the
// text to show that the highlight does not spill over.
TEST(ScreenPrint, MarkedTextsToggleTheHighlight) {
  KitSession k;
  k.Run([](Screen& s) {
    s.PrintMarked("Version |1.14|", 2, 33);
    s.PrintMarked("Press  |Esc|  to quit.", 3, 1);
    s.PrintMarked("ab|c", 4, 1);
    s.PrintMarked("ab|", 5, 1);
    s.SetAttribute(Attr::kReverse);  // marked texts start normal whatever was set
    s.PrintMarked("|x|y", 6, 1);
  });
  auto& s = k.s();
  EXPECT_EQ(s.Text(2, 33, 13), "Version 1.14 ");
  EXPECT_EQ(Attrs(s, 2, 33, 13), "nnnnnnnnhhhhn");
  EXPECT_EQ(s.Text(3, 1, 20), "Press  Esc  to quit.");
  EXPECT_EQ(Attrs(s, 3, 1, 20), "nnnnnnnhhhnnnnnnnnnn");
  EXPECT_EQ(s.Text(4, 1, 4), "abc ");
  EXPECT_EQ(Attrs(s, 4, 1, 3), "nnh");
  EXPECT_EQ(s.Text(5, 1, 3), "ab ");
  EXPECT_EQ(s.Text(6, 1, 3), "xy ");
  EXPECT_EQ(Attrs(s, 6, 1, 2), "hn");
}

// SetAttribute is used up by the next print that puts something out, so R is reversed and N after
// it is normal again. PrintHere follows the same rule at the cursor.
TEST(ScreenPrint, TheAttributeHoldsForOnePrintOnly) {
  KitSession k;
  k.Run([](Screen& s) {
    s.SetAttribute(Attr::kReverse);
    s.PrintAt("", 1, 1);  // an empty text prints nothing and keeps the attribute
    s.PrintAt("R", 1, 1);
    s.PrintAt("N", 1, 2);
    s.SetAttribute(Attr::kHighlight);
    s.Locate(3, 5);
    s.PrintHere("H");
  });
  EXPECT_EQ(Attrs(k.s(), 1, 1, 2), "rn");
  EXPECT_EQ(k.s().Text(3, 5, 1), "H");
  EXPECT_EQ(Attrs(k.s(), 3, 5, 1), "h");
}

// Frame 999 selects ordinary output, while 176 and 0 both select fast output. ABCDEF at column 78
// has three cells left, so DEF either goes on at row 2 or is lost; marked text behaves the same
// and carries its highlight over to the next row.
TEST(ScreenPrint, FastOutputWrapsOrdinaryOutputIsCut) {
  for (const std::string frame : {"176", "0", "999"}) {
    SCOPED_TRACE("frame " + frame);
    KitSession k(frame);
    k.Run([](Screen& s) {
      // Parks the cursor away from both prints, so that a cursor moved by printing can be told
      // from one left alone.
      s.Locate(10, 10);
      s.PrintAt("ABCDEF", 1, 78);
      s.PrintMarked("xx|YYYY", 3, 77);
    });
    auto& s = k.s();
    EXPECT_EQ(s.Text(1, 78, 3), "ABC");
    EXPECT_EQ(s.Text(3, 77, 4), "xxYY");
    if (frame == "999") {
      EXPECT_EQ(s.Text(2, 1, 3), "   ");
      EXPECT_EQ(s.Text(4, 1, 2), "  ");
      EXPECT_EQ(s.cursor_row(), 3);  // ordinary output leaves the cursor where it printed
    } else {
      EXPECT_EQ(s.Text(2, 1, 3), "DEF");
      EXPECT_EQ(s.Text(4, 1, 2), "YY");
      EXPECT_EQ(Attrs(s, 4, 1, 2), "hh");
      EXPECT_EQ(s.cursor_row(), 10);  // fast output leaves the cursor alone
      EXPECT_EQ(s.cursor_col(), 10);
    }
  }
}

// The reverse attribute set beforehand must not colour the frame. ClearInside then wipes the text
// on row 5 but keeps the two frame characters at each end, so the rows read as freshly drawn.
TEST(ScreenFrames, FrameAndPromptRow) {
  KitSession k;
  k.Run([](Screen& s) {
    Fill(s, 'x');
    s.SetAttribute(Attr::kReverse);
    s.DrawFrame();
    s.PrintAt("inside", 5, 10);
    s.ClearInside(4, 6);
  });
  auto& s = k.s();
  EXPECT_EQ(s.Row(1), kBar);
  for (int row = 2; row <= 23; ++row) EXPECT_EQ(s.Row(row), kSide) << "row " << row;
  EXPECT_EQ(s.Row(24), kBar);
  EXPECT_EQ(s.Row(25), std::string(80, ' '));
  EXPECT_EQ(Attrs(s, 1, 1, 80), std::string(80, 'n'));
  EXPECT_EQ(s.cursor_row(), 25);
}

// With these option values no frame is drawn, and each of the four routines must blank the whole
// screen instead, row 25 included.
TEST(ScreenFrames, WithoutFramesTheFrameRoutinesClearTheScreen) {
  for (const std::string frame : {"0", "32", "999", ""}) {
    SCOPED_TRACE("frame '" + frame + "'");
    KitSession k(frame);
    std::vector<std::string> after;
    k.Run([&after](Screen& s) {
      // Takes a copy while the program is still running, because the next Fill overwrites the
      // result of the routine before it.
      auto screen_text = [&s] {
        std::string all;
        for (int row = 1; row <= 25; ++row) all += s.pc().video.Row(row);
        return all;
      };
      Fill(s, 'x');
      s.DrawFrame();
      after.push_back(screen_text());
      // Filling again before each routine makes it prove its own clearing, not that of the one
      // before.
      Fill(s, 'x');
      s.ClearInside(5, 10);
      after.push_back(screen_text());
      Fill(s, 'x');
      s.ExpandBox(5, 19, 16, 40);
      after.push_back(screen_text());
      Fill(s, 'x');
      s.WipeToBand();
      after.push_back(screen_text());
    });
    for (const std::string& text : after) EXPECT_EQ(text, std::string(2000, ' '));
  }
}

// The rows of an 80-column screen that hold a box with frame character '\xB0'.
std::vector<std::string> BoxRows(int top, int bottom, int left, int width) {
  std::vector<std::string> rows(25, std::string(80, ' '));
  for (int row = top; row <= bottom; ++row) {
    const bool edge = row == top || row == bottom;
    const std::string line = edge ? std::string(width, '\xB0') : "\xB0\xB0" + std::string(width - 4, ' ') + "\xB0\xB0";
    // Rows and columns count from 1, so both indexes are one less. Replacing exactly width cells
    // keeps the row at 80.
    rows[row - 1].replace(left - 1, width, line);
  }
  return rows;
}

// Only the final picture is checked, for shapes whose width and height are reached at different
// moments of the growth.
TEST(ScreenFrames, ExpandBoxEndsAsTheFramedBox) {
  struct Box {
    int top, bottom, left, centre;
  };
  for (const Box b : {Box{5, 19, 16, 40}, Box{9, 15, 1, 41}, Box{10, 13, 30, 40},
                      // grows past its top row before reaching full width
                      Box{5, 19, 25, 40},
                      // at full width a row before its top row: still reaches its rows
                      Box{5, 19, 32, 40},
                      // narrower than it is high: still grows to its width, and ends
                      Box{2, 23, 38, 40}}) {
    SCOPED_TRACE(::testing::Message() << "ExpandBox(" << b.top << ", " << b.bottom << ", " << b.left << ", " << b.centre
                                      << ")");
    KitSession k;
    k.Run([b](Screen& s) { s.ExpandBox(b.top, b.bottom, b.left, b.centre); });
    // The box is symmetric about its centre, so left 16 and centre 40 give a width of 48, columns
    // 16 to 63. Left 38 gives a width of 4: the two sides touch and no blanks are left between
    // them.
    const auto want = BoxRows(b.top, b.bottom, b.left, 2 * (b.centre - b.left));
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(k.s().Row(row), want[row - 1]) << "row " << row;
  }
}

// The band is rows 10 to 16, with full bars at both ends and framed sides between. Rows 1 to 9 and
// 17 to 24 end up blank.
TEST(ScreenFrames, WipeToBandLeavesAFramedBand) {
  KitSession k;
  k.Run([](Screen& s) {
    Fill(s, 'x');
    s.WipeToBand();
  });
  auto& s = k.s();
  for (int row = 1; row <= 24; ++row) {
    const std::string want = row == 10 || row == 16 ? kBar : row > 10 && row < 16 ? kSide : std::string(80, ' ');
    EXPECT_EQ(s.Row(row), want) << "row " << row;
  }
  // The wipe stops above the prompt row, which keeps its old text.
  EXPECT_EQ(s.Row(25), std::string(80, 'x'));
}

}  // namespace
}  // namespace ox5
