// Writing an entry's category and description back, the automatic descriptions, repeat last
// and the blank-entries-only mode.
#include <string>

#include "cat/cat_program.h"
#include "cat/entry_text.h"
#include "platform/codepage/dos_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

void CatProgram::SaveEntry() {
  const std::string category = TrimRight(category_text_);
  const std::string description = TrimRight(description_text_);
  store_.ReadRecord(current_);
  int ref = store_.record().description_ref();
  const int length = width_ + kDescHeaderSize;
  if (category.empty() && description.empty()) {
    if (ref == 0) return;
    store_.record().set_description_ref(0);
    store_.WriteRecord();
    // Filled whole with "D", its owner too, as the file format has every free record.
    store_.FreeDescription(ref);
    stored_category_ = std::string(CategoryList::kWidth, ' ');
    stored_description_ = std::string(static_cast<std::size_t>(width_), ' ');
    free_estimate_ -= length;
    store_.Save();  // a saved entry is a piece of work done: on the disk now
    return;
  }
  if (category == TrimRight(stored_category_) && description == TrimRight(stored_description_)) {
    return;
  }
  const bool fresh = ref == 0;
  if (fresh) {
    const int head = store_.counters().desc_free_head;
    if (head != 0) {
      store_.ReadDescription(head);
      const DescriptionRecord& h = store_.description();
      if (h.owner() != 0 && h.kind() != kind::kFree) throw CatalogError{202};
    }
    ref = store_.AllocateDescription();
  }
  DescriptionRecord& d = store_.description();
  d.Fill(' ');
  d.set_kind(kind::kDescription);
  d.set_owner(current_ + 1);
  d.set_next_free(0);
  d.set_category(category);
  d.set_description(description);
  store_.WriteDescription(ref);
  if (fresh) {
    store_.ReadRecord(current_);
    store_.record().set_description_ref(ref);
    store_.WriteRecord();
  }
  stored_category_ = d.category();
  stored_description_ = d.description();
  free_estimate_ -= length;
  store_.Save();
}

void CatProgram::AutomaticDescription() {
  if (TrimRight(description_text_).find_first_not_of('\0') != std::string::npos) return;
  const std::string text = AutomaticDescriptionFor(store_.record());
  if (!text.empty()) description_text_ = text;
}

void CatProgram::RepeatLast() {
  store_.ReadRecord(current_);
  int source = store_.record().prev() != 0 ? store_.record().prev() : store_.record().parent();
  if (current_ == 0 || source == 0) {
    PrintMessage("FIRST RECORD", 18, 34);
    PressToContinue();
    screen_.PrintAt(std::string(12, ' '), 18, 34);
    return;
  }
  // A root directory (bytes 9-20 blank) has no description of its own: its disk's is taken.
  const int limit = store_.counters().record_count + 1;
  for (int steps = 0;; ++steps) {
    if (steps > limit) throw FileError(err::kCatalogDamaged, "the parents lead round in a circle");
    ReadEntry(source);
    const auto& b = store_.record().bytes();
    if (std::string(reinterpret_cast<const char*>(b.data() + 9), 12) != std::string(12, ' ')) break;
    source = store_.record().parent();
  }
  const int ref = store_.record().description_ref();
  if (ref > 1) {
    store_.ReadDescription(ref);
    category_text_ = store_.description().category();
    description_text_ = store_.description().description();
  } else {
    category_text_ = stored_category_;
    description_text_ = stored_description_;
  }
  store_.ReadRecord(current_);
  // The copied texts are written at the next Enter even when they equal the entry's own.
  stored_category_ = std::string(CategoryList::kWidth, ' ');
  stored_description_ = std::string(static_cast<std::size_t>(width_), ' ');
}

void CatProgram::ToggleBlankOnly() {
  blank_only_ = !blank_only_;
  if (blank_only_) {
    PrintMessage("Displaying blank entries only", 11, 25);
    screen_.PrintAt("cancel", 21, 1);
  } else {
    screen_.PrintAt(std::string(30, ' '), 11, 25);
    screen_.PrintAt("  find", 21, 1);
  }
}

}  // namespace ox5
