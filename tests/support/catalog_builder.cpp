/*
 * Keeps a catalog in memory as a list of records, where a record's index is its position in the
 * file and index 0 is the header. As the header is nobody's child, a link of 0 can mean "none".
 * Entries are added parent first, because a child is linked by its parent's index. records_ and
 * last_child_ must grow together, one element each per record, and Bytes finally joins the records
 * in index order.
 */
#include "tests/support/catalog_builder.h"

namespace ox5 {

CatalogBuilder::CatalogBuilder(int desc_record_length) : desc_record_length_(desc_record_length) {
  Record header;
  header.set_kind(kind::kHeader);
  header.set_record_count(1);
  header.set_desc_record_length(desc_record_length);
  records_.push_back(header);
  last_child_.push_back(0);
}

// Links a new record behind its parent's last child. With files 3 and 4 added to path 2, the first
// sets the path's first_child to 3; the second sets next of 3 to 4 and prev of 4 to 3, and the
// path's child_count becomes 2.
int CatalogBuilder::Append(char kind, int parent) {
  const int index = record_count();
  Record r;
  r.set_kind(kind);
  r.set_parent(parent);
  // This reference points into records_, so it must not be used after the push_back below, which
  // can move the records.
  Record& owner = records_[static_cast<std::size_t>(parent)];
  const int last = last_child_[static_cast<std::size_t>(parent)];
  if (last == 0) {
    owner.set_first_child(index);
  } else {
    records_[static_cast<std::size_t>(last)].set_next(index);
  }
  r.set_prev(last);
  owner.set_child_count(owner.child_count() + 1);
  last_child_[static_cast<std::size_t>(parent)] = index;
  records_.push_back(r);
  last_child_.push_back(0);
  records_[0].set_record_count(record_count());
  return index;
}

int CatalogBuilder::AddDisk(std::string_view name, int disk_type, double free_kb) {
  const int index = Append(kind::kDisk, 0);  // the header's child_count is its disk_count
  Record& r = record(index);
  r.set_disk_name(name);
  r.set_disk_type(disk_type);
  r.set_free_kb(free_kb);
  return index;
}

int CatalogBuilder::AddDiskAtHead(std::string_view name, int disk_type, double free_kb) {
  const int index = record_count();
  Record r;
  r.set_kind(kind::kDisk);
  r.set_disk_name(name);
  r.set_disk_type(disk_type);
  r.set_free_kb(free_kb);
  const int first = header().first_child();
  r.set_next(first);
  // In an empty chain the new disk is also the last one, and a later AddDisk must link behind it.
  // Otherwise the end of the chain stays where it was.
  if (first == 0) {
    last_child_[0] = index;
  } else {
    record(first).set_prev(index);
  }
  header().set_first_child(index);
  header().set_child_count(header().child_count() + 1);
  records_.push_back(r);
  last_child_.push_back(0);
  header().set_record_count(record_count());
  return index;
}

// The free list grows at its head: after freeing records 5 and 9 the header points to 9, and 9
// points to 5. The record belongs to no parent's chain.
int CatalogBuilder::AddFree() {
  const int index = record_count();
  Record r;
  r.set_kind(kind::kFree);
  r.set_file_name("GONE");
  r.set_next(header().free_head());
  records_.push_back(r);
  last_child_.push_back(0);
  header().set_free_head(index);
  header().set_free_count(header().free_count() + 1);
  header().set_record_count(record_count());
  return index;
}

int CatalogBuilder::AddPath(int disk, std::string_view name, int level, double total_size) {
  const int index = Append(kind::kPath, disk);
  Record& r = record(index);
  r.set_dir_name(name);
  r.set_level(level);
  r.set_total_size(total_size);
  // The header counts the paths of all disks together, besides the child_count that Append keeps
  // for each disk.
  header().set_path_count(header().path_count() + 1);
  return index;
}

int CatalogBuilder::AddFile(int path, std::string_view name, std::string_view ext, double size, int date_key,
                            int attributes) {
  const int index = Append(kind::kFile, path);
  Record& r = record(index);
  r.set_file_name(name);
  r.set_file_ext(ext);
  r.set_file_size(size);
  r.set_date_key(date_key);
  r.set_attributes(attributes);
  header().set_file_count(header().file_count() + 1);
  return index;
}

int CatalogBuilder::Describe(int index, std::string_view category, std::string_view description,
                             std::optional<int> owner) {
  DescriptionRecord d(desc_record_length_);
  d.set_kind(kind::kDescription);
  d.set_owner(owner.value_or(index + 1));
  d.set_category(category);
  d.set_description(description);
  descriptions_.push_back(d);
  // Description numbers start at 1, so the size after the push is the new record's number. A first
  // Describe(4, ...) returns 1 and by default stores 5 as the owner.
  const int number = static_cast<int>(descriptions_.size());
  record(index).set_description_ref(number);
  header().set_desc_record_count(number);
  return number;
}

int CatalogBuilder::AddFreeDescription() {
  DescriptionRecord d(desc_record_length_);
  // The fill has to come before the link, which is written over part of it.
  d.Fill(static_cast<std::uint8_t>(kind::kFree));
  d.set_next_free(header().desc_free_head());
  descriptions_.push_back(d);
  const int number = static_cast<int>(descriptions_.size());
  header().set_desc_free_head(number);
  header().set_desc_free_count(header().desc_free_count() + 1);
  header().set_desc_record_count(number);
  return number;
}

CatalogBytes CatalogBuilder::Bytes() const {
  CatalogBytes out;
  for (const Record& r : records_) out.dta.insert(out.dta.end(), r.bytes().begin(), r.bytes().end());
  // Without descriptions dt2 stays unset, which tells WriteCatalogFiles to write no .DT2 at all.
  if (!descriptions_.empty()) {
    out.dt2.emplace();
    for (const auto& d : descriptions_) out.dt2->insert(out.dt2->end(), d.bytes().begin(), d.bytes().end());
  }
  return out;
}

}  // namespace ox5
