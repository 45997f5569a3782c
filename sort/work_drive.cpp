// The work drive of a sort that does not fit in memory: asked for, cleared of old work files
// and checked for room for the run files and their merge.
#include <algorithm>
#include <cmath>
#include <string>

#include "sort/sort_keys.h"
#include "sort/sort_program.h"

namespace ox5 {

namespace {
// What a file may leave unused of its last cluster is counted at most as a FAT cluster of
// 32K: a folder's free space is reported in figures of the same form, whose cluster is no
// allocation unit.
constexpr double kLargestCluster = 32768;
constexpr double kMargin = 2000;

// Bytes the work files may need at their peak: the whole list twice when there is a merge,
// once without one (one run or none), and at most runs + 1 files at once. A merge step now
// lengthens DTAMERGE.0 in place by the run it takes in (docs/DESIGN.md, Sorting), so the real
// peak is the list and one run: the check leaves room to spare.
double WorkSpaceNeeded(int entry_length, int file_count, int slots, double cluster) {
  const int runs = file_count < slots ? 0 : (file_count + slots - 1) / slots;
  const double copies = runs > 1 ? 2 : 1;
  return copies * entry_length * file_count + (runs + 1) * std::min(cluster, kLargestCluster) + kMargin;
}
}  // namespace

void SortProgram::PrepareWorkDrive(int entry_length, int file_count, int slots) {
  slots = std::max(slots, 1);
  for (;;) {
    const std::string question = "Drive to use for temporary work space: ";
    screen_.PrintAt(question, 7, 20);
    screen_.Locate(7, 20 + static_cast<int>(question.size()));
    const EditResult r = screen_.AskKey("C");
    if (IsEsc(r)) throw ReturnToMenu{};
    if (!r.text.empty()) run_.work_drive = r.text.substr(0, 1) + ":";
    remove_work_files(pc_.dos, run_.work_drive);
    const int drive = run_.work_drive.empty() ? pc_.dos.CurrentDrive() : run_.work_drive[0] - 'A' + 1;
    const FreeSpaceInfo space = pc_.dos.FreeSpace(drive);
    const double cluster = static_cast<double>(space.bytes_per_sector) * space.sectors_per_cluster;
    const double free_kb = std::floor(cluster * space.free_clusters / 1000 + 0.5);
    if (space.sectors_per_cluster != 0xFFFF &&
        WorkSpaceNeeded(entry_length, file_count, slots, cluster) < free_kb * 1000) {
      return;
    }
    screen_.PrintAt("Insufficient work space.", 12, 28);
    WaitKey();
    ShowReadingScreen();
  }
}

}  // namespace ox5
