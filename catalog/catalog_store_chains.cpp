// Allocating, inserting and deleting records, and stepping along the sibling chains.
#include <string>

#include "catalog/catalog_store.h"

namespace ox5 {

void CatalogStore::CheckLive(int i) const {
  if (i != 0 && Fetch(i).kind() == kind::kFree) {
    throw FileError(err::kCatalogDamaged, catalog_file_ + ": a chain leads to free record " + std::to_string(i));
  }
}

int CatalogStore::AllocateRecord(Allocation how) {
  int fresh = 0;
  if (how == Allocation::kFreeListFirst && counters_.free_head != 0) {
    // A free list that runs in a circle or into live records would hand out records still in
    // use: it is followed whole before its first record is reused (the store's own pushes and
    // pops keep it sound afterwards).
    if (!free_list_sound_) CheckFreeListSound();
    free_list_sound_ = true;
    CheckLink(counters_.free_head);
    ReadRecord(counters_.free_head);
    if (buffer_.kind() != kind::kFree) {  // reusing it would overwrite a live record
      throw FileError(err::kCatalogDamaged,
                      catalog_file_ + ": free list names live record " + std::to_string(current_));
    }
    fresh = current_;
    counters_.free_head = buffer_.next();
    --counters_.free_count;
  } else {
    if (counters_.record_count < 1) {
      throw FileError(err::kCatalogDamaged, catalog_file_ + " has no catalog header");
    }
    if (counters_.record_count >= kMaxRecords) {
      throw FileError(err::kCatalogFull, catalog_file_ + " holds " + std::to_string(kMaxRecords) + " records");
    }
    fresh = counters_.record_count++;
  }
  // A fresh record reaches the file even in write-back mode, so the file covers record_count.
  buffer_.Clear();
  current_ = fresh;
  if (fresh < kCacheSlots) cache_[fresh] = buffer_;
  StoreImage(fresh, buffer_);
  return fresh;
}

int CatalogStore::InsertAfter(int parent, int after, Allocation how) {
  // Every link is checked before anything is allocated or written.
  CheckLink(parent);
  CheckLink(after);
  CheckLive(parent);  // a free parent could be reused as the new record: a record its own child
  int n = 0;
  if (after != 0) {
    CheckLive(after);
    n = Fetch(after).next();
    CheckLink(n);
    CheckLive(n);
  }
  const int fresh = AllocateRecord(how);
  if (after != 0) {
    ReadRecord(after);
    buffer_.set_next(fresh);
    WriteRecord();
  }
  if (n != 0) {
    ReadRecord(n);
    buffer_.set_prev(fresh);
    WriteRecord();
  }
  ReadRecord(parent);
  // The new record heads the chain when it has no predecessor and the chain is empty; in a
  // sound catalog that is exactly when the count becomes 1, but a damaged count must neither
  // cut the chain off behind the new record nor leave the new record outside it.
  const bool heads_chain = after == 0 && buffer_.first_child() == 0;
  buffer_.set_child_count(buffer_.child_count() + 1);
  if (heads_chain) buffer_.set_first_child(fresh);
  WriteRecord();  // the header too, when parent is 0

  buffer_.Clear();
  buffer_.set_next(n);
  buffer_.set_prev(after);
  buffer_.set_parent(parent);
  current_ = fresh;
  WriteRecord();
  return fresh;
}

void CatalogStore::DeleteRecord() {
  if (current_ == 0) throw FileError(err::kCatalogDamaged, catalog_file_ + ": the header cannot be deleted");
  if (buffer_.kind() == kind::kFree) {  // a second time on the free list would make it a circle
    throw FileError(err::kCatalogDamaged, catalog_file_ + ": record " + std::to_string(current_) + " is already free");
  }
  const int p = buffer_.prev();
  const int n = buffer_.next();
  const int q = buffer_.parent();
  CheckLink(p);
  CheckLink(n);
  CheckLink(q);
  CheckLive(p);
  CheckLive(n);
  // The neighbours must name this record back: unlinking it through a damaged prev, next or
  // parent would join or cut another chain and lose the records behind the cut.
  const bool linked =
      (p != 0 ? Fetch(p).next() : Fetch(q).first_child()) == current_ && (n == 0 || Fetch(n).prev() == current_);
  if (!linked) {
    throw FileError(err::kCatalogDamaged, catalog_file_ + ": record " + std::to_string(current_) +
                                              " is not where its links say it is in its chain");
  }

  switch (buffer_.kind()) {
    case kind::kFile: --counters_.file_count; break;
    case kind::kDisk: --counters_.disk_count; break;
    case kind::kPath: --counters_.path_count; break;
    default: break;
  }
  buffer_.set_next(counters_.free_head);
  counters_.free_head = current_;
  ++counters_.free_count;
  buffer_.set_kind(kind::kFree);
  WriteUnlessHeader();
  DropLongName(current_);

  if (p != 0) {
    ReadRecord(p);
    buffer_.set_next(n);
    WriteRecord();
  }
  if (n != 0) {
    ReadRecord(n);
    buffer_.set_prev(p);
    WriteRecord();
  }
  ReadRecord(q);
  if (p == 0) buffer_.set_first_child(n);
  if (buffer_.child_count() > 0) buffer_.set_child_count(buffer_.child_count() - 1);
  WriteRecord();  // also when q is the header
}

void CatalogStore::ReadAndDelete(int i) {
  ReadRecord(i);
  DeleteRecord();
}

int CatalogStore::NextSibling() {
  ReadOrHeader(current_);
  prev_ = current_;
  current_ = buffer_.next();
  ReadOrHeader(current_);
  return current_;
}

int CatalogStore::FirstDisk() {
  ReadRecord(0);
  const int first = buffer_.first_disk();
  if (first == 0) {
    MakeHeaderCurrent();
  } else {
    ReadRecord(first);
  }
  current_disk_ = current_;
  return current_disk_;
}

}  // namespace ox5
