// The description file: L-byte records numbered from 1, opened on first need.
#include <algorithm>
#include <string>
#include <utility>

#include "catalog/catalog_store.h"

namespace ox5 {

void CatalogStore::OpenDescriptions() {
  if (desc_open_) return;
  const int length = counters_.desc_record_length;
  if (!IsDescRecordLength(length)) {
    throw FileError(err::kCatalogDamaged, catalog_file_ + ": description record length " + std::to_string(length));
  }
  dt2_ = dos_.Open(description_file_, OpenMode::kRandom);
  std::uint64_t size = dt2_.Size();
  // Committed records that a journal left behind still holds count as written.
  if (const auto& unsaved = commits_.unsaved_descriptions(); !unsaved.empty()) {
    const auto& [offset, bytes] = *unsaved.rbegin();
    size = std::max<std::uint64_t>(size, offset + bytes.size());
  }
  // Description numbers are 16-bit: records beyond the last one a reference can name do not
  // count, however long the file is.
  const std::uint64_t l = static_cast<std::uint64_t>(length);
  const std::uint64_t most = std::uint64_t{kMaxRecords};
  counters_.desc_record_count = static_cast<int>(std::min((size + l / 2) / l, most));
  desc_file_records_ = static_cast<int>(std::min((size + l - 1) / l, most));
  desc_committed_records_ = desc_file_records_;
  desc_buffer_ = DescriptionRecord(length);
  desc_open_ = true;
}

std::uint64_t CatalogStore::DescOffset(int n) const {
  return static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(desc_buffer_.length());
}

void CatalogStore::CheckDescription(int n, int limit) const {
  if (n < 1 || n > limit) {
    throw FileError(err::kCatalogDamaged,
                    description_file_ + ": description record " + std::to_string(n) + " outside the file");
  }
}

void CatalogStore::ReadDescription(int n) {
  OpenDescriptions();
  CheckDescription(n, desc_file_records_);
  const std::uint64_t offset = DescOffset(n);
  for (const auto* changes : {&std::as_const(desc_changed_), &commits_.unsaved_descriptions()}) {
    if (const auto found = changes->find(offset); found != changes->end()) {
      auto& out = desc_buffer_.bytes();
      std::fill(out.begin(), out.end(), std::uint8_t{0});
      std::copy_n(found->second.begin(), std::min(found->second.size(), out.size()), out.begin());
      return;
    }
  }
  dt2_.ReadAt(offset, desc_buffer_.bytes());
}

void CatalogStore::WriteDescription(int n) {
  OpenDescriptions();
  // The file grows by one record at most, and never past the last number a reference can hold.
  CheckDescription(n, std::min(desc_file_records_ + 1, kMaxRecords));
  const auto& bytes = desc_buffer_.bytes();
  desc_changed_[DescOffset(n)].assign(bytes.begin(), bytes.end());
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
  if (head == 0) return ++counters_.desc_record_count;
  ReadDescription(head);
  if (desc_buffer_.kind() != kind::kFree) {
    throw FileError(err::kCatalogDamaged,
                    description_file_ + ": the free description record " + std::to_string(head) + " is in use");
  }
  counters_.desc_free_head = desc_buffer_.next_free();
  --counters_.desc_free_count;
  return head;
}

}  // namespace ox5
