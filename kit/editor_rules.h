#pragma once
// Where the line editor and the waits built on it differ between the programs. There is one
// editor; each program picks its rule set by name.
#include <cstdint>
#include <string_view>

namespace ox5 {

enum class EditorRules { kRead, kCat, kSort };

struct EditorRuleSet {
  std::string_view number_chars;  // what mode 1 accepts
  std::uint8_t upper_mode_last;   // the highest code mode 2 accepts, after folding a-z
  // The cursor may stand just after the field (after typing its last character, or End on a
  // full field); typing there is ignored. Otherwise the cursor stays on the field's last column.
  bool cursor_may_pass_field;
  bool right_may_pass_text;          // Right may go to the column after the text
  bool arrows_keep_insert;           // Left, Right and Del leave insert mode as it is
  bool enter_reports_last_key;       // Enter reports the last editing key used (else 0)
  std::uint8_t pgup_code;            // the ending key reported for PgUp
  bool sign_ends_upper_field;        // mode 2: "+" or "-" typed first is the whole answer
  bool sign_ends_number_field;       // mode 1: "+" anywhere, "-" after the first column end the
                                     // field and stand before the text
  std::string_view word_separators;  // where Ctrl-Left and Ctrl-Right stop
  int ends_when_full_width;          // fields up to this width end by themselves when full
  bool full_ends_in_insert_mode;
  bool discard_waiting_key;  // a key typed ahead is dropped when a field opens
  bool ctrl_c_ends_program;
  bool indicator_reverse;     // the lock indicator in reverse video
  bool text_takes_cp437;      // mode 0 also takes the code page's characters from 80h up
  bool upper_takes_accented;  // mode 2 also takes the code page's accented letters (in upper case)
  // The press-to-continue wait and the tones.
  std::string_view enter_symbol;
  bool prompt_clears_row_first;
  int prompt_blank_col, prompt_blank_len;  // what is blanked after the wait
  bool prompt_esc_leaves;                  // Esc at the wait abandons the screen
  int error_tone_factor;                   // the error tone's frequency and duration factor
};

const EditorRuleSet& RulesOf(EditorRules rules);

}  // namespace ox5
