// The ten function-key memories (Alt-F1 to Alt-F10): a category and description recorded
// once, recalled for later entries, and their labels on row 24. They live for one run.
#include <string>

#include "cat/cat_program.h"

namespace ox5 {

namespace {
const std::string kBlankPrompt(50, ' ');
}

// One key, two uses: with an empty memory it starts recording, with a filled one it offers the
// stored texts. n runs from 1 to 10, and fkey_ keeps it for StoreFunctionKey and
// CancelFunctionKey.
void CatProgram::FunctionKey(int n) {
  fkey_ = n;
  std::string& memory = memories_[static_cast<std::size_t>(n - 1)];
  if (memory.empty()) {
    // A recall still waiting from another key ends here, before its prompt is replaced by the
    // recording notice.
    if (recall_waiting_) {
      screen_.PrintAt(kBlankPrompt, 18, 15);
      recall_waiting_ = false;
    }
    recording_ = true;
    PrintMessage("Recording input to function key F" + std::to_string(n), 18, 22);
    return;
  }
  recall_waiting_ = true;
  store_.ReadRecord(current_);
  // The memory is one string: the category in the first kWidth characters, the description behind
  // it.
  category_text_ = memory.substr(0, CategoryList::kWidth);
  description_text_ = memory.substr(CategoryList::kWidth);
  screen_.PrintAt(category_text_, 16, 11);
  screen_.PrintAt(description_text_, 17, 11);
  screen_.PrintMarked(
      "Press |" + std::string(kEnterSymbol) + "| twice to accept or |Esc| to clear |F" + std::to_string(n), 18, 15);
}

void CatProgram::StoreFunctionKey() {
  // The padding keeps the split at kWidth right for a short category. It also makes the memory
  // non-empty when both texts are blank, so the key counts as recorded.
  memories_[static_cast<std::size_t>(fkey_ - 1)] =
      PadRight(category_text_, CategoryList::kWidth) + PadRight(description_text_, static_cast<std::size_t>(width_));
  DrawFunctionKeyLabel(fkey_);
  ClearRecall();
}

void CatProgram::ClearRecall() {
  screen_.PrintAt(kBlankPrompt, 18, 15);
  recording_ = false;
  recall_waiting_ = false;
}

void CatProgram::CancelFunctionKey() {
  if (recall_waiting_) {
    // The recalled texts go, and so does the memory: it records anew.
    category_text_ = stored_category_;
    description_text_ = stored_description_;
    // Emptied before FunctionKey is called again; otherwise that call would recall the old texts
    // instead of recording.
    memories_[static_cast<std::size_t>(fkey_ - 1)].clear();
    DrawFunctionKeyLabel(fkey_);
    screen_.PrintAt(kBlankPrompt, 18, 15);
    recall_waiting_ = false;
    FunctionKey(fkey_);
    screen_.PrintAt(PadRight(stored_description_, static_cast<std::size_t>(width_)), 17, 11);
    return;
  }
  screen_.PrintAt(kBlankPrompt, 18, 15);
  recording_ = false;
  recall_waiting_ = false;
}

// Empty memories are skipped, which relies on row 24 being blank already; DrawMainScreen clears
// the screen first.
void CatProgram::DrawFunctionKeyLabels() {
  for (int n = 1; n <= 10; ++n) {
    if (!memories_[static_cast<std::size_t>(n - 1)].empty()) DrawFunctionKeyLabel(n);
  }
}

// Each label has eight columns, starting at 1, 9 and so on up to 73. An emptied memory gets
// blanks, which removes its old label.
void CatProgram::DrawFunctionKeyLabel(int n) {
  const int col = 8 * n - 7;
  const std::string& memory = memories_[static_cast<std::size_t>(n - 1)];
  if (memory.empty()) {
    screen_.PrintAt(std::string(8, ' '), 24, col);
    return;
  }
  // F10 is shown as 0, so that the number takes one column for every key.
  screen_.PrintAt(std::to_string(n % 10), 24, col);
  screen_.SetAttribute(Attr::kReverse);
  // The label is the start of the category. Six characters after the number leave one column free
  // before the next label.
  screen_.PrintAt(memory.substr(0, n == 10 ? 5 : 6), 24, col + 1);
}

}  // namespace ox5
