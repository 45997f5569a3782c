/*
 * Runs one input field as a state machine fed one key at a time. Apply passes extended keys to
 * Edit and ordinary characters to Type, and the returned Step tells the caller whether the text
 * needs drawing again. Whatever finishes the field goes through End; later keys then change
 * nothing, and result gives the answer. The buffer stays exactly width_ characters long, with
 * blanks after the text, and p_ is never more than n_ + 1.
 */
#include "kit/field_editor.h"

#include <algorithm>

#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"

namespace ox5 {

FieldEditor::FieldEditor(const EditorRuleSet& rules, int input_code, std::string_view default_text) : rules_(rules) {
  const int code = std::max(input_code, 0);
  mode_ = code / 100;
  width_ = code % 100;
  buffer_ = std::string(default_text.substr(0, static_cast<std::size_t>(width_)));
  buffer_.resize(static_cast<std::size_t>(width_), ' ');
  // Trailing blanks of the default are not part of the text.
  n_ = static_cast<int>(std::min(default_text.size(), buffer_.size()));
  while (n_ > 0 && buffer_[n_ - 1] == ' ') --n_;
}

EditResult FieldEditor::result() const {
  if (!answer_.empty()) return {answer_, ending_key_, special_};
  // A sign that closed a number field goes in front: "12" closed by "+" gives "+12".
  return {prefix_ + buffer_.substr(0, static_cast<std::size_t>(n_)), ending_key_, special_};
}

FieldEditor::Step FieldEditor::End(int key, bool special) {
  ended_ = true;
  insert_ = false;
  ending_key_ = key;
  special_ = special;
  return Step::kEnded;
}

bool FieldEditor::Accepts(std::uint8_t c) const {
  switch (mode_) {
    case 0: return (c >= ' ' && c <= '~') || (rules_.text_takes_cp437 && c >= 0x80);
    case 1: return rules_.number_chars.find(static_cast<char>(c)) != std::string_view::npos;
    case 2:
      return (c >= ' ' && c <= rules_.upper_mode_last) || (rules_.upper_takes_accented && IsCp437AccentedLetter(c));
    default: return false;
  }
}

bool FieldEditor::Separator(int position) const {
  return rules_.word_separators.find(buffer_[position - 1]) != std::string_view::npos;
}

void FieldEditor::ClampPosition() {
  if (!rules_.cursor_may_pass_field) p_ = std::min(p_, width_);
  // Applied last, so a zero-width field keeps p_ at 1, one past its end, which Type tests for.
  p_ = std::max(p_, 1);
}

FieldEditor::Step FieldEditor::Apply(Key key) {
  if (ended_) return Step::kEnded;
  // This code is an extended key too; left to Edit, it would end the field.
  if (key == key::Extended(key::kRefusedChar)) return Step::kRefused;
  if (key.extended()) return Edit(key.scan);
  // What "normal" ending key Enter and a completed field report.
  const int quiet_key = rules_.enter_reports_last_key ? last_key_ : 0;
  switch (key.ascii) {
    case key::kEnter: return End(quiet_key, false);
    case key::kEsc: return End(key::kEsc, true);
    case key::kTab: return End(key::kTab, true);
    case key::kBackspace:
      if (p_ < 2) return Step::kNone;
      buffer_.erase(static_cast<std::size_t>(p_ - 2), 1);
      buffer_.push_back(' ');
      if (p_ - 1 <= n_) --n_;
      --p_;
      return Step::kChanged;
    default: return Type(key.ascii);
  }
}

FieldEditor::Step FieldEditor::Type(std::uint8_t c) {
  const int quiet_key = rules_.enter_reports_last_key ? last_key_ : 0;
  // Folded before the tests, so a mode 2 limit of '`' still takes a to z as capitals.
  if (mode_ == 2) c = Cp437Upper(c);
  if (rules_.sign_ends_upper_field && mode_ == 2 && p_ == 1 && (c == '+' || c == '-')) {
    answer_ = std::string(1, static_cast<char>(c));
    redraw_at_end_ = false;
    return End(0, false);
  }
  // Tested ahead of Accepts, because the number sets hold no signs; a "-" in column 1 falls
  // through and is ignored there.
  if (rules_.sign_ends_number_field && mode_ == 1 && (c == '+' || (c == '-' && p_ > 1))) {
    prefix_ = std::string(1, static_cast<char>(c));
    return End(quiet_key, false);
  }
  if (!Accepts(c)) return Step::kNone;
  if (p_ > width_) {
    // A zero-width field takes any character as its answer; a cursor after the field types nothing.
    const bool zero_width_ends = width_ == 0 && !insert_ && !rules_.cursor_may_pass_field;
    return zero_width_ends ? End(quiet_key, false) : Step::kNone;
  }
  const auto at = static_cast<std::size_t>(p_ - 1);
  if (insert_) {
    // A full field refuses insertion, so the character that pop_back drops below is always a
    // padding blank.
    if (n_ >= width_) return Step::kNone;
    buffer_.insert(at, 1, static_cast<char>(c));
    buffer_.pop_back();
    ++n_;
    ++p_;
  } else {
    if (p_ == 1) {  // typing at the start replaces the old text
      buffer_.assign(buffer_.size(), ' ');
      n_ = 0;
    }
    buffer_[at] = static_cast<char>(c);
    ++p_;
    n_ = std::max(n_, p_ - 1);
  }
  ClampPosition();
  // The text length counts, not the cursor: where two-wide fields end when full, "A" waits and
  // "AB" ends the field.
  const bool full = n_ == width_ && width_ <= rules_.ends_when_full_width;
  if (full && (!insert_ || rules_.full_ends_in_insert_mode)) return End(quiet_key, false);
  return Step::kChanged;
}

FieldEditor::Step FieldEditor::Edit(std::uint8_t scan) {
  if (scan == key::kIns) {
    insert_ = !insert_;
    last_key_ = scan;
    return Step::kMoved;
  }
  const bool keeps_insert =
      rules_.arrows_keep_insert && (scan == key::kLeft || scan == key::kRight || scan == key::kDel);
  if (!keeps_insert) insert_ = false;
  Step step = Step::kMoved;
  switch (scan) {
    case key::kLeft:
      if (p_ > 1) --p_;
      break;
    case key::kRight:
      // With "AB" in a five-wide field, Right stops at column 3 if it may pass the text, otherwise
      // at column 2.
      if (rules_.right_may_pass_text ? (p_ < width_ && p_ <= n_) : (p_ < n_)) ++p_;
      break;
    case key::kDel:
      if (p_ > n_) break;
      buffer_.erase(static_cast<std::size_t>(p_ - 1), 1);
      buffer_.push_back(' ');
      --n_;
      step = Step::kChanged;
      break;
    case key::kHome: p_ = 1; break;
    case key::kEnd:
      p_ = n_ + 1;
      ClampPosition();
      break;
    case key::kCtrlEnd:
      if (p_ <= width_) std::fill(buffer_.begin() + (p_ - 1), buffer_.end(), ' ');
      n_ = std::min(p_ - 1, width_);
      step = Step::kChanged;
      break;
    case key::kCtrlRight:
      if (p_ > n_) return End(scan, true);
      // Moves at least one column, then stops after a separator or past the text: in "AB CD"
      // column 1 leads to column 4.
      do ++p_;
      while (p_ <= n_ && !Separator(p_ - 1));
      ClampPosition();
      break;
    case key::kCtrlLeft:
      if (p_ == 1) return End(scan, true);
      do --p_;
      while (p_ > 1 && !Separator(p_ - 1));
      break;
    case key::kPgUp: return End(rules_.pgup_code, true);
    default: return End(scan, true);
  }
  // Reached only by keys that leave the field open; typing does not reset it, so Enter can report
  // an editing key used before several characters.
  last_key_ = scan;
  return step;
}

}  // namespace ox5
