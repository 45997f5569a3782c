// The description file: L-byte records numbered from 1, opened on first need.
#include <string>

#include "catalog/catalog_store.h"

namespace ox5 {

namespace {
constexpr int kMaxDescRecordLength = kDescHeaderSize + 49;  // description width 0-49
}

void CatalogStore::OpenDescriptions() {
  if (desc_open_) return;
  const int length = counters_.desc_record_length;
  if (length < kDescHeaderSize || length > kMaxDescRecordLength) {
    throw FileError(err::kCatalogDamaged, catalog_file_ + ": description record length " +
                                              std::to_string(length));
  }
  dt2_ = dos_.Open(description_file_, OpenMode::kRandom);
  const std::uint64_t size = dt2_.Size();
  const std::uint64_t l = static_cast<std::uint64_t>(length);
  counters_.desc_record_count = static_cast<int>((size + l / 2) / l);
  desc_file_records_ = static_cast<int>((size + l - 1) / l);
  desc_buffer_ = DescriptionRecord(length);
  desc_open_ = true;
}

void CatalogStore::CheckDescription(int n, int limit) const {
  if (n < 1 || n > limit) {
    throw FileError(err::kCatalogDamaged, description_file_ + ": description record " +
                                              std::to_string(n) + " outside the file");
  }
}

void CatalogStore::ReadDescription(int n) {
  OpenDescriptions();
  CheckDescription(n, desc_file_records_);
  const auto length = static_cast<std::uint64_t>(desc_buffer_.length());
  dt2_.ReadAt(static_cast<std::uint64_t>(n - 1) * length, desc_buffer_.bytes());
}

void CatalogStore::WriteDescription(int n) {
  OpenDescriptions();
  CheckDescription(n, desc_file_records_ + 1);  // the file grows by one record at most
  const auto length = static_cast<std::uint64_t>(desc_buffer_.length());
  dt2_.WriteAt(static_cast<std::uint64_t>(n - 1) * length, desc_buffer_.bytes());
  if (n > desc_file_records_) desc_file_records_ = n;
}

void CatalogStore::FreeDescription(int n) {
  OpenDescriptions();
  CheckDescription(n, desc_file_records_);
  desc_buffer_.Fill(static_cast<std::uint8_t>(kind::kFree));
  desc_buffer_.set_next_free(counters_.desc_free_head);
  WriteDescription(n);
  ++counters_.desc_free_count;
  counters_.desc_free_head = n;
}

int CatalogStore::AllocateDescription() {
  OpenDescriptions();
  const int head = counters_.desc_free_head;
  if (head == 0) return ++counters_.desc_record_count;  // the file grows by one record
  ReadDescription(head);
  // Reusing a record that is in use would overwrite another entry's description.
  if (desc_buffer_.owner() != 0 && desc_buffer_.kind() != kind::kFree) {
    throw FileError(err::kCatalogDamaged, description_file_ + ": free list names description " +
                                              std::to_string(head) + ", which is in use");
  }
  counters_.desc_free_head = desc_buffer_.next_free();
  --counters_.desc_free_count;
  return head;
}

void CatalogStore::WriteDescriptionCounters() {
  MakeHeaderCurrent();
  buffer_.set_desc_free_head(counters_.desc_free_head);
  buffer_.set_desc_free_count(counters_.desc_free_count);
  buffer_.set_desc_record_count(counters_.desc_record_count);
  WriteRecord();
}

}  // namespace ox5
