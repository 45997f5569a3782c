#pragma once
// One sibling chain of a catalog followed from its first record along the next links to the
// 0 that ends it. The caller reads each record (through the store, a view or the bytes of a
// file) and chooses the link to follow; the walk decides whether the record there is one of
// the chain, so a damaged catalog can neither loop nor wander into another chain:
// - a chain holds no more records than the catalog has besides its header (record_count - 1):
//   one more step means the links run in a circle;
// - every member is of the chain's kind and, when the walk knows its owner, names it as parent.
// Whoever reads the record refuses a link outside the catalog (CatalogStore::ReadRecord,
// CatalogView::At). When the walk stops at a fault each caller does what it does with a
// damaged catalog: an error, a note, or the end of what it shows.
//
//   ChainWalk walk(store, kind::kPath, disk);
//   for (int i = first; walk.Read(store, i); i = store.record().next()) { ... }
//   if (walk.damaged()) throw FileError(err::kCatalogDamaged, walk.Fault());
#include <string>

#include "catalog/records.h"

namespace ox5 {

class CatalogStore;

enum class ChainStop {
  kWalking,     // not stopped yet
  kEnd,         // a 0 link: the whole chain was walked
  kTooLong,     // more records than the catalog has: a circle
  kWrongKind,   // a record of another kind where the chain leads
  kOtherOwner,  // a record of the chain's kind that belongs to another owner
};

class ChainWalk {
 public:
  static constexpr char kAnyKind = '\0';
  static constexpr int kAnyOwner = -1;

  // A chain of member_kind records (kAnyKind: any) whose parent is owner (kAnyOwner: any),
  // in a catalog of record_count records.
  ChainWalk(int record_count, char member_kind, int owner = kAnyOwner);
  // The same in the store's catalog as it is now (its record_count).
  ChainWalk(const CatalogStore& store, char member_kind, int owner = kAnyOwner);

  // The step to link i, the first record of the chain or the next link of the last member:
  // true when record i is to be read; false at the end of the chain (i == 0) or when the
  // chain has run longer than the catalog can hold.
  bool Enter(int i);
  // Record i as it was read after Enter: true when it is a member (counted), false when the
  // walk stops there, on a record of another kind or owner.
  bool Holds(const Record& r);
  // Enter, then record i read into the store's buffer (current = i), then Holds.
  bool Read(CatalogStore& store, int i);

  ChainStop stop() const { return stop_; }
  // Stopped at a fault, not at the end of the chain (nor still walking).
  bool damaged() const { return stop_ != ChainStop::kWalking && stop_ != ChainStop::kEnd; }
  int members() const { return members_; }  // the members walked so far
  int at() const { return at_; }            // the last link entered
  // The fault in words, for an error's detail ("" when there is none).
  std::string Fault() const;

 private:
  int limit_;
  char kind_;
  int owner_;
  int members_ = 0;
  int at_ = 0;
  ChainStop stop_ = ChainStop::kWalking;
};

}  // namespace ox5
