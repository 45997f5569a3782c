// Walking the catalog: one sort entry per file record in range, in disk-chain order; then the
// sort of what is left in memory and the merge of the runs.
#include <string>

#include "kit/number_text.h"
#include "sort/sort_keys.h"
#include "sort/sort_program.h"

namespace ox5 {

namespace {
constexpr int kCollectLocation = 320;
constexpr int kMergeLocation = 330;
}  // namespace

void SortProgram::CollectEntries() {
  trap_.At(kCollectLocation);
  const int choice = run_.choice;
  const int d = static_cast<int>(run_.disks.size());
  progress_.Timed("  Reading " + store_.catalog_file());
  run_.list = std::make_unique<SortedList>(pc_.dos, run_.work_drive, ChoiceOf(choice).entry_length,
                                           run_.capacity - d, &progress_);
  SortedList& list = *run_.list;
  // Every record is visited once at most; more steps than records is a chain that loops.
  const int limit = store_.counters().record_count;
  int steps = 0;
  auto step = [&] {
    if (++steps > limit) {
      throw FileError(err::kCatalogDamaged, store_.catalog_file() + ": a chain runs in a circle");
    }
  };
  for (int ordinal = 1; ordinal <= d; ++ordinal) {
    const DiskSlot& disk = run_.disks[static_cast<std::size_t>(ordinal - 1)];
    if (choice == kByDisk && !in_range(choice, run_.range, disk.name)) continue;
    store_.ReadChainMember(disk.index, kind::kDisk, 0);
    for (int path = store_.record().first_child(); path != 0;) {
      step();
      store_.ReadChainMember(path, kind::kPath, disk.index);
      const int next_path = store_.record().next();
      for (int file = store_.record().first_child(); file != 0;) {
        step();
        store_.ReadRecord(file);
        const Record record = store_.record();
        if (record.parent() != path) {
          throw FileError(err::kCatalogDamaged, store_.catalog_file() + ": record " +
                                                    std::to_string(file) + " is not in its path");
        }
        if (record.kind() == kind::kFile) {
          std::string category(10, ' ');
          if (record.description_ref() != 0) {
            store_.ReadDescription(record.description_ref());
            category = store_.description().category();
          }
          std::string key = SortKey(choice, record, category, ordinal);
          if (choice == kByDisk || in_range(choice, run_.range, key)) {
            list.Add(SortEntry(std::move(key), ordinal, file));
          }
        }
        file = record.next();
      }
      path = next_path;
    }
  }
  const int in_memory = list.SortRest();
  if (list.in_memory()) {
    progress_.Line(" " + SignedNumberField(in_memory) + "records", 30);
  } else {
    trap_.At(kMergeLocation);
    store_.CloseCatalog();
    list.MergeRuns();
  }
}

}  // namespace ox5
