// The journal of a catalog's commits, their save into the catalog files, and the journal a
// program left behind applied at open.
#include "catalog/catalog_commits.h"

#include <algorithm>
#include <random>
#include <utility>

namespace ox5 {

namespace {
// Records closer than this are written together with the unchanged ones between them: one
// larger write costs less than two system calls.
constexpr int kCoalesceGap = 64;
}  // namespace

void CatalogCommits::Begin(std::string_view catalog_file, std::vector<std::uint8_t>& dta, std::uint64_t file_length) {
  committed_length_ = file_length;
  unsaved_.assign(dta.size() / kRecordSize, false);
  unsaved_low_ = 0;
  unsaved_high_ = -1;
  desc_unsaved_.clear();
  journal_file_ = JournalFileName(catalog_file);
  journal_ = DosFile();
  journal_length_ = 0;
  journal_sequence_ = 1;
  ApplyLeftJournal(dta);  // the catalog as of the last commit of a program that did not close
}

void CatalogCommits::TakeAsCommitted(const std::vector<std::uint8_t>& dta) {
  committed_ = dta;
  // Room for the most records a catalog holds (pages are touched only as they fill): a disk
  // read appends thousands, and growing by doubling would copy the image to fresh memory
  // again and again.
  committed_.reserve(std::size_t{kMaxRecords} * kRecordSize);
  unsaved_.resize(dta.size() / kRecordSize, false);
}

void CatalogCommits::Release() { journal_ = DosFile(); }

bool CatalogCommits::Holds(int i, const Record& r) const {
  const auto offset = static_cast<std::size_t>(i) * kRecordSize;
  return offset + kRecordSize <= committed_length_ &&
         std::equal(r.bytes().begin(), r.bytes().end(), committed_.begin() + static_cast<std::ptrdiff_t>(offset));
}

bool CatalogCommits::TakeUncleanNotice() { return std::exchange(unclean_notice_, false); }

void CatalogCommits::MarkUnsaved(int i) {
  // Grown ahead: the commit after a disk read marks thousands of new records one by one.
  if (unsaved_.size() <= static_cast<std::size_t>(i)) {
    unsaved_.resize(std::max(static_cast<std::size_t>(i) + 1, 2 * unsaved_.size()), false);
  }
  unsaved_[static_cast<std::size_t>(i)] = true;
  if (unsaved_high_ < unsaved_low_) {
    unsaved_low_ = unsaved_high_ = i;
  } else {
    unsaved_low_ = std::min(unsaved_low_, i);
    unsaved_high_ = std::max(unsaved_high_, i);
  }
}

void CatalogCommits::Append(JournalFrame& changes, DosFile& dta, DosFile* dt2) {
  if (!journal_.is_open()) {
    // A write-protected catalog file is found before anything is committed, not at the save.
    dta.WriteAt(0, {});
    if (dt2 != nullptr) dt2->WriteAt(0, {});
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

void CatalogCommits::Accept(const JournalFrame& changes) {
  changes.ForEachEntry([this](const JournalEntry& entry) {
    if (entry.file == JournalEntry::File::kDescriptions) {
      desc_unsaved_[entry.offset] = entry.bytes;
      return;
    }
    ApplyJournalEntry(entry, committed_);
    committed_length_ = std::max<std::uint64_t>(committed_length_, entry.offset + entry.bytes.size());
    MarkUnsaved(static_cast<int>(entry.offset / kRecordSize));
  });
}

// A journal synced once holds at least one frame, so its directory entry is on the device too.
void CatalogCommits::Sync() {
  if (!journal_.is_open() || journal_synced_ == journal_length_) return;
  journal_.Sync(journal_synced_ == 0);
  journal_synced_ = journal_length_;
}

void CatalogCommits::SaveInto(DosFile& dta, const std::function<DosFile&()>& open_dt2) {
  if (!journal_.is_open()) return;
  // The journal is complete on the device before the catalog changes, so that a cut anywhere
  // below leaves a journal that the next open applies again.
  Sync();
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
    dta.WriteAt(offset, std::span<const std::uint8_t>(committed_.data() + offset, end - offset));
    first = last + 1;
  }
  DosFile* dt2 = nullptr;
  if (!desc_unsaved_.empty()) {
    dt2 = &open_dt2();
    for (const auto& [offset, bytes] : desc_unsaved_) dt2->WriteAt(offset, bytes);
  }
  dta.Sync();
  if (dt2 != nullptr) dt2->Sync();
  journal_.Close();
  journal_ = DosFile();
  dos_.Delete(journal_file_);
  std::fill(unsaved_.begin(), unsaved_.end(), false);
  unsaved_low_ = 0;
  unsaved_high_ = -1;
  desc_unsaved_.clear();
}

// Applies the sound frames of a journal left behind to dta and keeps it open for the next
// commits; a journal without a sound frame belongs to a commit that never began to change the
// catalog and is deleted.
void CatalogCommits::ApplyLeftJournal(std::vector<std::uint8_t>& dta) {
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
      [this, &dta](const JournalEntry& entry) {
        if (entry.file == JournalEntry::File::kDescriptions) {
          desc_unsaved_[entry.offset] = entry.bytes;
          return;
        }
        ApplyJournalEntry(entry, dta);
        dta.resize((dta.size() + kRecordSize - 1) / kRecordSize * kRecordSize, 0);
        committed_length_ = std::max<std::uint64_t>(committed_length_, entry.offset + entry.bytes.size());
        const auto last = static_cast<int>((entry.offset + entry.bytes.size() - 1) / kRecordSize);
        for (auto i = static_cast<int>(entry.offset / kRecordSize); i <= last; ++i) MarkUnsaved(i);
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
