#pragma once
// The state of one run of the disk reading (main-menu item 1) and its routines, split across
// read_disk.cpp (the main loop and the merge), read_directory.cpp, show_table.cpp,
// update_path.cpp and walk_tree.cpp.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "read/context.h"
#include "read/directory_table.h"

namespace ox5 {

// Location numbers the error screen shows for the steps of the disk reading.
namespace read_step {
inline constexpr int kDriveQuestion = 4201;
inline constexpr int kDiskData = 4203;
inline constexpr int kReadDirectory = 4205;
inline constexpr int kDiskName = 4208;
inline constexpr int kAddDisk = 4210;
inline constexpr int kPaths = 4211;
inline constexpr int kUpdatePath = 4212;
inline constexpr int kWalk = 4214;
inline constexpr int kRemovePath = 4215;
}  // namespace read_step

class DiskReader {
 public:
  explicit DiskReader(ReadContext& ctx);

  // The whole dialog: reads until Esc at the drive question.
  void ReadDiskScreen();

 private:
  enum class DirectoryRead {
    kRead,      // the table holds the directory
    kAborted,   // a message was shown (read error, "Table exceeded")
    kVanished,  // update mode: the directory no longer exists
  };

  // One read from the drive question on; false when the user pressed Esc there.
  bool ReadOnce();
  std::optional<DriveAnswer> AskDrive();
  bool ReadDiskData();         // label, type, free space; false when the disk is not ready
  void DiskNotReady();         // the message of a label that could not be read or written
  void LabelWriteProtected();  // a new label refused by a write-protected disk: the read goes on
  // The disk name and the existing-disk question; false to start again at the drive question.
  bool NameTheDisk(bool& existing);
  // The disk record, the root and the path's records, then the target path merged; returns it.
  int MergeIntoCatalog(bool existing);
  // The host name of the directory of level k of the typed path, as its parent lists it.
  std::string TypedDirectoryHostName(int level);

  DirectoryRead ReadDirectory(const std::string& path);
  void ShowReadFailure(const std::string& message, const std::string& search, std::string_view meaning = {},
                       const std::string& drives_note = {});
  void ShowTable();
  void Heading();
  // Next line of a listing in two columns of rows 3-22, with the pause between pages.
  void ShowLine(std::string_view line);
  void PollKeyboard();  // a key pressed while reading turns the pause flag on
  void PausePrompt();
  // What UpdatePath writes into the path record: the records of its file chain and the
  // sum of the sizes of the directory's files.
  struct PathTotals {
    int file_count = 0;
    double total_size = 0;
  };
  void UpdatePath(int path_record);
  void MergeSubdirectories(int path_record);
  bool NoPathsBelow(int path_record, int level);  // the path record's subtree is empty
  void MergeExistingFiles(int path_record, PathTotals& totals);
  // The unconsumed file entries of the table by host name, made once a record needs it.
  struct HostNameIndex {
    bool made = false;
    std::unordered_map<std::string, std::size_t> entries;
  };
  // The unconsumed file entry whose host name is the long name of file, or null.
  DirectoryEntry* EntryByLongName(int file, HostNameIndex& by_host_name);
  // A path record of level inside path_record's subtree whose long name is the entry's host
  // name: renamed to the entry's name and made current_path. False when there is none.
  bool RenamedPath(int path_record, int level, const DirectoryEntry& entry);
  void AddNewFiles(int path_record, PathTotals& totals);
  void WriteTotals(int path_record, const PathTotals& totals);
  void NextUpdateRow();

  void WalkSubdirectories(int target_path);
  // A full catalog (error 210) during the merge: where it stopped and how many entries of
  // the disk below the target path are not in the catalog, for the screens.
  void NoteWhereTheReadStopped(int target_path);
  int CountHostEntries(const std::string& path, int depth);
  // Removes a vanished directory with its files and its whole subtree; returns the first path
  // record after that subtree (0 at the end of the chain).
  int RemoveVanishedPath(int path_record);
  void ProgressMark(char mark);

  ReadContext& ctx_;
  Screen& screen_;
  CatalogStore& store_;

  std::vector<DirectoryEntry> table_;
  std::string line_;  // the listing line being shown, one buffer for all of them
  // lines_[i]: the listing line of table_[i] as ShowTable made it, shown again by UpdatePath
  // (which always follows it) for a file merged. The strings stay for the next directory.
  std::vector<std::string> lines_;
  bool update_mode_ = false;
  bool pause_ = true;

  std::string drive_text_;  // "A:"
  std::string path_;        // path mode: "\GAMES"; whole volume: ""
  std::string label_;       // the volume label as read (11)
  std::string disk_name_;   // the disk name (11)
  int disk_type_ = 0;
  double free_kb_ = 0;
  std::vector<std::string> components_;  // [k] = name of level k of the path being read
  std::string heading_path_;             // the path shown in the heading

  int list_row_ = 2;  // the last row written by ShowLine
  int list_col_ = 1;
  int update_row_ = 3;  // where UpdatePath writes its next subdirectory line
  int progress_col_ = 10;
};

}  // namespace ox5
