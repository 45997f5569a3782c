// The editing loop of the entry editor: category, then description, then save and on to the
// next entry; every other key ending a field is a command.
#include <string>

#include "cat/cat_program.h"
#include "cat/entry_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
namespace cmd {  // the keys that end a field with a command
constexpr int kAltQ = 16, kAltR = 19, kAltP = 25, kAltS = 31, kAltD = 32, kAltF = 33, kAltK = 37, kAltC = 46,
              kAltV = 47, kAltB = 48, kAltN = 49, kAltM = 50;
}  // namespace cmd
constexpr int kBrowseLocation = 200;
}  // namespace

void CatProgram::Browse() {
  for (;;) {
    try {
      EditingLoop();
      return;
    } catch (const FileError& e) {
      if (ErrorScreen(e.number()) == AfterError::kMenu) return;
    } catch (const CatalogError& e) {
      if (ErrorScreen(e.code) == AfterError::kMenu) return;
    }
    // The current record is shown again, as the key that led to it would show it: for a
    // record that cannot be shown that is the same error again, until Esc leaves.
    DrawStatusRow();
  }
}

void CatProgram::EditingLoop() {
  Step step = Step::kShow;
  for (;;) {
    trap_.At(kBrowseLocation);
    switch (step) {
      case Step::kShow:
        ShowCurrentRecord();
        step = Step::kCategory;
        break;
      case Step::kCategory: {
        screen_.Locate(16, 11);
        const EditResult r = screen_.EditLine(CategoryList::kWidth, category_text_);
        screen_.PrintAt(std::string(80, ' '), 18, 1);
        if (r.ending_key == 0) {
          category_text_ = categories_.Choose(r.text);
          step = Step::kAfterCategory;
        } else if (r.ending_key == key::kDown) {
          step = Step::kAfterCategory;
        } else {
          step = Dispatch(r.ending_key);
        }
        break;
      }
      case Step::kAfterCategory:
        screen_.PrintAt(PadRight(category_text_, CategoryList::kWidth), 16, 11);
        AutomaticDescription();
        step = Step::kDescription;
        break;
      case Step::kDescription: {
        screen_.Locate(17, 11);
        const EditResult r = screen_.EditLine(width_, description_text_);
        if (r.ending_key == key::kUp) {
          step = Step::kCategory;
        } else if (r.ending_key != 0) {
          step = Dispatch(r.ending_key);
        } else {
          description_text_ = r.text;
          if (recording_) {
            StoreFunctionKey();
          } else if (recall_waiting_) {
            ClearRecall();
          }
          SaveEntry();
          last_key_ = 0;
          step = NextEntry() ? Step::kShow : Step::kCategory;
        }
        break;
      }
      case Step::kLeave: return;
    }
  }
}

CatProgram::Step CatProgram::Dispatch(int key) {
  last_key_ = key;
  if (key >= key::kAltF1 && key <= key::kAltF10) {
    FunctionKey(key - key::kAltF1 + 1);
    return Step::kCategory;
  }
  switch (key) {
    case cmd::kAltR: RepeatLast(); return Step::kAfterCategory;
    case cmd::kAltP: PriorEntry(); return Step::kShow;
    case cmd::kAltB: ToggleBlankOnly(); return NextEntry() ? Step::kShow : Step::kCategory;
    case cmd::kAltC: EditCategories(); return Step::kShow;
    case cmd::kAltN: RenameEntry(); return Step::kShow;
    case cmd::kAltK: KillEntry(); return Step::kShow;
    case cmd::kAltM:
      // A new disk is shown and its category edited; an empty name or Esc shows the entry again.
      AddManualDisk();
      return Step::kShow;
    case cmd::kAltV: ViewFile(); return Step::kShow;
    case cmd::kAltS: return SkipEntry() ? Step::kShow : Step::kCategory;
    case cmd::kAltD: FindDisk(); return Step::kShow;
    case cmd::kAltF: FindFile(); return Step::kShow;
    case cmd::kAltQ:
    case key::kEsc:
      if (recall_waiting_ || recording_) {
        const bool recall = recall_waiting_;
        CancelFunctionKey();
        return recall ? Step::kCategory : Step::kShow;
      }
      return Step::kLeave;
    case key::kPgDn: return NextEntry() ? Step::kShow : Step::kCategory;
    default:
      // Tab, Up in the category field, and the commands of other screens: nothing is saved.
      return Step::kShow;
  }
}

}  // namespace ox5
