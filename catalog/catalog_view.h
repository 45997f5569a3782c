#pragma once
// A whole catalog pair read into memory and only read: the catalog a copy is made from, or
// one side of a comparison. Every link is checked before it is followed and every chain is
// walked once at most: a damaged catalog throws FileError(err::kCatalogDamaged) instead of
// giving records that are not the catalog's.
#include <string>
#include <vector>

#include "catalog/long_names.h"
#include "catalog/records.h"
#include "platform/dos/dos.h"

namespace ox5 {

class CatalogView {
 public:
  // Reads NAME.DTA and, when it exists, NAME.DT2, as of the last commit (ReadCommittedCatalog:
  // a journal left beside them applied in memory, nothing written). A missing .DTA throws
  // FileError 53.
  void Open(Dos& dos, const std::string& catalog_file, const std::string& description_file);
  void Close();

  const Record& header() const { return header_; }
  int desc_record_length() const { return desc_length_; }  // L, 64 for a header field of 0
  int desc_width() const { return desc_length_ - kDescHeaderSize; }
  int desc_record_count() const { return desc_records_; }  // the .DT2 size / L

  // The disk records of the header's chain, in chain order (at most limit + 1 of them, so a
  // caller can tell that there are more than limit).
  std::vector<Record> Disks(int limit) const;
  // The path indexes of a disk: none when its path count or first-path link is 0; a record
  // that is not a path ends the chain. The number found must equal the disk's path count.
  std::vector<int> Paths(const Record& disk) const;
  // The file indexes of a path; their number must equal the path's file count.
  std::vector<int> Files(const Record& path) const;
  const Record& At(int index) const;
  // A hint that record index is read soon: its bytes are fetched toward the processor
  // meanwhile. Nothing else changes; any index will do.
  void Prefetch(int index) const {
    if (index > 0 && static_cast<std::size_t>(index) < records_.size()) __builtin_prefetch(&records_[index]);
  }

  // The entries of the .DTL beside the catalog that hold for its records.
  const LongNames& long_names() const { return long_names_; }

  // Description record n (1-based) of the source .DT2.
  DescriptionRecord ReadDescription(int n) const;

  // Walks the whole tree once: no record is reached twice, every count agrees with its
  // chain and every description link names a record of the .DT2.
  void CheckTree() const;

 private:
  void CheckDescription(const Record& r) const;

  Record header_;
  std::vector<Record> records_;  // index 0 is the header
  int desc_length_ = kDefaultDescRecordLength;
  int desc_records_ = 0;
  std::vector<std::uint8_t> descriptions_;
  LongNames long_names_;
};

}  // namespace ox5
