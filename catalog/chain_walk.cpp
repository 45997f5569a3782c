/*
 * Enter judges a link and Holds the record read from it; the first stop either one sets is final,
 * so later calls return false and at_ stays for Fault to name.
 */
#include "catalog/chain_walk.h"

#include <algorithm>

#include "catalog/catalog_store.h"

namespace ox5 {

ChainWalk::ChainWalk(int record_count, char member_kind, int owner)
    : limit_(std::max(record_count - 1, 0)), kind_(member_kind), owner_(owner) {}

ChainWalk::ChainWalk(const CatalogStore& store, char member_kind, int owner)
    : ChainWalk(store.counters().record_count, member_kind, owner) {}

bool ChainWalk::Enter(int i) {
  if (stop_ != ChainStop::kWalking) return false;
  at_ = i;
  // Tested before the limit, so a full chain ends well: with record_count 4, three members then 0
  // give kEnd, a fourth nonzero link kTooLong.
  if (i == 0) {
    stop_ = ChainStop::kEnd;
  } else if (members_ >= limit_) {
    stop_ = ChainStop::kTooLong;
  }
  return stop_ == ChainStop::kWalking;
}

bool ChainWalk::Holds(const Record& r) {
  if (stop_ != ChainStop::kWalking) return false;
  if (kind_ != kAnyKind && r.kind() != kind_) {
    stop_ = ChainStop::kWrongKind;
  } else if (owner_ != kAnyOwner && r.parent() != owner_) {
    stop_ = ChainStop::kOtherOwner;
  } else {
    // The only count Enter's limit sees: without Holds after each Enter, a circle would never
    // stop.
    ++members_;
  }
  return stop_ == ChainStop::kWalking;
}

bool ChainWalk::Read(CatalogStore& store, int i) {
  if (!Enter(i)) return false;
  store.ReadRecord(i);
  return Holds(store.record());
}

std::string ChainWalk::Fault() const {
  if (stop_ == ChainStop::kTooLong) return "a chain runs in a circle";
  if (!damaged()) return {};
  // With kAnyKind, at_ 7 and owner 3: "record 7 is no record of record 3 where its chain leads".
  const std::string member = kind_ == kAnyKind ? "record" : "\"" + std::string(1, kind_) + "\" record";
  const std::string of = owner_ == kAnyOwner ? "" : " of record " + std::to_string(owner_);
  return "record " + std::to_string(at_) + " is no " + member + of + " where its chain leads";
}

}  // namespace ox5
