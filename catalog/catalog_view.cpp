#include "catalog/catalog_view.h"

#include <algorithm>
#include <utility>

#include "catalog/catalog_check.h"
#include "catalog/chain_walk.h"
#include "catalog/path_order.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
[[noreturn]] void Damaged(const std::string& what) { throw FileError(err::kCatalogDamaged, what); }
}  // namespace

void CatalogView::Open(Dos& dos, const std::string& catalog_file, const std::string& description_file) {
  Close();
  // A catalog that never had descriptions may have no .DT2 at all. A journal that a program
  // left beside the pair is applied in memory: the catalog as of that program's last commit,
  // never the files half saved.
  CatalogBytes files = ReadCommittedCatalog(dos, catalog_file, description_file);
  const std::size_t file_records = files.dta.size() / kRecordSize;
  if (file_records < 1) Damaged(catalog_file + " holds no header");
  std::copy_n(files.dta.begin(), kRecordSize, header_.bytes().begin());
  if (header_.kind() != kind::kHeader) Damaged(catalog_file + " does not start with a header");
  // Links are valid below both the header's record count and the end of the file.
  const std::size_t count = std::min(file_records, static_cast<std::size_t>(std::max(header_.record_count(), 1)));
  records_.assign(count, Record());
  for (std::size_t i = 0; i < count; ++i) {
    std::copy_n(files.dta.begin() + static_cast<std::ptrdiff_t>(i * kRecordSize), kRecordSize,
                records_[i].bytes().begin());
  }

  desc_length_ = DescRecordLengthOf(header_);
  if (!IsDescRecordLength(desc_length_)) Damaged("description record length outside 15-64");
  if (files.dt2) descriptions_ = std::move(*files.dt2);
  long_names_ = ValidLongNames(files.long_names, files.dta);
  desc_records_ = static_cast<int>(descriptions_.size() / static_cast<std::size_t>(desc_length_));
}

void CatalogView::Close() {
  header_ = Record();
  records_.clear();
  descriptions_.clear();
  long_names_.Clear();
  desc_length_ = kDefaultDescRecordLength;
  desc_records_ = 0;
}

const Record& CatalogView::At(int index) const {
  if (index < 1 || static_cast<std::size_t>(index) >= records_.size())
    Damaged("link " + std::to_string(index) + " outside the catalog");
  return records_[static_cast<std::size_t>(index)];
}

std::vector<Record> CatalogView::Disks(int limit) const {
  std::vector<Record> disks;
  // A circle is told at its first record reached again, however few disks are asked for.
  std::vector<bool> reached(records_.size(), false);
  ChainWalk walk(static_cast<int>(records_.size()), kind::kDisk);
  for (int link = header_.first_disk(); static_cast<int>(disks.size()) <= limit && walk.Enter(link);) {
    const Record& disk = At(link);
    if (!walk.Holds(disk)) Damaged("disk chain reaches a record that is not a disk");
    if (reached[static_cast<std::size_t>(link)]) Damaged("disk chain loops");
    reached[static_cast<std::size_t>(link)] = true;
    disks.push_back(disk);
    link = disk.next();
  }
  return disks;
}

std::vector<int> CatalogView::Paths(const Record& disk) const {
  std::vector<int> paths;
  if (disk.child_count() == 0 || disk.first_child() == 0) return paths;
  ChainWalk walk(static_cast<int>(records_.size()), kind::kPath);
  for (int link = disk.first_child(); walk.Enter(link);) {
    const Record& path = At(link);
    if (!walk.Holds(path)) break;  // the count below tells a chain cut short
    paths.push_back(link);
    link = path.next();
  }
  if (walk.stop() == ChainStop::kTooLong) Damaged("path chain loops");
  if (static_cast<int>(paths.size()) != disk.child_count())
    Damaged("path count of disk " + disk.disk_name() + " differs from its path chain");
  return paths;
}

std::vector<int> CatalogView::Files(const Record& path) const {
  std::vector<int> files;
  ChainWalk walk(static_cast<int>(records_.size()), kind::kFile);
  for (int link = path.first_child(); walk.Enter(link);) {
    const Record& file = At(link);
    if (!walk.Holds(file)) Damaged("file chain reaches a record that is not a file");
    files.push_back(link);
    link = file.next();
  }
  if (walk.damaged()) Damaged("file chain loops");
  if (static_cast<int>(files.size()) != path.path_file_count())
    Damaged("file count of path " + path.dir_name() + " differs from its file chain");
  return files;
}

DescriptionRecord CatalogView::ReadDescription(int n) const {
  if (n < 1 || n > desc_records_) Damaged("description link " + std::to_string(n) + " outside the .DT2");
  DescriptionRecord d(desc_length_);
  const auto from = descriptions_.begin() + static_cast<std::ptrdiff_t>(n - 1) * desc_length_;
  std::copy(from, from + desc_length_, d.bytes().begin());
  return d;
}

void CatalogView::CheckDescription(const Record& r) const {
  const int d = r.description_ref();
  if (d < 0 || d > desc_records_) Damaged("description link " + std::to_string(d) + " outside the .DT2");
  // A freed record ("D") or one of no kind would be taken for a description in use.
  if (d > 0 && ReadDescription(d).kind() != kind::kDescription) {
    Damaged("description link " + std::to_string(d) + " names no description in use");
  }
}

void CatalogView::CheckTree() const {
  std::vector<bool> reached(records_.size(), false);
  auto reach = [&](int index) {
    const Record& r = At(index);  // a link outside the catalog is refused before it is marked
    if (reached[static_cast<std::size_t>(index)]) Damaged("a record is linked twice");
    reached[static_cast<std::size_t>(index)] = true;
    CheckDescription(r);
  };
  CheckDescription(header_);
  ChainWalk disks(static_cast<int>(records_.size()), kind::kDisk);
  for (int link = header_.first_disk(); disks.Enter(link); link = At(link).next()) {
    reach(link);
    if (!disks.Holds(At(link))) Damaged("disk chain reaches a record that is not a disk");
    int last_level = -1;
    for (int p : Paths(At(link))) {
      reach(p);
      // A copy of a disk whose paths are out of order would not check clean.
      if (PathOrderOf(last_level, At(p)).any())
        Damaged("path record " + std::to_string(p) + " is out of order in its disk");
      last_level = At(p).level();
      for (int f : Files(At(p))) reach(f);
    }
  }
}

}  // namespace ox5
