// Moving through the catalog in its order (disk, its directories, their files, next disk):
// showing the current record, the location texts, next, prior and skip. Every walk is bounded
// by the record count on its own, so a damaged chain ends in an error or at the end, never in
// a loop, and a sound one of any shape is walked whole.
#include <string>

#include "cat/cat_program.h"
#include "cat/entry_text.h"
#include "catalog/chain_walk.h"
#include "platform/codepage/dos_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
constexpr int kPriorKey = 25;  // Alt-P, and PgUp, which the editor reports as Alt-P

bool IsEntryKind(char k) { return k == kind::kDisk || k == kind::kPath || k == kind::kFile; }
}  // namespace

void CatProgram::ReadEntry(int index) {
  if (index < 0) throw CatalogError{200};
  if (index >= store_.counters().record_count) throw CatalogError{203};
  store_.ReadRecord(index);
  const char k = store_.record().kind();
  if (index == 0 ? k != kind::kHeader : !IsEntryKind(k)) throw CatalogError{201};
}

void CatProgram::ShowCurrentRecord() {
  const int limit = store_.counters().record_count + 1;
  bool at_end = false;  // "LAST RECORD": the entry is shown as it is
  for (int steps = 0;; ++steps) {
    if (steps > limit) throw FileError(err::kCatalogDamaged, "the entries lead round in a circle");
    ReadEntry(current_);
    if (free_estimate_ < 1000) {
      FreeSpaceNotice();
      throw ReturnToMenu{};
    }
    DrawFreeSpace();
    const Record r = store_.record();
    // The root directory is never an entry of its own.
    if (r.kind() == kind::kPath && r.prev() == 0) {
      if (last_key_ == kPriorKey) {
        current_ = r.parent();
      } else if (r.first_child() != 0 || r.next() != 0) {
        current_ = r.first_child() != 0 ? r.first_child() : r.next();
      } else {
        // An empty root and no directory below it (a blank disk): on to the next disk, as
        // from the last entry of a disk. Going back to the disk would show it again and again.
        current_ = r.parent();
        at_end = !ClimbToNext(r);
      }
      continue;
    }
    if (blank_only_ && !at_end && r.description_ref() > 0 && last_key_ != kPriorKey) {
      if (r.kind() != kind::kFile && current_ != 0) BuildLocation();
      // At the end of the catalog the described entry is shown, with "LAST RECORD".
      if (NextEntry()) continue;
      ReadEntry(current_);
    }
    const int ref = store_.record().description_ref();
    if (ref > 0) {
      store_.ReadDescription(ref);
      const DescriptionRecord& d = store_.description();
      if (d.kind() != kind::kDescription) {
        throw FileError(err::kCatalogDamaged, "the description of an entry is a free record");
      }
      stored_category_ = d.category();
      stored_description_ = d.description();
    } else {
      stored_category_ = std::string(CategoryList::kWidth, ' ');
      stored_description_ = std::string(static_cast<std::size_t>(width_), ' ');
    }
    category_text_ = stored_category_;
    description_text_ = stored_description_;
    if (current_ != 0 && store_.record().kind() != kind::kFile) BuildLocation();
    ShowEntry();
    return;
  }
}

void CatProgram::BuildLocation() {
  // The climb through the levels and each walk along the path chain are bounded each by
  // itself: a directory at any depth of a sound catalog is reached.
  const int limit = store_.counters().record_count + 1;
  std::string path;
  int levels = 0;
  int index = current_;
  store_.ReadRecord(index);
  while (store_.record().kind() == kind::kPath) {
    if (++levels > limit) throw CatalogError{204};
    const Record r = store_.record();
    path = TrimRight(r.dir_name()) + "\\" + path;
    if (r.level() == 0) {
      index = r.parent();
      ReadEntry(index);
      continue;
    }
    // The parent directory is the nearest earlier path of a lower level; from the first path
    // of the chain the walk goes on forwards.
    bool forwards = false;
    Record q = r;
    ChainWalk walk(store_, kind::kPath);
    for (;;) {
      int link = forwards ? q.next() : q.prev();
      if (!forwards && link == 0) {
        forwards = true;
        link = q.next();
      }
      if (!walk.Enter(link)) throw CatalogError{204};  // the end of the chain, or a circle
      ReadEntry(link);
      q = store_.record();
      if (!walk.Holds(q)) throw CatalogError{209};
      if (q.level() < r.level()) {
        index = link;
        break;
      }
    }
  }
  if (store_.record().kind() != kind::kDisk) throw CatalogError{209};
  disk_text_ = TrimRight(store_.record().disk_name()) + ":";
  path_text_ = path.empty() ? "\\" : path;
  store_.ReadRecord(current_);
}

bool CatProgram::NextEntry() {
  store_.ReadRecord(current_);
  const Record r = store_.record();
  if (r.kind() != kind::kFile && r.first_child() != 0) {
    current_ = r.first_child();
    return true;
  }
  if (current_ != 0 && r.next() != 0) {
    current_ = r.next();
    return true;
  }
  return ClimbToNext(r);
}

bool CatProgram::ClimbToNext(Record x) {
  // Climb until a parent has a next record; a disk without one is the end, and so is a
  // missing parent (a damaged record).
  const int limit = store_.counters().record_count + 1;
  for (int steps = 0; current_ != 0 && x.kind() != kind::kDisk && x.parent() != 0; ++steps) {
    if (steps > limit) break;
    ReadEntry(x.parent());
    x = store_.record();
    if (x.next() != 0) {
      current_ = x.next();
      return true;
    }
  }
  store_.ReadRecord(current_);
  PrintMessage("LAST RECORD", 18, 34);
  return false;
}

void CatProgram::PriorEntry() {
  if (current_ == 0) {
    PrintMessage("FIRST RECORD", 18, 34);
    PressToContinue();
    screen_.PrintAt(std::string(12, ' '), 18, 34);
    return;
  }
  store_.ReadRecord(current_);
  const Record& r = store_.record();
  current_ = r.prev() != 0 ? r.prev() : r.parent();
}

bool CatProgram::SkipEntry() {
  store_.ReadRecord(current_);
  const Record r = store_.record();
  if (current_ != 0 && r.next() != 0 && r.kind() != kind::kFile) {
    current_ = r.next();
    return true;
  }
  return ClimbToNext(r);
}

}  // namespace ox5
