// What a commit holds: every record that differs from the last commit, the header counters and
// the cache slots included; the commit, the save and the way back to the last commit.
#include <algorithm>

#include "catalog/catalog_store.h"

namespace ox5 {

namespace {

// The header as a commit writes it: the record in cache slot 0 with the counters in memory.
Record HeaderWithCounters(const std::optional<Record>& slot, const HeaderCounters& counters) {
  Record header = slot ? *slot : Record();
  header.set_kind(kind::kHeader);
  header.set_record_count(counters.record_count);
  header.set_disk_count(counters.disk_count);
  header.set_path_count(counters.path_count);
  header.set_file_count(counters.file_count);
  header.set_free_head(counters.free_head);
  header.set_free_count(counters.free_count);
  header.set_desc_free_head(counters.desc_free_head);
  header.set_desc_free_count(counters.desc_free_count);
  header.set_desc_record_count(counters.desc_record_count);
  header.set_desc_record_length(counters.desc_record_length);
  return header;
}

HeaderCounters CountersOf(const Record& header) {
  HeaderCounters counters;
  counters.record_count = header.record_count();
  counters.disk_count = header.disk_count();
  counters.path_count = header.path_count();
  counters.file_count = header.file_count();
  counters.free_head = header.free_head();
  counters.free_count = header.free_count();
  counters.desc_free_head = header.desc_free_head();
  counters.desc_free_count = header.desc_free_count();
  counters.desc_record_count = header.desc_record_count();
  counters.desc_record_length = DescRecordLengthOf(header);
  return counters;
}

}  // namespace

bool CatalogStore::TakeUncleanNotice() { return commits_.TakeUncleanNotice(); }

void CatalogStore::Save() {
  if (!open_) return;
  Commit(true);
  SaveJournal();
  SaveLongNamesIfChanged();  // after the records it names are on the disk
}

void CatalogStore::SaveJournal() {
  commits_.SaveInto(dta_, [this]() -> DosFile& {
    OpenDescriptions();
    return dt2_;
  });
}

void CatalogStore::CommitDurably() {
  if (!open_) return;
  Commit(true);
  commits_.Sync();
  SaveLongNamesIfChanged();  // the records it names are on the device, in the journal
}

void CatalogStore::Commit(bool saving) {
  last_commit_ = std::chrono::steady_clock::now();
  JournalFrame changes = ChangesSinceCommit();
  if (changes.entries() == 0) {
    // Records written back unchanged: nothing to commit, and no later commit looks at them
    // again (a walk that rewrites each directory's record would otherwise make every commit
    // compare all of them).
    ClearDirtyMarks();
    return;
  }
  // 0 in the header stands for the default description length. When spelling it out is the
  // only change, it waits for a save, and a save that cannot write it has lost nothing.
  const bool only_spelling = OnlySpellsOutTheLength(changes);
  if (only_spelling && !saving) return;
  try {
    commits_.Append(changes, dta_, desc_open_ ? &dt2_ : nullptr);
  } catch (const FileError&) {
    Revert();
    if (only_spelling) return;
    throw;
  }
  commits_.Accept(changes);
  ClearDirtyMarks();
  desc_changed_.clear();
  desc_committed_records_ = desc_file_records_;
}

bool CatalogStore::OnlySpellsOutTheLength(const JournalFrame& changes) const {
  if (changes.entries() != 1 || commits_.dta_length() < kRecordSize) return false;
  Record stored = ImageRecord(commits_.dta(), 0);
  if (stored.desc_record_length() != 0 || counters_.desc_record_length != kDefaultDescRecordLength) return false;
  stored.set_desc_record_length(kDefaultDescRecordLength);
  bool same = false;
  changes.ForEachEntry([&](const JournalEntry& entry) {
    same = entry.file == JournalEntry::File::kCatalog && entry.offset == 0 &&
           std::equal(stored.bytes().begin(), stored.bytes().end(), entry.bytes.begin(), entry.bytes.end());
  });
  return same;
}

// The records as a close would write them: the header with the counters, the filled cache
// slots (in write-back mode their only copy), every other changed record; each only when it
// differs from the last commit or lies beyond the end of the file.
JournalFrame CatalogStore::ChangesSinceCommit() const {
  // Room for every record that can have changed, taken at once: the commit at the end of a
  // disk read holds thousands, and growing by doubling would copy them to fresh memory.
  JournalFrame changes;
  changes.Reserve(static_cast<std::size_t>(std::max(dirty_high_ - dirty_low_ + 1, 0)) + kCacheSlots, kRecordSize);
  changes.Reserve(desc_changed_.size(), kMaxJournalEntryLength);
  auto consider = [&](int i, const Record& r) {
    if (!commits_.Holds(i, r))
      changes.Add(JournalEntry::File::kCatalog, static_cast<std::size_t>(i) * kRecordSize, r.bytes());
  };
  if (counters_.record_count != 0) {
    consider(0, HeaderWithCounters(cache_[0], counters_));
    for (int i = 1; i < kCacheSlots && i < counters_.record_count; ++i) {
      if (cache_[i]) consider(i, *cache_[i]);
    }
  }
  for (int i = std::max(dirty_low_, 1); i <= dirty_high_; ++i) {
    if (dirty_[i] && !(i < kCacheSlots && cache_[i])) consider(i, ImageRecord(image_, i));
  }
  for (const auto& [offset, bytes] : desc_changed_) {
    changes.Add(JournalEntry::File::kDescriptions, offset, bytes);
  }
  return changes;
}

void CatalogStore::ClearDirtyMarks() {
  if (dirty_high_ >= dirty_low_) {
    std::fill(dirty_.begin() + dirty_low_, dirty_.begin() + dirty_high_ + 1, false);
  }
  dirty_low_ = 0;
  dirty_high_ = -1;
}

void CatalogStore::Revert() {
  image_ = commits_.dta();
  image_.resize(std::max<std::size_t>(image_.size(), kRecordSize), 0);
  desc_changed_.clear();
  desc_file_records_ = desc_committed_records_;
  StartFromImage();
}

void CatalogStore::StartFromImage() {
  dirty_.assign(image_.size() / kRecordSize, false);
  dirty_low_ = 0;
  dirty_high_ = -1;
  const Record header = ImageRecord(image_, 0);
  counters_ = CountersOf(header);
  free_list_sound_ = false;
  cache_.fill(std::nullopt);
  cache_[0] = header;
  buffer_ = header;
  current_ = 0;
}

}  // namespace ox5
