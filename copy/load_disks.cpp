// Loading the source's disks into the disk list, sorting it by name, and choosing the disks
// to copy after the selection grid.
#include <algorithm>
#include <cstring>

#include "copy/copy_program.h"
#include "kit/shell_sort.h"

namespace ox5 {

namespace {
// The 11-character name fields compared byte by byte, as unsigned characters.
bool NameGreater(const Record& a, const Record& b) {
  return std::memcmp(a.bytes().data() + 9, b.bytes().data() + 9, 11) > 0;
}
}  // namespace

void ShellSortByName(std::vector<Record>& disks) { shell_sort(disks, NameGreater); }

int ChooseDisks(std::vector<Record>& disks, bool selection) {
  auto excluded = [selection](const Record& disk) {
    const char mark = disk.kind();
    return mark == disk_mark::kExcluded || (mark == disk_mark::kUnmarked && selection);
  };
  for (Record& disk : disks)
    if (excluded(disk)) disk.bytes()[9] = 0xFF;  // sorts after every name
  ShellSortByName(disks);
  // A kept name may itself start with character 255 and sort among the excluded ones: the
  // kept disks are moved ahead, keeping their name order.
  const auto end =
      std::stable_partition(disks.begin(), disks.end(), [&](const Record& disk) { return !excluded(disk); });
  return static_cast<int>(end - disks.begin());
}

void CopyProgram::LoadDisks() {
  ctx_.trap.At(copy_step::kLoadDisks);
  disks_ = source_.Disks(kMaxCopyDisks);
  if (static_cast<int>(disks_.size()) > kMaxCopyDisks) ShowMessage("Too many DISKs");
  // A disk count without a disk chain: nothing to show in the grid.
  if (disks_.empty()) ShowMessage("No FILEs in directory");
  for (const Record& disk : disks_) PrintAt(disk.disk_name(), 25, 40);
  source_.CheckTree();
}

}  // namespace ox5
