#pragma once
// The screen conventions every program shares: three attributes, "|" highlight toggles,
// frames and boxes, the prompt row 25, tones; and the line editor that every answer the user
// types goes through (input codes: mode x 100 + width).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/options.h"
#include "kit/editor_rules.h"
#include "kit/error_trap.h"
#include "kit/field_editor.h"
#include "platform/pc/pc.h"

namespace ox5 {

enum class Attr { kNormal, kHighlight, kReverse };

// " " 17 196 196 217: the Enter-key symbol shown in prompts.
inline constexpr std::string_view kEnterSymbol = " \x11\xC4\xC4\xD9";

// The 7-character lock indicator shown at row 25, column 73 for the keyboard's lock bits.
std::string_view LockIndicatorText(std::uint8_t lock_bits);

class Screen {
 public:
  Screen(Pc& pc, const Options& options, EditorRules rules = EditorRules::kRead);

  Pc& pc() { return pc_; }
  const Options& options() const { return options_; }

  // Output.
  void SetAttribute(Attr attr);  // for the next print only
  void PrintAt(std::string_view text, int row, int col);
  // Prints text at (row, col) in the attribute byte attr by the configured output path: fast
  // output writes the cells straight on past the right edge and leaves the cursor; ordinary
  // output cuts the text at column 80 and leaves the cursor at the text's start.
  void PrintAt(std::string_view text, int row, int col, std::uint8_t attr);
  void PrintHere(std::string_view text);
  void PrintMarked(std::string_view text, int row, int col);
  void ClearPromptRow();
  // A row that names the host name of what the screen shows: label (CP437) in the highlight
  // attribute from column 1, then host_name (UTF-8, drawn by the terminal in its own
  // characters) in the normal attribute, both cut to end by column 79, and blanks after them.
  // An empty host_name blanks the row instead.
  void ShowHostName(int row, std::string_view label, std::string_view host_name);
  void DrawFrame();
  void ClearInside(int top, int bottom);
  void ExpandBox(int top, int bottom, int left, int centre);
  void WipeToBand();
  void ClearScreen();  // every cell blank in the normal attribute, cursor home
  void Locate(int row, int col);
  void ShowCursor(bool visible);
  static int CentredColumn(std::string_view text);  // 40 - length div 2

  // Waits.
  // The "press <Enter> to continue" wait on row 25. Esc throws ReturnToMenu (OX5-SORT starts
  // over on it; OX5-CAT gives Esc no meaning here).
  void PressToContinue();
  [[noreturn]] void ShowMessageAndReturn(std::string_view text);
  void ErrorTone();  // twice the tone (five times in OX5-SORT)
  void PromptTone();

  // The line editor. The field is at the cursor position.
  EditResult EditLine(int input_code, std::string default_text = {});
  // EditLine with code 201: one upper-case character.
  EditResult AskKey(std::string default_text = {});
  void SetFunctionKey(int k, std::string text);  // k = 1..10
  // Forget the lock state shown, so the indicator is drawn as soon as a lock key is on.
  void ResetLockIndicator();

 private:
  std::uint8_t TakeAttribute();  // the current attribute; it falls back to normal
  std::string FrameBar(int width) const;
  std::string SideLine(int width) const;
  void ShowField(const FieldEditor& field, int row, int col, std::uint8_t attr);
  Key NextKey();
  void UpdateLockIndicator();

  Pc& pc_;
  const Options& options_;
  const EditorRuleSet& rules_;
  Attr attr_ = Attr::kNormal;
  std::array<std::string, 10> function_keys_;
  std::string typed_ahead_;       // the rest of a function key's text, typed key by key
  std::uint8_t shown_locks_ = 0;  // the lock bits the indicator shows
};

}  // namespace ox5
