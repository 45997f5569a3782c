#pragma once
// The editing state of one line-editor field, key by key, without the screen: the field
// buffer of exactly W characters, the text length n (0-W) and the cursor position p.
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/editor_rules.h"
#include "platform/pc/keys.h"

namespace ox5 {

struct EditResult {
  std::string text;      // the first n characters of the field
  int ending_key = 0;    // 27 Esc, 9 Tab, an extended code, 0 for Enter
  bool special = false;  // ended by Esc, Tab or an extended key
};

class FieldEditor {
 public:
  // kRefused: a character the code page lacks was typed (the screen sounds the prompt tone).
  enum class Step { kNone, kMoved, kChanged, kEnded, kRefused };

  // input_code = mode x 100 + width.
  FieldEditor(const EditorRuleSet& rules, int input_code, std::string_view default_text);

  // One key (never a function key with a text; the screen types those).
  Step Apply(Key key);

  const std::string& buffer() const { return buffer_; }
  int width() const { return width_; }
  int length() const { return n_; }
  int position() const { return p_; }
  bool insert() const { return insert_; }
  bool ended() const { return ended_; }
  // False when the field ended without being shown again (a sign answer).
  bool redraw_at_end() const { return redraw_at_end_; }
  EditResult result() const;

 private:
  Step Type(std::uint8_t c);
  Step Edit(std::uint8_t scan);
  Step End(int key, bool special);
  bool Accepts(std::uint8_t c) const;
  bool Separator(int position) const;  // is the character at 1-based position a word break
  void ClampPosition();

  const EditorRuleSet& rules_;
  int mode_ = 0;
  int width_ = 0;
  std::string buffer_;
  int n_ = 0;
  int p_ = 1;
  bool insert_ = false;
  int last_key_ = 0;  // the last editing key used
  bool ended_ = false;
  bool redraw_at_end_ = true;
  std::string prefix_;  // a sign that ended a number field
  std::string answer_;  // a sign that is the whole answer
  int ending_key_ = 0;
  bool special_ = false;
};

}  // namespace ox5
