/*
 * Checks how options kept as text become numbers and screen settings. NumericValue reads a number
 * from text and NumberText writes one. Options::Derive works out the attributes, frame flags and
 * tone from the option lines, so it has to run after lines are changed; a new Options already has
 * the settings of its defaults.
 */
#include <gtest/gtest.h>

#include "catalog/options.h"

namespace ox5 {
namespace {

// Blanks are skipped even between digits, so "  1 5" is 15. Reading stops where the number cannot
// go on: "3-1" gives 3 and "1e" gives 1. Without digits, or out of range as "1E999", the value is
// 0.
TEST(NumericValue, ReadsTextAsTheNumberConversionDoes) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {" 7", 7},     {"15", 15}, {"-3", -3},   {"2.5", 2.5}, {".5", 0.5},    {"  1 5", 15},
      {"12abc", 12}, {"abc", 0}, {"", 0},      {"-", 0},     {".", 0},       {"1E3", 1000},
      {"1e", 1},     {"+4", 4},  {"999", 999}, {"3-1", 3},   {"1.2.3", 1.2}, {"1E999", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
}

// A minus takes the place of the blank, the zero before a decimal point is dropped, and minus zero
// prints as plain zero.
TEST(NumberText, PrintsALeadingBlankForTheSign) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {7, " 7"},
      {0, " 0"},
      {15, " 15"},
      {-3, "-3"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {2.5, " 2.5"},
      {1.0 / 3, " .3333333"},
      {16777216, " 16777216"},
      {-0.0, " 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(Options, StartWithTheDefaults) {
  const Options o;
  // Element 0 is a filler, as option lines count from 1.
  const char* expected[] = {"", "OX5-READ", "OX5-CAT", "OX5-SORT", "OX5-FIND", "OX5-FILE", "-DIRLIST"};
  for (int line = 1; line <= 6; ++line) EXPECT_EQ(o[line], expected[line]) << line;
  EXPECT_EQ(o[opt::kForeground], " 7");
  EXPECT_EQ(o[opt::kBackground], " 0");
  EXPECT_EQ(o[opt::kHighlight], " 15");
  EXPECT_EQ(o[opt::kProgramDrive], "");
  EXPECT_EQ(o[opt::kDataDrive], "");
  EXPECT_EQ(o[opt::kFrameChar], "");
  EXPECT_EQ(o[opt::kFirstCategory], "");
  EXPECT_EQ(o.normal_attr(), 0x07);
  EXPECT_EQ(o.highlight_attr(), 0x0F);
  EXPECT_EQ(o.reverse_attr(), 0x70);
  EXPECT_FALSE(o.frames_on());
  EXPECT_TRUE(o.fast_output());
  EXPECT_EQ(o.tone_hz, 0);
}

// An attribute is (background AND 7) * 16 + foreground, and reverse swaps the two colours: 15 on
// 12 gives 0x4F, reversed (15 AND 7) * 16 + 12 = 0x7C.
TEST(Options, DeriveTheScreenSettings) {
  struct Case {
    const char *fg, *bg, *hi, *frame, *hz, *ticks;
    int normal, highlight, reverse;
    bool frames, fast;
    int tone_hz;
    double tone_ticks;
  };
  // Frame code 176 turns frames on; an empty one, 0 and 32 leave only fast output on. A tone of
  // 440.9 is cut to 440, and negative tones and durations become 0.
  const Case cases[] = {
      {" 7", " 1", " 14", " 176", " 800", " 1.5", 0x17, 0x1E, 0x71, true, true, 800, 1.5},
      {" 15", " 12", " 0", "", "", "", 0x4F, 0x40, 0x7C, false, true, 0, 0},        // background AND 7
      {"red", " 0", " 15", " 0", "-5", "-1", 0x00, 0x0F, 0x00, false, true, 0, 0},  // not a number: 0
      {" 7", " 0", " 15", " 32", " 440.9", " 2", 0x07, 0x0F, 0x70, false, true, 440, 2},
      {" 7", " 0", " 15", " 999", "", "", 0x07, 0x0F, 0x70, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    Options o;
    o[opt::kForeground] = c.fg;
    o[opt::kBackground] = c.bg;
    o[opt::kHighlight] = c.hi;
    o[opt::kFrameChar] = c.frame;
    o[opt::kToneFrequency] = c.hz;
    o[opt::kToneDuration] = c.ticks;
    o.Derive();
    EXPECT_EQ(o.normal_attr(), c.normal) << c.fg << c.bg;
    EXPECT_EQ(o.highlight_attr(), c.highlight) << c.fg << c.bg;
    EXPECT_EQ(o.reverse_attr(), c.reverse) << c.fg << c.bg;
    EXPECT_EQ(o.frames_on(), c.frames) << c.frame;
    EXPECT_EQ(o.fast_output(), c.fast) << c.frame;
    EXPECT_EQ(o.tone_hz, c.tone_hz) << c.hz;
    EXPECT_EQ(o.click_base_hz(), 5 * c.tone_hz) << c.hz;
    EXPECT_DOUBLE_EQ(o.tone_ticks, c.tone_ticks) << c.ticks;
  }
}

}  // namespace
}  // namespace ox5
