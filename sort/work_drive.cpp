// The work drive of a sort that does not fit in memory: asked for, cleared of old work files
// and checked for room for the run files.
#include <cmath>
#include <string>

#include "sort/sort_keys.h"
#include "sort/sort_program.h"

namespace ox5 {

void SortProgram::prepare_work_drive(int entry_length, int file_count) {
  const double needed = static_cast<double>(entry_length) * file_count + 2000;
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
    const double free_kb = std::floor(static_cast<double>(space.bytes_per_sector) *
                                          space.sectors_per_cluster * space.free_clusters / 1000 +
                                      0.5);
    if (space.sectors_per_cluster != 0xFFFF && needed < free_kb * 1000) return;
    screen_.PrintAt("Insufficient work space.", 12, 28);
    WaitKey();
    ShowReadingScreen();
  }
}

}  // namespace ox5
