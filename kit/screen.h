#pragma once
// The screen conventions every program shares: three attributes, "|" highlight toggles,
// frames and boxes, the prompt row 25, tones; and the line editor that every answer the user
// types goes through (input codes: mode x 100 + width).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/options.h"
#include "platform/pc.h"

namespace ox5 {

// Abandon the current screen and go back to the start of the program's menu loop
// (Esc at a press-to-continue, after an error screen).
struct ReturnToMenu {};

enum class Attr { kNormal, kHighlight, kReverse };

// Where the editor's rules differ between the programs.
enum class EditorRules { kRead, kCat, kSort };

struct EditResult {
  std::string text;     // the first n characters of the field
  int ending_key = 0;   // 27 Esc, 9 Tab, an extended code, 0 for Enter
  bool special = false; // ended by Esc, Tab or an extended key
};

// " " 17 196 196 217: the Enter-key symbol shown in prompts.
inline constexpr std::string_view kEnterSymbol = " \x11\xC4\xC4\xD9";

class Screen {
 public:
  Screen(Pc& pc, const Options& options, EditorRules rules = EditorRules::kRead);

  Pc& pc() { return pc_; }
  const Options& options() const { return options_; }

  // Output.
  void SetAttribute(Attr attr);  // for the next print only
  void PrintAt(std::string_view text, int row, int col);
  void PrintHere(std::string_view text);
  void PrintMarked(std::string_view text, int row, int col);
  void PrintMarkedHere(std::string_view text);
  void ClearPromptRow();
  void DrawFrame();
  void ClearInside(int top, int bottom);
  void ExpandBox(int top, int bottom, int left, int centre);
  void WipeToBand();
  void ClearScreen();  // every cell blank in the normal attribute, cursor home
  void Locate(int row, int col);
  void ShowCursor(bool visible);
  static int CentredColumn(std::string_view text);  // 40 - length div 2

  // Waits.
  void PressToContinue();  // throws ReturnToMenu on Esc
  [[noreturn]] void ShowMessageAndReturn(std::string_view text);
  void ErrorTone();
  void PromptTone();

  // The line editor. The field is at the cursor position.
  EditResult EditLine(int input_code, std::string default_text = {});
  // EditLine with code 201: one upper-case character.
  EditResult AskKey(std::string default_text = {});
  void SetFunctionKey(int k, std::string text);  // k = 1..10
  // Forget the lock state shown, so the indicator is drawn as soon as a lock key is on.
  void ResetLockIndicator();

 private:
  std::uint8_t CurrentAttribute() const;
  Pc& pc_;
  const Options& options_;
  EditorRules rules_;
  Attr attr_ = Attr::kNormal;
  std::array<std::string, 10> function_keys_;
  int shown_locks_ = 0;
};

}  // namespace ox5
