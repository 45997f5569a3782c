// Opening and closing the catalog, the image of the .DTA, the cache and the current record.
#include "catalog/catalog_store.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "catalog/catalog_writer.h"
#include "platform/codepage/dos_text.h"
#include "platform/pc/pc.h"

namespace ox5 {

CatalogStore::CatalogStore(Dos& dos, WriteMode mode) : dos_(dos), mode_(mode), commits_(dos) {}

CatalogStore::CatalogStore(Pc& pc, WriteMode mode) : CatalogStore(pc.dos, mode) {
  idle_target_ = std::make_shared<CatalogStore*>(this);
  pc.AddIdleHook([target = idle_target_](Pc::Idle idle) {
    if (*target == nullptr) return;
    if (idle == Pc::Idle::kWait) {
      (*target)->Flush();
    } else {
      (*target)->FlushAtPoll();
    }
  });
}

CatalogStore::~CatalogStore() {
  if (idle_target_) *idle_target_ = nullptr;
  try {
    CloseCatalog();
  } catch (const FileError&) {
    // Nothing can be reported from here; the error screen saw the same failure before.
  }
}

void CatalogStore::SetFileNames(std::string catalog_file, std::string description_file) {
  catalog_file_ = std::move(catalog_file);
  description_file_ = std::move(description_file);
}

void CatalogStore::OpenCatalog() {
  if (open_) return;
  SettleBeforeOpen();
  DosFile file = dos_.Open(catalog_file_, OpenMode::kRandom);
  // Two programs must not change one catalog at once; the lock goes with the file's close,
  // and with the program on any way out.
  if (!file.TryLock()) throw FileError(err::kCatalogInUse, catalog_file_ + ": in use by another program");
  // A catalog is at most kMaxRecords records; anything beyond cannot belong to it.
  const std::uint64_t limit = std::uint64_t{kMaxRecords} * kRecordSize;
  const auto size = static_cast<std::size_t>(std::min(file.Size(), limit));
  image_.assign((size + kRecordSize - 1) / kRecordSize * kRecordSize, 0);
  if (size > 0) file.ReadAt(0, std::span<std::uint8_t>(image_.data(), size));
  desc_changed_.clear();
  dta_ = std::move(file);
  commits_.Begin(catalog_file_, image_, size);
  if (image_.empty()) image_.assign(kRecordSize, 0);  // a new, empty file reads as zero bytes

  const Record header = ImageRecord(image_, 0);
  const int count = header.record_count();
  const bool refused = (commits_.dta_length() > 0 && header.kind() != kind::kHeader) || count < 0;
  if (refused) {
    dta_ = DosFile();
    commits_.Release();
    throw FileError(err::kCatalogDamaged,
                    catalog_file_ + (count < 0 ? ": negative record_count" : " has no catalog header"));
  }
  // Records the header counts but the file lacks read as zero bytes.
  image_.resize(std::max(image_.size(), static_cast<std::size_t>(count) * kRecordSize), 0);
  commits_.TakeAsCommitted(image_);
  // Room for the most records a catalog holds (pages are touched only as they fill): a disk
  // read appends thousands, and growing by doubling would copy the image to fresh memory
  // again and again.
  image_.reserve(std::size_t{kMaxRecords} * kRecordSize);
  StartFromImage();
  open_ = true;
  last_commit_ = std::chrono::steady_clock::now();
  LoadLongNamesOfCatalog();
  if (commits_.unsaved()) {
    try {
      SaveJournal();
    } catch (const FileError&) {
      // A full or write-protected disk: the catalog is used from memory, and the journal
      // stays for the next Save or open.
    }
  }
}

void CatalogStore::CloseCatalog() {
  if (!open_) return;
  try {
    Save();
  } catch (const FileError&) {
    // The catalog stays as of its last commit (the journal, when it holds any, is applied at
    // the next open); the program can still end.
    ReleaseFiles();
    throw;
  }
  ReleaseFiles();
}

void CatalogStore::ReleaseFiles() {
  cache_.fill(std::nullopt);
  long_names_.Clear();
  long_names_changed_ = false;
  open_ = false;
  desc_open_ = false;
  // The journal is already deleted after a Save, or holds what the next open applies.
  commits_.Release();
  dt2_ = DosFile();
  dta_ = DosFile();
}

void CatalogStore::Flush() {
  if (open_) Commit();
}

void CatalogStore::FlushAtPoll() {
  // A closed catalog has nothing to commit: no clock read for it at every poll.
  if (open_ && std::chrono::steady_clock::now() - last_commit_ >= kPollCommitInterval) Commit();
}

void CatalogStore::CheckLink(int i) const {
  if (i < 0 || (i > 0 && i >= counters_.record_count)) {
    throw FileError(err::kCatalogDamaged, catalog_file_ + ": link to record " + std::to_string(i) +
                                              " outside the catalog (record_count " +
                                              std::to_string(counters_.record_count) + ")");
  }
}

// Records move between the image and the buffer all the time: as one fixed-size copy each.
Record ImageRecord(const std::vector<std::uint8_t>& image, int i) {
  Record r;
  std::memcpy(r.bytes().data(), image.data() + static_cast<std::size_t>(i) * kRecordSize, kRecordSize);
  return r;
}

Record CatalogStore::Fetch(int i) const {
  if (i < kCacheSlots && cache_[i]) return *cache_[i];
  return ImageRecord(image_, i);
}

void CatalogStore::StoreImage(int i, const Record& r) {
  const auto offset = static_cast<std::size_t>(i) * kRecordSize;
  if (image_.size() < offset + kRecordSize) image_.resize(offset + kRecordSize, 0);
  // Grown ahead: a disk read appends records one by one, and the marks are only ever indexed.
  if (dirty_.size() <= static_cast<std::size_t>(i))
    dirty_.resize(std::max<std::size_t>(i + 1, 2 * dirty_.size()), false);
  std::memcpy(image_.data() + offset, r.bytes().data(), kRecordSize);
  dirty_[i] = true;
  if (dirty_high_ < dirty_low_) {
    dirty_low_ = dirty_high_ = i;
  } else {
    dirty_low_ = std::min(dirty_low_, i);
    dirty_high_ = std::max(dirty_high_, i);
  }
}

void CatalogStore::ReadRecord(int i) {
  CheckLink(i);
  buffer_ = Fetch(i);
  if (i < kCacheSlots) cache_[i] = buffer_;
  current_ = i;
}

Record CatalogStore::RecordAt(int i) const {
  CheckLink(i);
  return Fetch(i);
}

void CatalogStore::ReadChainMember(int i, char member_kind, int owner) {
  ReadRecord(i);
  if (buffer_.kind() != member_kind || buffer_.parent() != owner) {
    throw FileError(err::kCatalogDamaged, catalog_file_ + ": record " + std::to_string(i) + " is no \"" +
                                              std::string(1, member_kind) + "\" record of record " +
                                              std::to_string(owner) + " where its chain leads");
  }
}

void CatalogStore::ReadOrHeader(int i) {
  if (i == 0) {
    MakeHeaderCurrent();
  } else {
    ReadRecord(i);
  }
}

void CatalogStore::MakeHeaderCurrent() {
  buffer_ = cache_[0] ? *cache_[0] : Record();
  buffer_.set_kind(kind::kHeader);
  current_ = 0;
}

void CatalogStore::WriteRecord() {
  CheckLink(current_);
  if (current_ < kCacheSlots) cache_[current_] = buffer_;
  if (mode_ == WriteMode::kWriteThrough || current_ >= kCacheSlots) StoreImage(current_, buffer_);
}

void CatalogStore::WriteRecord(int i, const Record& r) {
  current_ = i;
  buffer_ = r;
  WriteRecord();
}

void CatalogStore::WriteUnlessHeader() {
  if (current_ != 0) WriteRecord();
}

// A new catalog that a copy or conversion committed under this name but did not put in place
// (it was killed) is put in place first, so that no change goes to the catalog it replaces.
// Best effort: where it cannot be done the catalog is opened as it is.
void CatalogStore::SettleBeforeOpen() {
  const std::string& file = catalog_file_;
  if (file.size() < 4 ||
      !std::equal(file.end() - 4, file.end(), ".DTA", [](char a, char b) { return Cp437Upper(a) == b; }))
    return;
  try {
    SettleCatalogInstall(dos_, file.substr(0, file.size() - 4));
  } catch (const FileError&) {
  }
}

void CreateCatalogFile(Dos& dos, std::string_view catalog_file) {
  const std::string journal = JournalFileName(catalog_file);
  if (dos.Exists(journal)) dos.Delete(journal);
  DeleteLongNames(dos, catalog_file);
  Record header;
  header.set_kind(kind::kHeader);
  header.set_record_count(1);
  const auto& bytes = header.bytes();
  dos.WriteFileAtomically(catalog_file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace ox5
