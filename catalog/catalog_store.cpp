// Opening and closing the catalog, the image of the .DTA, the cache and the current record.
#include "catalog/catalog_store.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/pc.h"

namespace ox5 {

namespace {
// Dirty records closer than this are written together with the clean ones between them:
// one larger write costs less than two system calls.
constexpr int kCoalesceGap = 64;

Record ImageRecord(const std::vector<std::uint8_t>& image, int i) {
  return Record(std::span<const std::uint8_t, kRecordSize>(
      image.data() + static_cast<std::size_t>(i) * kRecordSize, kRecordSize));
}
}  // namespace

CatalogStore::CatalogStore(Dos& dos, WriteMode mode) : dos_(dos), mode_(mode) {}

CatalogStore::CatalogStore(Pc& pc, WriteMode mode) : CatalogStore(pc.dos, mode) {
  idle_target_ = std::make_shared<CatalogStore*>(this);
  pc.AddIdleHook([target = idle_target_] {
    if (*target != nullptr) (*target)->Flush();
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
  DosFile file = dos_.Open(catalog_file_, OpenMode::kRandom);
  // A catalog is at most kMaxRecords records; anything beyond cannot belong to it.
  const std::uint64_t limit = std::uint64_t{kMaxRecords} * kRecordSize;
  const auto size = static_cast<std::size_t>(std::min(file.Size(), limit));
  std::vector<std::uint8_t> image((size + kRecordSize - 1) / kRecordSize * kRecordSize, 0);
  if (size > 0) file.ReadAt(0, std::span<std::uint8_t>(image.data(), size));
  if (image.empty()) image.resize(kRecordSize, 0);  // a new, empty file reads as zero bytes

  const Record header = ImageRecord(image, 0);
  const int count = header.record_count();
  if (size > 0 && header.kind() != kind::kHeader) {
    throw FileError(err::kCatalogDamaged, catalog_file_ + " has no catalog header");
  }
  if (count < 0) throw FileError(err::kCatalogDamaged, catalog_file_ + ": negative record_count");
  // Records the header counts but the file lacks read as zero bytes.
  image.resize(std::max(image.size(), static_cast<std::size_t>(count) * kRecordSize), 0);

  counters_.record_count = count;
  counters_.disk_count = header.disk_count();
  counters_.path_count = header.path_count();
  counters_.file_count = header.file_count();
  counters_.free_head = header.free_head();
  counters_.free_count = header.free_count();
  counters_.desc_free_head = header.desc_free_head();
  counters_.desc_free_count = header.desc_free_count();
  counters_.desc_record_count = header.desc_record_count();
  counters_.desc_record_length =
      header.desc_record_length() == 0 ? kDefaultDescRecordLength : header.desc_record_length();

  dta_ = std::move(file);
  image_ = std::move(image);
  dirty_.assign(image_.size() / kRecordSize, false);
  dirty_low_ = 0;
  dirty_high_ = -1;
  write_failed_ = false;
  cache_.fill(std::nullopt);
  cache_[0] = header;
  buffer_ = header;
  current = 0;
  open_ = true;
}

void CatalogStore::CloseCatalog() {
  if (!open_) return;
  if (counters_.record_count != 0) {
    MakeHeaderCurrent();
    buffer_.set_record_count(counters_.record_count);
    buffer_.set_disk_count(counters_.disk_count);
    buffer_.set_path_count(counters_.path_count);
    buffer_.set_file_count(counters_.file_count);
    buffer_.set_free_head(counters_.free_head);
    buffer_.set_free_count(counters_.free_count);
    buffer_.set_desc_free_head(counters_.desc_free_head);
    buffer_.set_desc_free_count(counters_.desc_free_count);
    buffer_.set_desc_record_count(counters_.desc_record_count);
    buffer_.set_desc_record_length(counters_.desc_record_length);
    cache_[0] = buffer_;
    // In write-through mode the slots already equal the file; in write-back mode they are
    // the only copy. Either way they go out with the header, in as few writes as possible.
    for (int i = 0; i < kCacheSlots && i < counters_.record_count; ++i) {
      if (cache_[i]) StoreImage(i, *cache_[i]);
    }
  }
  WritePending();  // throws on a failed write: the catalog stays open and the next close tries again
  cache_.fill(std::nullopt);
  dta_.Close();
  if (desc_open_) dt2_.Close();
  open_ = false;
  desc_open_ = false;
}

void CatalogStore::Flush() {
  // After a failed write the key waits leave the file alone until the next change, so that
  // the error screen's own key wait does not fail again.
  if (open_ && !write_failed_) WritePending();
}

void CatalogStore::WritePending() {
  if (dirty_high_ < dirty_low_) return;
  // Every run is tried, as every record write would be; a run that fails stays pending and is
  // tried again after the next change or at close. The first failure is reported.
  std::optional<FileError> failure;
  for (int first = dirty_low_; first <= dirty_high_;) {
    if (!dirty_[first]) {
      ++first;
      continue;
    }
    int last = first;
    for (int i = first + 1; i <= dirty_high_ && i - last <= kCoalesceGap; ++i) {
      if (dirty_[i]) last = i;
    }
    const auto offset = static_cast<std::size_t>(first) * kRecordSize;
    const auto length = static_cast<std::size_t>(last - first + 1) * kRecordSize;
    try {
      dta_.WriteAt(offset, std::span<const std::uint8_t>(image_.data() + offset, length));
      std::fill(dirty_.begin() + first, dirty_.begin() + last + 1, false);
    } catch (const FileError& e) {
      if (!failure) failure = e;
    }
    first = last + 1;
  }
  if (failure) {
    write_failed_ = true;
    throw *failure;
  }
  dirty_low_ = 0;
  dirty_high_ = -1;
}

void CatalogStore::CheckLink(int i) const {
  if (i < 0 || (i > 0 && i >= counters_.record_count)) {
    throw FileError(err::kCatalogDamaged, catalog_file_ + ": link to record " + std::to_string(i) +
                                              " outside the catalog (record_count " +
                                              std::to_string(counters_.record_count) + ")");
  }
}

void CatalogStore::CheckWalk(int& steps) const {
  if (++steps > counters_.record_count) {
    throw FileError(err::kCatalogDamaged, catalog_file_ + ": a chain runs in a circle");
  }
}

Record CatalogStore::Fetch(int i) const {
  if (i < kCacheSlots && cache_[i]) return *cache_[i];
  return ImageRecord(image_, i);
}

void CatalogStore::StoreImage(int i, const Record& r) {
  const auto offset = static_cast<std::size_t>(i) * kRecordSize;
  if (image_.size() < offset + kRecordSize) {
    image_.resize(offset + kRecordSize, 0);
    dirty_.resize(image_.size() / kRecordSize, false);
  }
  std::copy(r.bytes().begin(), r.bytes().end(), image_.begin() + static_cast<std::ptrdiff_t>(offset));
  dirty_[i] = true;
  write_failed_ = false;  // the program goes on writing: the next key wait tries the file again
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
  current = i;
}

void CatalogStore::ReadChainMember(int i, char member_kind, int owner) {
  ReadRecord(i);
  if (buffer_.kind() != member_kind || buffer_.parent() != owner) {
    throw FileError(err::kCatalogDamaged,
                    catalog_file_ + ": record " + std::to_string(i) + " is no \"" +
                        std::string(1, member_kind) + "\" record of record " + std::to_string(owner) +
                        " where its chain leads");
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
  current = 0;
}

void CatalogStore::WriteRecord() {
  CheckLink(current);
  if (current < kCacheSlots) cache_[current] = buffer_;
  if (mode_ == WriteMode::kWriteThrough || current >= kCacheSlots) StoreImage(current, buffer_);
}

void CatalogStore::WriteUnlessHeader() {
  if (current != 0) WriteRecord();
}

void CreateCatalogFile(Dos& dos, std::string_view catalog_file) {
  Record header;
  header.set_kind(kind::kHeader);
  header.set_record_count(1);
  const auto& bytes = header.bytes();
  dos.WriteFileAtomically(catalog_file,
                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace ox5
