#pragma once
// Builds the bytes of a catalog pair directly, entry by entry, each appended at the end of the
// file and of its chain with every link, count and header counter set. Independent of the
// record access, so that its results can be compared with what the record access writes, and
// so that a test can damage single fields afterwards through record(). A catalog as years of
// editing leave it has disks on the file in another order than their chain, and free records
// of both files among the others: AddDiskAtHead, AddFree and AddFreeDescription.
#include <optional>
#include <string_view>
#include <vector>

#include "catalog/catalog_check.h"
#include "catalog/records.h"

namespace ox5 {

class CatalogBuilder {
 public:
  explicit CatalogBuilder(int desc_record_length = kDefaultDescRecordLength);

  int AddDisk(std::string_view name, int disk_type = 5, double free_kb = 0);
  // A disk put at the head of the disk chain: disks added so in reverse lie on the file in
  // the reverse of their chain order.
  int AddDiskAtHead(std::string_view name, int disk_type = 5, double free_kb = 0);
  // Appended at the end of the disk's path chain: add paths in pre-order.
  int AddPath(int disk, std::string_view name, int level, double total_size = 0);
  int AddFile(int path, std::string_view name, std::string_view ext, double size = 0, int date_key = 0,
              int attributes = 0x20);
  // A deleted record (a file once, "GONE"), pushed on the free list.
  int AddFree();
  // A new "S" record in the .DT2 for entry index (0 for the catalog itself); returns its number.
  // owner: what the record stores as its owner, index + 1 unless given (the copy and the
  // conversion store the index itself).
  int Describe(int index, std::string_view category, std::string_view description,
               std::optional<int> owner = std::nullopt);
  // A freed .DT2 record ("D" throughout), pushed on the description free list.
  int AddFreeDescription();

  Record& header() { return records_[0]; }
  Record& record(int i) { return records_.at(static_cast<std::size_t>(i)); }
  DescriptionRecord& description(int n) { return descriptions_.at(static_cast<std::size_t>(n - 1)); }
  int record_count() const { return static_cast<int>(records_.size()); }
  int description_count() const { return static_cast<int>(descriptions_.size()); }

  CatalogBytes Bytes() const;

 private:
  int Append(char kind, int parent);
  std::vector<Record> records_;
  std::vector<int> last_child_;  // the end of each record's child chain, as built
  std::vector<DescriptionRecord> descriptions_;
  int desc_record_length_;
};

}  // namespace ox5
