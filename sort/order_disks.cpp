// The disk chain in name order: read whole, sorted, written back with new links; the disk
// table the report takes disk names from; the catalog totals.
#include <string>

#include "catalog/chain_walk.h"
#include "kit/number_text.h"
#include "kit/shell_sort.h"
#include "sort/sort_program.h"

namespace ox5 {

namespace {
constexpr int kOrderLocation = 310;

// The byte string the disk table sorts by: name, then the record index low byte first, so
// that disks of one name keep an order their record links decide.
std::string TableKey(const DiskSlot& slot) {
  return slot.name + static_cast<char>(slot.index & 0xFF) + static_cast<char>((slot.index >> 8) & 0xFF);
}
}  // namespace

void SortProgram::OrderDisks() {
  trap_.At(kOrderLocation);
  // The whole chain is read before anything is written: a chain that loops or leaves the
  // file stops here with the damaged-catalog error and the catalog unchanged.
  std::vector<DiskSlot> disks;
  store_.MakeHeaderCurrent();
  ChainWalk walk(store_, kind::kDisk, 0);
  for (int i = store_.record().first_disk(); walk.Read(store_, i); i = store_.record().next()) {
    disks.push_back({store_.record().disk_name(), i});
  }
  if (walk.damaged())
    throw FileError(err::kCatalogDamaged, store_.catalog_file() + ": the disk chain: " + walk.Fault());
  const int d = static_cast<int>(disks.size());
  if (d >= run_.capacity) {
    screen_.PrintAt("THE CATALOG HAS" + SignedNumberField(d) + "DISKS: TOO MANY TO SORT.", 16, 20);
    screen_.PrintAt("AT MOST" + SignedNumberField(run_.capacity - 1) + "DISKS CAN BE SORTED.", 17, 20);
    WaitKey();
    throw ReturnToMenu{};
  }
  shell_sort(disks, [](const DiskSlot& a, const DiskSlot& b) { return TableKey(a) > TableKey(b); });

  store_.MakeHeaderCurrent();
  store_.record().set_first_disk(d > 0 ? disks[0].index : 0);
  store_.WriteRecord();
  for (int k = 0; k < d; ++k) {
    store_.ReadRecord(disks[static_cast<std::size_t>(k)].index);
    store_.record().set_next(k + 1 < d ? disks[static_cast<std::size_t>(k + 1)].index : 0);
    store_.record().set_prev(k > 0 ? disks[static_cast<std::size_t>(k - 1)].index : 0);
    store_.WriteRecord();
  }
  store_.Save();  // the catalog keeps the name order from here on
  run_.disks = std::move(disks);

  const HeaderCounters& c = store_.counters();
  progress_.set_row(10);
  progress_.Timed(" " + SignedNumberField(d) + "Volumes," + SignedNumberField(c.path_count) + "Paths," +
                  SignedNumberField(c.file_count) + "Files.");
  progress_.Line("");
}

}  // namespace ox5
