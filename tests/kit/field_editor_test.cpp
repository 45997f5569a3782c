// The line editor's key rules, key by key, for each program's rule set.
#include "kit/field_editor.h"

#include <gtest/gtest.h>

#include "tests/kit/key_script.h"

namespace ox5 {
namespace {

using testing::KeyScript;
constexpr auto R = EditorRules::kRead;
constexpr auto C = EditorRules::kCat;
constexpr auto S = EditorRules::kSort;

struct Case {
  EditorRules rules;
  int code;
  std::string_view default_text;
  std::string_view keys;
  bool ended;
  std::string_view text;
  int ending_key;
  bool special;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << "rules " << static_cast<int>(c.rules) << " code " << c.code << " default \"" << c.default_text
            << "\" keys \"" << c.keys << "\"";
}

class FieldEditorTest : public ::testing::TestWithParam<Case> {};

TEST_P(FieldEditorTest, KeysGiveTextAndEndingKey) {
  const Case& c = GetParam();
  FieldEditor field(RulesOf(c.rules), c.code, c.default_text);
  for (const Key& k : KeyScript(c.keys)) {
    ASSERT_FALSE(field.ended()) << "ended before all keys were used";
    field.Apply(k);
  }
  EXPECT_EQ(field.ended(), c.ended);
  const EditResult r = field.result();
  EXPECT_EQ(r.text, c.text);
  if (c.ended) {
    EXPECT_EQ(r.ending_key, c.ending_key);
    EXPECT_EQ(r.special, c.special);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Common, FieldEditorTest,
    ::testing::Values(
        // One-key fields: a character ends at once, in upper case; Enter gives the default.
        Case{R, 201, "", "c", true, "C", 0, false}, Case{R, 201, "Y", "\r", true, "Y", 0, false},
        Case{R, 201, "", "\r", true, "", 0, false}, Case{R, 201, "B:", "\r", true, "B", 0, false},
        Case{R, 201, "", "<Ins>a", false, "A", 0, false}, Case{R, 201, "", "<Ins>a\r", true, "A", 82, false},
        // Zero width: a printable key ends it with nothing; cursor keys do not.
        Case{R, 0, "", "x", true, "", 0, false}, Case{R, 0, "", "<Left><Right><Home><End><Del>\b", false, "", 0, false},
        Case{R, 0, "", "<CtrlLeft>", true, "", 115, true}, Case{R, 0, "", "\x1b", true, "", 27, true},
        // Typing at the start replaces the default; elsewhere it overwrites or extends.
        Case{R, 210, "B:", "C\r", true, "C", 0, false},
        Case{R, 205, "ABCD", "<Right><Right>x\r", true, "ABXD", 77, false},
        Case{R, 205, "AB", "<End>c\r", true, "ABC", 79, false}, Case{R, 210, "AB  ", "<End>\r", true, "AB", 79, false},
        Case{R, 10, "", "a b \r", true, "a b ", 0, false},
        // The modes.
        Case{R, 104, "", "12.5\r", true, "12.5", 0, false}, Case{R, 105, "", "1a 2\r", true, "1 2", 0, false},
        Case{R, 205, "", "ab{~\r", true, "AB{~", 0, false}, Case{R, 305, "", "ab\r", true, "", 0, false},
        Case{R, 5, "", "\x01\x7f\xe1x\r", true, "x", 0, false},
        // Insert mode: the rest moves right, the buffer's last character drops off; a full
        // field takes nothing.
        Case{R, 210, "ACD", "<Right><Ins>B\r", true, "ABCD", 82, false},
        Case{R, 205, "ABCD", "<Ins>X\r", true, "XABCD", 82, false},
        Case{R, 203, "ABC", "<Ins>X\r", true, "ABC", 82, false},
        Case{R, 205, "AB", "<Right><Ins><Left>X\r", true, "XAB", 75, false},
        Case{R, 205, "AB", "<Ins><Home>X\r", true, "X", 71, false},
        // Right, Del and Backspace leave insert mode on.
        Case{R, 205, "ABC", "<Ins><Right>X\r", true, "AXBC", 77, false},
        Case{R, 205, "ABC", "<Ins><Del>X\r", true, "XBC", 83, false},
        Case{R, 205, "ABC", "<Right><Ins>\bX\r", true, "XBC", 82, false},
        // Deleting.
        Case{R, 205, "ABCD", "<End>\b\r", true, "ABC", 79, false}, Case{R, 205, "ABCD", "\b\r", true, "ABCD", 0, false},
        Case{R, 205, "ABCD", "<Right><Del>\r", true, "ACD", 83, false},
        Case{R, 205, "", "<Del>\r", true, "", 83, false}, Case{R, 205, "", "<CtrlEnd>\r", true, "", 117, false},
        Case{R, 220, "HELLO WORLD", "<Right><Right><CtrlEnd>\r", true, "HE", 117, false},
        // The cursor stays on the text and on the field.
        Case{R, 205, "AB", "<Right><Right><Right>X\r", true, "AX", 77, false},
        Case{R, 203, "ABC", "<End>X\r", true, "ABX", 79, false},
        Case{R, 203, "ABC", "<End>\b\r", true, "AC", 79, false}, Case{R, 203, "", "XYZW\r", true, "XYW", 0, false},
        // Word moves, and ending on them at the ends of the text.
        Case{R, 220, "ONE TWO", "<CtrlRight>X\r", true, "ONE XWO", 116, false},
        Case{R, 220, "ONE TWO", "<End><CtrlLeft>X\r", true, "ONE XWO", 115, false},
        // Back at the start, typing replaces the whole text.
        Case{R, 220, "ONE TWO", "<End><CtrlLeft><CtrlLeft>X\r", true, "X", 115, false},
        Case{R, 220, "A.B C", "<CtrlRight>X\r", true, "A.B X", 116, false},
        Case{R, 220, "ONE", "<End><CtrlRight>", true, "ONE", 116, true},
        Case{R, 220, "ONE", "<CtrlLeft>", true, "ONE", 115, true},
        // Ending keys: the text as it stood, the key, the special flag.
        Case{R, 210, "AB", "C\x1b", true, "C", 27, true}, Case{R, 210, "AB", "\t", true, "AB", 9, true},
        Case{R, 210, "AB", "<Up>", true, "AB", 72, true}, Case{R, 210, "AB", "<PgUp>", true, "AB", 73, true},
        Case{R, 210, "AB", "<ShiftTab>", true, "AB", 15, true}, Case{R, 210, "AB", "<F1>", true, "AB", 59, true}));

INSTANTIATE_TEST_SUITE_P(
    DescriptionEditor, FieldEditorTest,
    ::testing::Values(
        Case{C, 210, "OLD", "N\r", true, "N", 0, false}, Case{C, 210, "AB", "<Left>\r", true, "AB", 0, false},
        Case{C, 102, "", "4a9\r", true, "49", 0, false}, Case{C, 105, "", "1 .2\r", true, "12", 0, false},
        Case{C, 205, "", "ab{|}~`\r", true, "AB`", 0, false}, Case{C, 210, "OLD", "+", true, "+", 0, false},
        Case{C, 210, "OLD", "-", true, "-", 0, false}, Case{C, 210, "", "a+\r", true, "A+", 0, false},
        Case{C, 210, "AB", "<PgUp>", true, "AB", 25, true},
        // The cursor may stand after the text and after a full field, where typing does nothing.
        Case{C, 205, "AB", "<Right><Right>X\r", true, "ABX", 0, false},
        Case{C, 203, "ABC", "<End>X\r", true, "ABC", 0, false}, Case{C, 203, "", "XYZW\r", true, "XYZ", 0, false},
        Case{C, 203, "AB", "<End><Del>\r", true, "AB", 0, false},
        Case{C, 203, "ABC", "<End>\b\r", true, "AB", 0, false},
        Case{C, 203, "ABC", "<CtrlRight><CtrlRight>", true, "ABC", 116, true},
        // Every extended key but Ins switches insert mode off, Left too.
        Case{C, 205, "AB", "<Right><Ins><Left>X\r", true, "X", 0, false},
        Case{C, 201, "", "<Ins>x", false, "X", 0, false}, Case{C, 201, "", "x", true, "X", 0, false},
        // A zero-width field ignores printable keys.
        Case{C, 0, "", "x", false, "", 0, false}, Case{C, 0, "", "x\r", true, "", 0, false},
        // Text fields take the code page's characters from 80h up; mode 2 takes its accented
        // letters in the code page's upper case (é as É, à without a capital as à), and no
        // other character from 80h up (a box line); OX5-SORT's fields none.
        Case{C, 10, "", "Caf\x82\r", true, "Caf\x82", 0, false}, Case{C, 210, "", "A\x82\r", true, "A\x90", 0, false},
        Case{R, 212, "", "r\x82sum\x82*\r", true, "R\x90SUM\x90*", 0, false},
        Case{R, 210, "", "\x85\xB3\xA4\r", true, "\x85\xA5", 0, false},
        Case{S, 210, "", "A\x82\r", true, "A", 0, false}, Case{R, 10, "", "A\x82\r", true, "A", 0, false}));

TEST(FieldEditor, ACharacterTheCodePageLacksIsRefusedInEveryRuleSet) {
  for (EditorRules rules : {R, C, S}) {
    FieldEditor field(RulesOf(rules), 10, "AB");
    EXPECT_EQ(field.Apply(key::Extended(key::kRefusedChar)), FieldEditor::Step::kRefused);
    EXPECT_FALSE(field.ended());
    EXPECT_EQ(field.buffer(), "AB        ");
  }
}

INSTANTIATE_TEST_SUITE_P(
    SortProgram, FieldEditorTest,
    ::testing::Values(Case{S, 105, "", "12+", true, "+12", 0, false}, Case{S, 105, "", "12-", true, "-12", 0, false},
                      Case{S, 105, "", "-5.a\r", true, "5", 0, false}, Case{S, 205, "", "ab{~\r", true, "AB", 0, false},
                      // One- and two-character fields end when full, in insert mode too.
                      Case{S, 102, "", "42", true, "42", 0, false}, Case{S, 2, "", "<Ins>ab", true, "ab", 82, false},
                      Case{S, 3, "", "ab", false, "ab", 0, false}, Case{S, 102, "7", "<End>", false, "7", 0, false},
                      // Words break at punctuation.
                      Case{S, 220, "A.B C", "<CtrlRight>X\r", true, "A.X C", 116, false},
                      Case{S, 220, "AB CD", "<CtrlRight>X\r", true, "AB CDX", 116, false},
                      Case{S, 220, "AB(CD", "<End><CtrlLeft>X\r", true, "AB(XD", 115, false},
                      Case{S, 210, "AB", "<PgUp>", true, "AB", 73, true}));

}  // namespace
}  // namespace ox5
