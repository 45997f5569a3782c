// Merging the directory table into one path record: its subdirectories become path records
// of the subtree, its existing file records are compared ("same", "chng") or, in update mode,
// deleted when the file is gone ("dltd"), and the remaining entries become new file records
// ("*new") linked after the path's first file record.
#include <algorithm>
#include <cstring>
#include <utility>

#include "catalog/chain_walk.h"
#include "kit/number_text.h"
#include "read/disk_reader.h"

namespace ox5 {

namespace {

// A level is one byte: a directory that deep keeps its files but gets no subdirectories.
constexpr int kDeepestLevel = 255;

// Date key and size of a file record as bytes, beside the same fields of an entry.
bool SameDateAndSize(const Record& file, const DirectoryEntry& entry) {
  return std::equal(file.bytes().begin() + 22, file.bytes().begin() + 24, entry.bytes.begin() + 12) &&
         std::equal(file.bytes().begin() + 24, file.bytes().begin() + 28, entry.bytes.begin() + 15);
}

void CopyDateSizeAttribute(const DirectoryEntry& entry, Record& file) {
  std::copy(entry.bytes.begin() + 12, entry.bytes.begin() + 14, file.bytes().begin() + 22);
  std::copy(entry.bytes.begin() + 15, entry.bytes.begin() + 19, file.bytes().begin() + 24);
  file.set_attributes(entry.attribute());
}

}  // namespace

void DiskReader::NextUpdateRow() {
  if (++update_row_ > 22) {
    screen_.ClearScreen();
    Heading();
    update_row_ = 3;
  }
}

void DiskReader::UpdatePath(int path_record) {
  ctx_.trap.At(read_step::kUpdatePath);
  if (update_mode_) {
    screen_.ClearScreen();
    Heading();
    update_row_ = 3;
  }
  MergeSubdirectories(path_record);
  PathTotals totals;
  MergeExistingFiles(path_record, totals);
  // Outside update mode nothing here depends on the pause flag, so the key is left for the
  // poll at the end (a poll may also commit the changed records).
  if (update_mode_) {
    PollKeyboard();
    if (pause_) PausePrompt();
  }
  WriteTotals(path_record, totals);
  try {
    AddNewFiles(path_record, totals);
  } catch (const FileError&) {
    WriteTotals(path_record, totals);  // a full catalog keeps the files merged so far, counted
    throw;
  }
  // The totals go in before the poll (which may commit the changed records) and the pause
  // prompt (which does), so that the file is complete while the prompt waits.
  WriteTotals(path_record, totals);
  PollKeyboard();
  if (update_mode_ && pause_) PausePrompt();
}

void DiskReader::MergeSubdirectories(int path_record) {
  store_.ReadRecord(path_record);
  const int level = store_.record().level();
  // A directory read for the first time has no paths below it: then only the paths added here
  // come to be there, each after the one before, and none of them can have the next name.
  const bool only_added = NoPathsBelow(path_record, level);
  int after = path_record;  // where the search for the next subdirectory starts
  for (DirectoryEntry& entry : table_) {
    if (entry.consumed || !entry.is_directory()) continue;
    entry.consumed = true;
    if (entry.is_dot_name() || level >= kDeepestLevel) continue;
    // The table is sorted, and so are the paths a read added below a directory: each is looked
    // for after the one found before it, and looked for from the start only when not found there.
    const std::string name = entry.name();
    const bool found = store_.FindPath(name, level + 1, after) ||
                       (!only_added && after != path_record && store_.FindPath(name, level + 1, path_record)) ||
                       (!only_added && RenamedPath(path_record, level + 1, entry));
    if (found) {
      after = store_.current_path();
      if (update_mode_) screen_.PrintAt(name + " - path replaced", update_row_, 1);
    } else {
      store_.AddPath(name, level + 1);  // at the end of the path's subtree
      if (only_added) after = store_.current_path();
      if (update_mode_) screen_.PrintAt(name + " - path added", update_row_, 1);
    }
    store_.SetLongName(store_.current_path(), std::move(entry.host_name));
    if (update_mode_) NextUpdateRow();
  }
}

bool DiskReader::NoPathsBelow(int path_record, int level) {
  store_.ReadRecord(path_record);
  const int next = store_.record().next();
  if (next == 0) return true;
  store_.ReadRecord(next);
  return store_.record().level() <= level;
}

void DiskReader::MergeExistingFiles(int path_record, PathTotals& totals) {
  if (update_mode_) {
    list_row_ = update_row_ - 1;
    list_col_ = 1;
  }
  HostNameIndex by_host_name;  // made at the first record that needs it
  store_.ReadRecord(path_record);
  // A damaged link out of the chain must not make a record of another chain "dltd".
  ChainWalk walk(store_, kind::kFile, path_record);
  for (int file = store_.record().first_child(); walk.Read(store_, file);) {
    const int next = store_.record().next();
    // The name as the directory search gives it, padded like the table's: "MY FILE.TXT" is
    // found again though it has a blank inside.
    const std::string name = PadRight(ShortFileName(store_.record()), 12);
    // Looked up in the sorted table: a folder of thousands of files is matched in one pass.
    DirectoryEntry* match = UnconsumedEntryNamed(table_, name);
    if (match == nullptr && (match = EntryByLongName(file, by_host_name)) != nullptr) {
      // The same host file under the 8.3 name it has now: the record takes that name.
      const SplitName split = SplitFileName(match->name());
      store_.record().set_file_name(split.base);
      store_.record().set_file_ext(split.ext);
      store_.WriteRecord();
    }
    if (match != nullptr) {
      match->consumed = true;
      ++totals.file_count;
      totals.total_size += match->size();
      const bool same = SameDateAndSize(store_.record(), *match);
      if (!same) {
        CopyDateSizeAttribute(*match, store_.record());
        store_.WriteRecord();
      }
      store_.SetLongName(file, std::move(match->host_name));
      ShowLine(lines_[static_cast<std::size_t>(match - table_.data())]);
      screen_.PrintAt(same ? "same" : "chng", list_row_, list_col_ + 35);
    } else if (update_mode_) {
      ListingLine(line_, name, store_.record().date_key(), store_.record().file_size());
      store_.DeleteRecord();  // its description stays
      ShowLine(line_);
      screen_.PrintAt("dltd", list_row_, list_col_ + 35);
    } else {
      ++totals.file_count;  // a file gone from a path read stays in the catalog, and is counted
    }
    file = next;
  }
  if (walk.damaged()) throw FileError(err::kCatalogDamaged, "the file chain of a path: " + walk.Fault());
}

// A host name stands for its file across builds that made other 8.3 names for it (names once
// mixed the cases of accented letters): a record whose name the table lacks is looked for by the
// long name it was read with.
DirectoryEntry* DiskReader::EntryByLongName(int file, HostNameIndex& by_host_name) {
  const std::optional<std::string_view> long_name = store_.LongNameOf(file);
  if (!long_name) return nullptr;
  if (!by_host_name.made) {
    by_host_name.made = true;
    for (std::size_t i = 0; i < table_.size(); ++i) {
      const DirectoryEntry& entry = table_[i];
      if (!entry.consumed && !entry.is_directory() && !entry.host_name.empty()) {
        by_host_name.entries.emplace(entry.host_name, i);
      }
    }
  }
  const auto at = by_host_name.entries.find(std::string(*long_name));
  if (at == by_host_name.entries.end() || table_[at->second].consumed) return nullptr;
  return &table_[at->second];
}

bool DiskReader::RenamedPath(int path_record, int level, const DirectoryEntry& entry) {
  if (entry.host_name.empty()) return false;
  store_.ReadRecord(path_record);
  ChainWalk walk(store_, kind::kPath, store_.current_disk());
  for (int path = store_.record().next(); walk.Read(store_, path);) {
    if (store_.record().level() < level) break;  // past the subtree
    const int next = store_.record().next();
    const std::optional<std::string_view> long_name = store_.LongNameOf(path);
    if (store_.record().level() == level && long_name && *long_name == entry.host_name) {
      store_.record().set_dir_name(entry.name());
      store_.WriteRecord();
      store_.SelectPath(path);
      return true;
    }
    path = next;
  }
  if (walk.damaged()) throw FileError(err::kCatalogDamaged);
  return false;
}

void DiskReader::AddNewFiles(int path_record, PathTotals& totals) {
  store_.ReadRecord(path_record);
  int insert_after = store_.record().first_child();
  for (std::size_t i = 0; i < table_.size(); ++i) {
    DirectoryEntry& entry = table_[i];
    if (entry.consumed) continue;
    entry.consumed = true;
    if (entry.is_dot_name() || entry.is_volume_label()) continue;
    const SplitName split = SplitFileName(entry.name());
    insert_after = store_.AddFile(path_record, insert_after, split.base, split.ext);
    CopyDateSizeAttribute(entry, store_.record());
    store_.WriteRecord();
    store_.SetLongName(insert_after, std::move(entry.host_name));
    ++totals.file_count;
    totals.total_size += entry.size();
    if (update_mode_) {
      ShowLine(lines_[i]);
      screen_.PrintAt("*new", list_row_, list_col_ + 35);
    }
  }
}

void DiskReader::WriteTotals(int path_record, const PathTotals& totals) {
  store_.ReadRecord(path_record);
  Record& path = store_.record();
  const Record before = path;
  path.set_child_count(totals.file_count);
  path.set_total_size(totals.total_size);
  // An unchanged directory leaves its path record as it is: nothing to write.
  if (path.bytes() != before.bytes()) store_.WriteRecord();
}

}  // namespace ox5
