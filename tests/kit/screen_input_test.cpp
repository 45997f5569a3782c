// The line editor and the waits on the screen: the field in reverse video, the cursor, the
// function keys, the lock indicator, the tones and the press-to-continue prompt.
#include <gtest/gtest.h>

#include "kit/error_trap.h"
#include "tests/kit/kit_session.h"

namespace ox5 {
namespace {

using testing::KitSession;
constexpr std::uint8_t kNormal = 0x07, kHigh = 0x0F, kReverse = 0x70;

TEST(LineEditor, ShowsTheFieldInReverseAndTheCursorOnIt) {
  KitSession k;
  // Declared outside the body because EditLine returns, and fills it, only when a later Type sends
  // the Enter.
  EditResult r;
  k.Run([&r](Screen& s) {
    s.Locate(5, 10);
    r = s.EditLine(205, "B:");
  });
  auto& s = k.s();
  EXPECT_EQ(s.Text(5, 10, 6), "B:    ");
  // The field made by 205 is five columns wide, 10 to 14, so column 15 must already be normal.
  for (int col = 10; col < 15; ++col) EXPECT_EQ(s.Attr(5, col), kReverse) << col;
  EXPECT_EQ(s.Attr(5, 15), kNormal);
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.cursor_col(), 10);

  // The cursor goes just after the text, not to the field's end: B: fills columns 10 and 11, so it
  // lands on 12.
  k.Type("<End>");
  EXPECT_EQ(s.cursor_col(), 12);
  k.Type("<Ins>");
  EXPECT_EQ(s.pc().video.cursor_shape(), CursorShape::kTall);
  k.Type("x");
  // The typed x is stored as a capital, on the screen and in the result.
  EXPECT_EQ(s.Text(5, 10, 5), "B:X  ");
  EXPECT_EQ(s.cursor_col(), 13);
  k.Type("<Home>");  // insert mode off again
  EXPECT_EQ(s.pc().video.cursor_shape(), CursorShape::kThin);

  k.Type("\r");
  ASSERT_TRUE(s.finished());
  EXPECT_EQ(r.text, "B:X");
  EXPECT_EQ(s.Text(5, 10, 5), "B:X  ");
  // Enter gives the field back its normal attribute but leaves its text on the screen.
  for (int col = 10; col < 15; ++col) EXPECT_EQ(s.Attr(5, col), kNormal) << col;
  EXPECT_FALSE(s.cursor_visible());
  EXPECT_EQ(s.pc().video.cursor_shape(), CursorShape::kThin);
}

// From column 76 only five cells are left on the row, so ABCDE fills 76 to 80. With frame 176 the
// other five cells of the field go on at row 2 as FGH and two blanks; with 999 they are dropped
// and row 2 stays untouched.
TEST(LineEditor, AFieldAtTheRightEdgeWrapsOrIsCut) {
  for (const std::string frame : {"176", "999"}) {
    SCOPED_TRACE("frame " + frame);
    KitSession k(frame);
    k.Run([](Screen& s) {
      s.Locate(1, 76);
      s.EditLine(10, "ABCDEFGH");
    });
    auto& s = k.s();
    EXPECT_EQ(s.Text(1, 76, 5), "ABCDE");
    EXPECT_EQ(s.Attr(1, 80), kReverse);
    EXPECT_EQ(s.Text(2, 1, 5), frame == "999" ? "     " : "FGH  ");
    EXPECT_EQ(s.Attr(2, 1), frame == "999" ? kNormal : kReverse);
    EXPECT_EQ(s.cursor_row(), 1);
    EXPECT_EQ(s.cursor_col(), 76);
  }
}

TEST(LineEditor, FunctionKeysTypeTheirTexts) {
  KitSession k;
  std::vector<EditResult> results;
  k.Run([&results](Screen& s) {
    s.SetFunctionKey(1, "A:\\\r");
    // The Enter inside this text ends one field and leaves CD queued for the next. So F1 ends
    // field 0 by its own Enter, F2 gives AB to field 1 and CD to field 2, the typed Enter ends
    // field 2, and the second F2 ends field 3 with AB.
    s.SetFunctionKey(2, "AB\rCD");
    s.Locate(13, 8);
    results.push_back(s.EditLine(267));
    results.push_back(s.EditLine(210));
    results.push_back(s.EditLine(210));  // gets what F2 typed after its Enter
    results.push_back(s.EditLine(210));
  });
  k.Type("<F1><F2>\r<F2>");  // F2 ends the last field: F3.. have no text
  k.Type("<PgDn>");
  ASSERT_TRUE(k.s().finished());
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].text, "A:\\");
  EXPECT_EQ(results[0].ending_key, 0);
  EXPECT_EQ(results[1].text, "AB");
  EXPECT_EQ(results[2].text, "CD");
  EXPECT_EQ(results[3].text, "AB");
  EXPECT_FALSE(results[3].special);
}

// No text is set for F2 here, so the key itself is the answer: its code is in ending_key and
// special is true, unlike the fields ended by Enter above.
TEST(LineEditor, AFunctionKeyWithoutTextEndsTheInput) {
  KitSession k;
  EditResult r;
  k.Run([&r](Screen& s) { r = s.AskKey("Y"); });
  k.Type("<F2>");
  ASSERT_TRUE(k.s().finished());
  EXPECT_EQ(r.ending_key, key::kF1 + 1);
  EXPECT_TRUE(r.special);
}

TEST(LineEditor, LockIndicatorFollowsTheLocksAndClicks) {
  KitSession k("176", "80", EditorRules::kRead);
  k.Run([](Screen& s) {
    s.Locate(5, 10);
    s.EditLine(210);
  });
  auto& s = k.s();
  ASSERT_EQ(s.tones().size(), 1u);  // the prompt tone
  EXPECT_EQ(s.tones()[0], (ToneRecord{80, 3}));
  EXPECT_EQ(s.Text(25, 73, 7), "       ");  // nothing is on, nothing is shown

  s.SetLockBits(key::kCapsLockBit);  // a lock key alone, with no other key pressed
  // No key is queued, so the wait itself has to notice the changed lock bits and redraw the
  // indicator.
  s.RunToInput();
  EXPECT_EQ(s.Text(25, 73, 7), "CAP\xDB\xDB\xDB\xDB");
  EXPECT_EQ(s.Attr(25, 73), kNormal);
  // The click is 400 plus the lock bits that count: 464 for caps lock alone and 496 with num lock
  // added. Had the stray 0x10 below been counted, the second would be 512.
  EXPECT_EQ(s.tones().back(), (ToneRecord{400 + 64, 3}));
  EXPECT_EQ(s.cursor_row(), 5);  // the cursor stays on the field
  EXPECT_EQ(s.cursor_col(), 10);

  s.SetLockBits(key::kCapsLockBit | key::kNumLockBit | 0x10);  // other bits do not count
  k.Type("<Left>");
  EXPECT_EQ(s.Text(25, 73, 7), "CAP\xDBNUM");
  EXPECT_EQ(s.tones().back(), (ToneRecord{400 + 96, 3}));
  const std::size_t tones = s.tones().size();
  k.Type("<Left>");
  EXPECT_EQ(s.tones().size(), tones);  // no change, no click

  // Once it has been shown the indicator does not go back to blanks: with both locks off all seven
  // cells hold the block character.
  s.SetLockBits(0);
  k.Type("<Left>");
  EXPECT_EQ(s.Text(25, 73, 7), std::string(7, '\xDB'));
}

TEST(LineEditor, LockIndicatorTexts) {
  EXPECT_EQ(LockIndicatorText(0), std::string(7, '\xDB'));
  EXPECT_EQ(LockIndicatorText(key::kNumLockBit), "\xDB\xDB\xDB\xDBNUM");
  EXPECT_EQ(LockIndicatorText(key::kCapsLockBit), "CAP\xDB\xDB\xDB\xDB");
  EXPECT_EQ(LockIndicatorText(key::kCapsLockBit | key::kNumLockBit), "CAP\xDBNUM");
}

// With kCat the same indicator is drawn in reverse video, and with an empty tone option the lock
// change makes no click.
TEST(LineEditor, DescriptionEditorIndicatorInReverseAndShownAgainAfterReset) {
  KitSession k("176", "", EditorRules::kCat);
  k.Run([](Screen& s) {
    s.EditLine(210);
    s.ClearScreen();
    // The lock bits stay the same between the two fields, so no change would prompt a redraw after
    // ClearScreen; the reset makes the next EditLine draw the indicator again.
    s.ResetLockIndicator();
    s.EditLine(210);
  });
  auto& s = k.s();
  s.SetLockBits(key::kNumLockBit);
  k.Type("<Left>");
  EXPECT_EQ(s.Text(25, 73, 7), "\xDB\xDB\xDB\xDBNUM");
  EXPECT_EQ(s.Attr(25, 73), kReverse);
  EXPECT_TRUE(s.tones().empty());  // no tone set, no click
  k.Type("\r");
  EXPECT_EQ(s.Text(25, 73, 7), "\xDB\xDB\xDB\xDBNUM");
}

// The plus sign ends the input at once, without Enter, and is the whole result. The field is not
// redrawn: OLD stays visible and still in reverse, where an Enter under kRead puts the cells back
// to normal.
TEST(LineEditor, DescriptionEditorSignAnswerLeavesTheFieldAsShown) {
  KitSession k("176", "", EditorRules::kCat);
  EditResult r;
  k.Run([&r](Screen& s) {
    s.Locate(3, 3);
    r = s.EditLine(210, "OLD");
  });
  k.Type("+");
  ASSERT_TRUE(k.s().finished());
  EXPECT_EQ(r.text, "+");
  EXPECT_EQ(k.s().Text(3, 3, 3), "OLD");
  EXPECT_EQ(k.s().Attr(3, 3), kReverse);
}

// With kSort the first key waiting when the field opens is thrown away, so of the queued abc and
// Enter only bc arrives and gives BC. Ctrl-C then leaves the second EditLine as an EndProgram
// exception, not as a result.
TEST(LineEditor, SortProgramDropsAKeyTypedAheadAndEndsOnCtrlC) {
  KitSession k("176", "", EditorRules::kSort);
  EditResult r;
  bool ended = false;
  k.Run(
      [&](Screen& s) {
        r = s.EditLine(205);
        try {
          s.EditLine(205);
        } catch (const EndProgram&) {
          ended = true;
        }
      },
      "abc\r");
  // The first field is complete, but the program must now be waiting in the second one for the
  // Ctrl-C test.
  ASSERT_FALSE(k.s().finished());
  EXPECT_EQ(r.text, "BC");
  k.Type("x\x03");
  EXPECT_TRUE(k.s().finished());
  EXPECT_TRUE(ended);
}

// With kRead the wait clears row 25 first, so the old prompt is gone. An ordinary key returns to
// the caller, while Esc throws ReturnToMenu; the counter and the flag tell the two ways out apart.
TEST(Waits, PressToContinue) {
  KitSession k;
  int returns = 0;
  bool to_menu = false;
  k.Run([&](Screen& s) {
    s.PrintAt("old prompt", 25, 1);
    s.PressToContinue();
    ++returns;
    try {
      s.PressToContinue();
    } catch (const ReturnToMenu&) {
      to_menu = true;
    }
  });
  auto& s = k.s();
  EXPECT_EQ(s.Row(25), std::string(28, ' ') + "press \x11\xC4\xC4\xD9to continue" + std::string(31, ' '));
  EXPECT_EQ(s.Attr(25, 33), kNormal);
  // The highlight starts on the blank at column 34 and runs over the four key symbols at 35 to 38.
  for (int col = 34; col <= 38; ++col) EXPECT_EQ(s.Attr(25, col), kHigh) << col;
  EXPECT_EQ(s.Attr(25, 39), kNormal);
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(s.cursor_col(), 37);
  EXPECT_TRUE(s.cursor_visible());
  k.Type("<Left>");  // an editing key does not end the wait
  EXPECT_EQ(returns, 0);
  k.Type("q");
  EXPECT_EQ(returns, 1);
  k.Type("\x1b");
  EXPECT_TRUE(to_menu);
  EXPECT_EQ(s.Row(25), std::string(80, ' '));
}

// With kCat and kSort the prompt is printed over whatever the row holds, and a fixed run from
// column 29 is blanked afterwards: 30 cells up to column 58, or 25 up to column 53. Esc throws
// only with kSort.
TEST(Waits, PressToContinueOfTheOtherPrograms) {
  struct Want {
    EditorRules rules;
    std::string prompt;
    int blanked;  // columns blanked from 29 after the wait
    bool esc_leaves;
  };
  for (const Want& w : {Want{EditorRules::kCat, "press \x11\xC4\xC4\xD9to continue", 30, false},
                        Want{EditorRules::kSort, "press \x11\xC4\xC4\xD9 to continue", 25, true}}) {
    SCOPED_TRACE(static_cast<int>(w.rules));
    KitSession k("176", "", w.rules);
    bool left = false;
    k.Run([&](Screen& s) {
      s.PrintAt(std::string(80, 'x'), 25, 1);
      try {
        s.PressToContinue();
      } catch (const ReturnToMenu&) {
        left = true;
      }
    });
    auto& s = k.s();
    EXPECT_EQ(s.Text(25, 1, 28), std::string(28, 'x'));  // the row is not cleared first
    EXPECT_EQ(s.Text(25, 29, static_cast<int>(w.prompt.size())), w.prompt);
    k.Type("\x1b");
    ASSERT_TRUE(s.finished());
    EXPECT_EQ(left, w.esc_leaves);
    EXPECT_EQ(s.Text(25, 29, w.blanked), std::string(w.blanked, ' '));
    // The first cell after the blanked run still holds its x, so the run is exactly as long as
    // given.
    EXPECT_EQ(s.Text(25, 29 + w.blanked, 1), "x");
  }
}

// The message is highlighted on a cleared screen, and even a plain Enter leaves by the
// ReturnToMenu exception, so code after this call does not run.
TEST(Waits, ShowMessageAndReturn) {
  KitSession k;
  bool to_menu = false;
  k.Run([&](Screen& s) {
    try {
      s.ShowMessageAndReturn("No DISKs in catalog");
    } catch (const ReturnToMenu&) {
      to_menu = true;
    }
  });
  EXPECT_EQ(k.s().Text(12, 30, 19), "No DISKs in catalog");
  EXPECT_EQ(k.s().Attr(12, 30), kHigh);
  EXPECT_EQ(k.s().Text(1, 1, 1), " ");  // the frame is gone: the screen was cleared
  k.Type("\r");
  EXPECT_TRUE(to_menu);
}

// The session sets a duration of 3. With kRead the error tone doubles both values, so 80 for 3
// becomes 160 for 6; with kSort it is 400 for 15. An empty or negative frequency silences both
// tones.
TEST(Waits, Tones) {
  struct Want {
    std::string tone;
    EditorRules rules;
    std::vector<ToneRecord> tones;  // error tone, then prompt tone
  };
  for (const Want& w :
       {Want{"80", EditorRules::kRead, {{160, 6}, {80, 3}}}, Want{"80", EditorRules::kSort, {{400, 15}, {80, 3}}},
        Want{"", EditorRules::kRead, {}}, Want{"-5", EditorRules::kRead, {}}}) {
    SCOPED_TRACE("tone " + w.tone);
    KitSession k("176", w.tone, w.rules);
    k.Run([](Screen& s) {
      s.ErrorTone();
      s.PromptTone();
    });
    EXPECT_EQ(k.s().tones(), w.tones);
  }
}

// ErrorAtLine gives the numbered form even for 70, while ErrorLine puts words in its place where
// it has them and falls back to the numbered form for 53, 61 and -1. Numbers keep a blank or minus
// in front and a blank behind, hence the double spaces.
TEST(ErrorLine, Texts) {
  EXPECT_EQ(ErrorAtLine(70, 12), "Error  70  at line 12 ");
  EXPECT_EQ(ErrorLine(53, 12), "Error  53  at line 12 ");
  EXPECT_EQ(ErrorLine(61, 0), "Error  61  at line 0 ");
  EXPECT_EQ(ErrorLine(-1, 7), "Error -1  at line 7 ");
  EXPECT_EQ(ErrorLine(70, 12), "Disk Write-Protected");
}

}  // namespace
}  // namespace ox5
