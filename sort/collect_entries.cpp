// Walking the catalog: one sort entry per file record in range, in disk-chain order; then the
// sort of what is left in memory and the merge of the runs.
#include <string>

#include "catalog/chain_walk.h"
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
  run_.list = std::make_unique<SortedList>(pc_.dos, run_.work_drive, ChoiceOf(choice).entry_length, run_.capacity - d,
                                           &progress_);
  SortedList& list = *run_.list;
  // A chain that loops, or leads into another chain, is a damaged catalog.
  auto damaged = [&](const ChainWalk& walk) {
    return FileError(err::kCatalogDamaged, store_.catalog_file() + ": " + walk.Fault());
  };
  for (int ordinal = 1; ordinal <= d; ++ordinal) {
    const DiskSlot& disk = run_.disks[static_cast<std::size_t>(ordinal - 1)];
    if (choice == kByDisk && !in_range(choice, run_.range, disk.name)) continue;
    store_.ReadChainMember(disk.index, kind::kDisk, 0);
    ChainWalk paths(store_, kind::kPath, disk.index);
    for (int path = store_.record().first_child(); paths.Read(store_, path);) {
      const int next_path = store_.record().next();
      // A record of another kind in a path's chain is passed over, as long as it names the path.
      ChainWalk files(store_, ChainWalk::kAnyKind, path);
      for (int file = store_.record().first_child(); files.Read(store_, file);) {
        const Record record = store_.record();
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
      if (files.damaged()) throw damaged(files);
      path = next_path;
    }
    if (paths.damaged()) throw damaged(paths);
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
