// Commits: the changes since the last commit as one frame of the journal, the journal saved
// into the catalog files, and the journal a program left behind applied at open.
#include <algorithm>
#include <random>
#include <utility>

#include "catalog/catalog_store.h"

namespace ox5 {

namespace {
// Records closer than this are written together with the unchanged ones between them: one
// larger write costs less than two system calls.
constexpr int kCoalesceGap = 64;

void Mark(std::vector<bool>& marks, int& low, int& high, int i) {
  // Grown ahead: the commit after a disk read marks thousands of new records one by one.
  if (marks.size() <= static_cast<std::size_t>(i)) {
    marks.resize(std::max(static_cast<std::size_t>(i) + 1, 2 * marks.size()), false);
  }
  marks[static_cast<std::size_t>(i)] = true;
  if (high < low) {
    low = high = i;
  } else {
    low = std::min(low, i);
    high = std::max(high, i);
  }
}
}  // namespace

Record CatalogStore::HeaderWithCounters() const {
  Record header = cache_[0] ? *cache_[0] : Record();
  header.set_kind(kind::kHeader);
  header.set_record_count(counters_.record_count);
  header.set_disk_count(counters_.disk_count);
  header.set_path_count(counters_.path_count);
  header.set_file_count(counters_.file_count);
  header.set_free_head(counters_.free_head);
  header.set_free_count(counters_.free_count);
  header.set_desc_free_head(counters_.desc_free_head);
  header.set_desc_free_count(counters_.desc_free_count);
  header.set_desc_record_count(counters_.desc_record_count);
  header.set_desc_record_length(counters_.desc_record_length);
  return header;
}

void CatalogStore::LoadCounters(const Record& header) {
  counters_.record_count = header.record_count();
  counters_.disk_count = header.disk_count();
  counters_.path_count = header.path_count();
  counters_.file_count = header.file_count();
  counters_.free_head = header.free_head();
  counters_.free_count = header.free_count();
  counters_.desc_free_head = header.desc_free_head();
  counters_.desc_free_count = header.desc_free_count();
  counters_.desc_record_count = header.desc_record_count();
  counters_.desc_record_length = DescRecordLengthOf(header);
}

bool CatalogStore::TakeUncleanNotice() { return std::exchange(unclean_notice_, false); }

void CatalogStore::Save() {
  if (!open_) return;
  Commit(true);
  WriteJournalIntoFiles();
  SaveLongNamesIfChanged();  // after the records it names are on the disk
}

void CatalogStore::CommitDurably() {
  if (!open_) return;
  Commit(true);
  if (journal_.is_open()) SyncJournal();
  SaveLongNamesIfChanged();  // the records it names are on the device, in the journal
}

void CatalogStore::Commit(bool saving) {
  last_commit_ = std::chrono::steady_clock::now();
  JournalFrame changes = ChangesSinceCommit();
  if (changes.entries() == 0) {
    // Records written back unchanged: nothing to commit, and no later commit looks at them
    // again (a walk that rewrites each directory's record would otherwise make every commit
    // compare all of them).
    if (dirty_high_ >= dirty_low_) {
      std::fill(dirty_.begin() + dirty_low_, dirty_.begin() + dirty_high_ + 1, false);
    }
    dirty_low_ = 0;
    dirty_high_ = -1;
    return;
  }
  // 0 in the header stands for the default description length. When spelling it out is the
  // only change, it waits for a save, and a save that cannot write it has lost nothing.
  const bool only_spelling = OnlySpellsOutTheLength(changes);
  if (only_spelling && !saving) return;
  try {
    AppendToJournal(changes);
  } catch (const FileError&) {
    Revert();
    if (only_spelling) return;
    throw;
  }
  Accept(changes);
}

bool CatalogStore::OnlySpellsOutTheLength(const JournalFrame& changes) const {
  if (changes.entries() != 1 || committed_length_ < kRecordSize) return false;
  Record stored = ImageRecord(committed_, 0);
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
  changes.Reserve(static_cast<std::size_t>(std::max(dirty_high_ - dirty_low_ + 1, 0)) + kCacheSlots,
                  kRecordSize);
  changes.Reserve(desc_changed_.size(), kMaxJournalEntryLength);
  auto consider = [&](int i, const Record& r) {
    const auto offset = static_cast<std::size_t>(i) * kRecordSize;
    const bool beyond = offset + kRecordSize > committed_length_;
    if (!beyond && std::equal(r.bytes().begin(), r.bytes().end(),
                              committed_.begin() + static_cast<std::ptrdiff_t>(offset))) {
      return;
    }
    changes.Add(JournalEntry::File::kCatalog, offset, r.bytes());
  };
  if (counters_.record_count != 0) {
    consider(0, HeaderWithCounters());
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

void CatalogStore::AppendToJournal(JournalFrame& changes) {
  if (!journal_.is_open()) {
    // A write-protected catalog file is found before anything is committed, not at the save.
    dta_.WriteAt(0, {});
    if (desc_open_) dt2_.WriteAt(0, {});
    journal_salt_ = std::random_device()();
    journal_sequence_ = 1;
    journal_length_ = 0;
    dos_.Open(journal_file_, OpenMode::kOutput).Close();  // a new, empty journal
    journal_ = dos_.Open(journal_file_, OpenMode::kRandom);
    journal_synced_ = 0;
  }
  const std::vector<std::uint8_t>& frame = changes.Seal(journal_salt_, journal_sequence_);
  journal_.WriteAt(journal_length_, frame);
  journal_length_ += frame.size();
  ++journal_sequence_;
}

void CatalogStore::Accept(const JournalFrame& changes) {
  changes.ForEachEntry([this](const JournalEntry& entry) {
    if (entry.file == JournalEntry::File::kDescriptions) {
      desc_unsaved_[entry.offset] = entry.bytes;
      return;
    }
    ApplyJournalEntry(entry, committed_);
    committed_length_ = std::max<std::uint64_t>(committed_length_, entry.offset + entry.bytes.size());
    Mark(unsaved_, unsaved_low_, unsaved_high_, static_cast<int>(entry.offset / kRecordSize));
  });
  if (dirty_high_ >= dirty_low_) {
    std::fill(dirty_.begin() + dirty_low_, dirty_.begin() + dirty_high_ + 1, false);
  }
  dirty_low_ = 0;
  dirty_high_ = -1;
  desc_changed_.clear();
  desc_committed_records_ = desc_file_records_;
}

void CatalogStore::Revert() {
  image_ = committed_;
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
  LoadCounters(header);
  free_list_sound_ = false;
  cache_.fill(std::nullopt);
  cache_[0] = header;
  buffer_ = header;
  current = 0;
}

// A journal synced once holds at least one frame, so its directory entry is on the device too.
void CatalogStore::SyncJournal() {
  if (journal_synced_ == journal_length_) return;
  journal_.Sync(journal_synced_ == 0);
  journal_synced_ = journal_length_;
}

void CatalogStore::WriteJournalIntoFiles() {
  if (!journal_.is_open()) return;
  // The journal is complete on the device before the catalog changes, so that a cut anywhere
  // below leaves a journal that the next open applies again.
  SyncJournal();
  for (int first = unsaved_low_; first <= unsaved_high_;) {
    if (!unsaved_[first]) {
      ++first;
      continue;
    }
    int last = first;
    for (int i = first + 1; i <= unsaved_high_ && i - last <= kCoalesceGap; ++i) {
      if (unsaved_[i]) last = i;
    }
    const auto offset = static_cast<std::size_t>(first) * kRecordSize;
    const auto end = std::min(static_cast<std::size_t>(last + 1) * kRecordSize, committed_.size());
    dta_.WriteAt(offset, std::span<const std::uint8_t>(committed_.data() + offset, end - offset));
    first = last + 1;
  }
  const bool descriptions = !desc_unsaved_.empty();
  if (descriptions) {
    OpenDescriptions();
    for (const auto& [offset, bytes] : desc_unsaved_) dt2_.WriteAt(offset, bytes);
  }
  dta_.Sync();
  if (descriptions) dt2_.Sync();
  journal_.Close();
  journal_ = DosFile();
  dos_.Delete(journal_file_);
  std::fill(unsaved_.begin(), unsaved_.end(), false);
  unsaved_low_ = 0;
  unsaved_high_ = -1;
  desc_unsaved_.clear();
}

// Applies the sound frames of a journal left behind to the image and keeps it open for the
// next commits; a journal without a sound frame belongs to a commit that never began to change
// the catalog and is deleted.
void CatalogStore::ReadJournalLeftBehind() {
  if (!dos_.Exists(journal_file_)) return;
  unclean_notice_ = true;
  DosFile journal;
  try {
    journal = dos_.Open(journal_file_, OpenMode::kRandom);
  } catch (const FileError&) {
    journal = dos_.Open(journal_file_, OpenMode::kInput);  // the catalog can still be read
  }
  const JournalReading reading = ReadJournal(
      journal.Size(),
      [&journal](std::uint64_t offset, std::span<std::uint8_t> out) {
        journal.ReadAt(offset, out);
        return true;
      },
      [this](const JournalEntry& entry) {
        if (entry.file == JournalEntry::File::kDescriptions) {
          desc_unsaved_[entry.offset] = entry.bytes;
          return;
        }
        ApplyJournalEntry(entry, image_);
        image_.resize((image_.size() + kRecordSize - 1) / kRecordSize * kRecordSize, 0);
        committed_length_ = std::max<std::uint64_t>(committed_length_, entry.offset + entry.bytes.size());
        const auto last = static_cast<int>((entry.offset + entry.bytes.size() - 1) / kRecordSize);
        for (auto i = static_cast<int>(entry.offset / kRecordSize); i <= last; ++i) {
          Mark(unsaved_, unsaved_low_, unsaved_high_, i);
        }
      });
  if (reading.frames == 0) {
    journal.Close();
    try {
      dos_.Delete(journal_file_);
    } catch (const FileError&) {
    }
    return;
  }
  journal_ = std::move(journal);
  journal_synced_ = 0;  // left by a program that may have stopped before its sync
  journal_length_ = reading.sound_bytes;
  journal_salt_ = reading.salt;
  journal_sequence_ = reading.next_sequence;
}

}  // namespace ox5
