#include "kit/editor_rules.h"

namespace ox5 {

namespace {

constexpr std::string_view kEnterSymbol5 = " \x11\xC4\xC4\xD9";
constexpr std::string_view kEnterSymbol6 = " \x11\xC4\xC4\xD9 ";

// OX5-READ, and every program that keeps the common rules.
constexpr EditorRuleSet kReadRules{
    .number_chars = " .0123456789",
    .upper_mode_last = '~',
    .cursor_may_pass_field = false,
    .right_may_pass_text = false,
    .arrows_keep_insert = true,
    .enter_reports_last_key = true,
    .pgup_code = 73,
    .sign_ends_upper_field = false,
    .sign_ends_number_field = false,
    .word_separators = " ",
    .ends_when_full_width = 1,
    .full_ends_in_insert_mode = false,
    .discard_waiting_key = false,
    .ctrl_c_ends_program = false,
    .indicator_reverse = false,
    .text_takes_cp437 = false,
    .upper_takes_accented = true,
    .enter_symbol = kEnterSymbol5,
    .prompt_clears_row_first = true,
    .prompt_blank_col = 1,
    .prompt_blank_len = 80,
    .prompt_esc_leaves = true,
    .error_tone_factor = 2,
};

// OX5-CAT: digits only in mode 1, no "{|}~" in mode 2, "+" and "-" as one-key answers, PgUp
// reported as Alt-P (25), the cursor may stand after a full field; categories and
// descriptions take the code page's letters and signs from 80h up.
constexpr EditorRuleSet kCatRules{
    .number_chars = "0123456789",
    .upper_mode_last = '`',
    .cursor_may_pass_field = true,
    .right_may_pass_text = true,
    .arrows_keep_insert = false,
    .enter_reports_last_key = false,
    .pgup_code = 25,
    .sign_ends_upper_field = true,
    .sign_ends_number_field = false,
    .word_separators = " ",
    .ends_when_full_width = 1,
    .full_ends_in_insert_mode = false,
    .discard_waiting_key = false,
    .ctrl_c_ends_program = false,
    .indicator_reverse = true,
    .text_takes_cp437 = true,
    .upper_takes_accented = true,
    .enter_symbol = kEnterSymbol5,
    .prompt_clears_row_first = false,
    .prompt_blank_col = 29,
    .prompt_blank_len = 30,
    .prompt_esc_leaves = false,
    .error_tone_factor = 2,
};

// OX5-SORT: digits only in mode 1 with "+" and "-" ending it, no "{|}~" in mode 2, words
// broken at punctuation, one- and two-character fields end when full, Ctrl-C ends the program.
constexpr EditorRuleSet kSortRules{
    .number_chars = "0123456789",
    .upper_mode_last = '`',
    .cursor_may_pass_field = false,
    .right_may_pass_text = false,
    .arrows_keep_insert = true,
    .enter_reports_last_key = true,
    .pgup_code = 73,
    .sign_ends_upper_field = false,
    .sign_ends_number_field = true,
    .word_separators = "#$%&*()-_+/,.<>[];:'\"",
    .ends_when_full_width = 2,
    .full_ends_in_insert_mode = true,
    .discard_waiting_key = true,
    .ctrl_c_ends_program = true,
    .indicator_reverse = false,
    .text_takes_cp437 = false,
    .upper_takes_accented = false,
    .enter_symbol = kEnterSymbol6,
    .prompt_clears_row_first = false,
    .prompt_blank_col = 29,
    .prompt_blank_len = 25,
    .prompt_esc_leaves = true,
    .error_tone_factor = 5,
};

}  // namespace

const EditorRuleSet& RulesOf(EditorRules rules) {
  switch (rules) {
    case EditorRules::kCat: return kCatRules;
    case EditorRules::kSort: return kSortRules;
    case EditorRules::kRead: break;
  }
  return kReadRules;
}

}  // namespace ox5
