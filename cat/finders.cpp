// Finding a disk by its name (with scrolling through the disk chain) and a file by all or
// part of its name.
#include <string>

#include "cat/cat_program.h"
#include "cat/entry_text.h"
#include "catalog/chain_walk.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
// A text shorter than the prefix does not match, and an empty prefix matches every text.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

// The disk chosen is left in current_. The loop shows one candidate at a time: the arrows and a
// failed search change the candidate, while a choice sets found and ends the loop.
void CatProgram::FindDisk() {
  screen_.PrintMarked("Enter name or press  |\x18| and |\x19| to scroll disk names.", 19, 15);
  screen_.PrintAt("Disk name:  ", 18, 30);
  store_.ReadRecord(0);
  const int first = store_.record().first_disk();
  int candidate = first;
  // The end of the chain is not known yet. Until Down has passed it once, Up on the first disk
  // stays there.
  remembered_last_disk_ = first;
  int found = 0;
  // Each turn waits for a key: scrolling goes on as long as the user scrolls. Only the
  // search for a name walks the chain on its own, and is bounded.
  while (found == 0) {
    store_.ReadChainMember(candidate, kind::kDisk, 0);
    // A copy, because the search below reads other records into the store.
    const Record disk = store_.record();
    screen_.Locate(18, 42);
    const EditResult r = screen_.EditLine(11, disk.disk_name());
    if (r.ending_key == key::kEsc) {
      // Esc takes the disk on show, just as Enter on an empty field does.
      found = candidate;
    } else if (r.ending_key == key::kDown) {
      if (disk.next() != 0) {
        candidate = disk.next();
      } else {
        // Down on the last disk remembers it and wraps to the first, so that Up can then wrap
        // back.
        remembered_last_disk_ = candidate;
        candidate = first;
      }
    } else if (r.ending_key == key::kUp) {
      // A text that fits the disk on show accepts it, even when an earlier disk in the chain fits
      // too. This also covers Enter on the unchanged name.
      candidate = disk.prev() != 0 ? disk.prev() : remembered_last_disk_;
    } else if (r.text.empty() || StartsWith(disk.disk_name(), r.text)) {
      found = candidate;
    } else {
      // The first disk whose name begins with the text, else the last disk is offered.
      int d = first;
      ChainWalk walk(store_, kind::kDisk, 0);
      for (; walk.Read(store_, d); d = store_.record().next()) {
        if (StartsWith(store_.record().disk_name(), r.text)) break;
        // The end without a match: the last disk becomes the candidate, and d = 0 keeps found at
        // 0, so the outer loop asks again.
        if (store_.record().next() == 0) {
          candidate = d;
          d = 0;
          break;
        }
      }
      // Damage also ends the walk, so it must be ruled out before d is taken as the answer.
      if (walk.damaged()) throw FileError(err::kCatalogDamaged, "the disk chain: " + walk.Fault());
      found = d;
    }
  }
  current_ = found;
  screen_.PrintAt(std::string(30, ' '), 18, 30);
  screen_.PrintAt(std::string(64, ' '), 19, 15);
}

// Goes through the records by number, not along the chains, and stops at each match for an answer.
// The choice is left in current_.
void CatProgram::FindFile() {
  const std::string prompt = "Enter all or part of file name:  ";
  std::string text;
  for (;;) {
    screen_.PrintAt(prompt, 18, 15);
    screen_.Locate(18, 15 + static_cast<int>(prompt.size()));
    const EditResult r = screen_.EditLine(212);
    if (r.ending_key == key::kEsc || r.text.empty()) {
      screen_.PrintAt(std::string(80, ' '), 18, 1);
      return;
    }
    text = r.text;
    // A text that begins with a dot is asked for again: split at the dot, it would search for
    // eight blanks as the name.
    if (text[0] != '.') break;
  }
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) {
    // Spread over the fixed columns of name and extension: "AB.C" becomes "AB", six blanks, "C"
    // and two blanks. Without a dot the text may match anywhere in the eleven columns.
    text = PadRight(text.substr(0, dot), 8) + PadRight(text.substr(dot + 1, 3), 3);
  }
  const int original = current_;
  bool shown = false;
  const int count = store_.counters().record_count;
  for (int i = 1; i < count; ++i) {
    store_.ReadRecord(i);
    const Record file = store_.record();
    const char k = file.kind();
    if (k != kind::kFile && k != 'L' && k != 'A') continue;
    if ((file.file_name() + file.file_ext()).find(text) == std::string::npos) continue;
    // BuildLocation works on current_, so the parent stands there for the call. Afterwards the
    // match is made current and read again, because ShowEntry draws from the store's record.
    current_ = file.parent();
    BuildLocation();
    current_ = i;
    store_.ReadRecord(i);
    ShowEntry();
    shown = true;
    screen_.PrintAt(std::string(10, ' '), 16, 11);
    screen_.PrintAt(std::string(50, ' '), 17, 11);
    screen_.PrintMarked("|F|ind next, |U|se this one, or |Esc|: ", 18, 13);
    // Other keys are ignored. F leaves this inner loop and lets the search go on with the next
    // record.
    for (;;) {
      screen_.Locate(18, 46);
      const EditResult r = screen_.AskKey();
      if (r.ending_key == key::kEsc) {
        screen_.PrintAt(std::string(80, ' '), 18, 1);
        // Esc goes to the header record, whereas U leaves current_ on the match.
        current_ = 0;
        return;
      }
      if (r.text == "U") {
        screen_.PrintAt(std::string(80, ' '), 18, 1);
        return;
      }
      if (r.text == "F") break;
    }
  }
  screen_.PrintAt(std::string(25, ' ') + "No match.  Press" + std::string(kEnterSymbol) + std::string(25, ' '), 18, 1);
  screen_.Locate(18, 47);
  screen_.EditLine(0);
  screen_.PrintAt(std::string(80, ' '), 18, 1);
  // Once a match has been shown, the screen no longer holds the entry the search began from, so it
  // ends on the header; otherwise that entry stays current.
  current_ = shown ? 0 : original;
}

}  // namespace ox5
