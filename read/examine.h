#pragma once
// Examine catalog: a three-level browser over the catalog (the disks, the paths of a disk,
// the files of a path). The text screen is the selection model: a disk is the 11-character
// name shown at the cursor, a file the 12 characters of its line, and a path the record index
// written invisibly (in the background colour) on its line, all read back from the cells.
#include <string>
#include <string_view>
#include <vector>

#include "catalog/records.h"
#include "kit/report_output.h"
#include "read/context.h"

namespace ox5 {

// The browse list of a chain of member_kind records: every record from first along the next
// links, with its link header zeroed (what remains is its body), sorted by the bytes of the
// body. Disks thus come in name order and files in name, then extension order. The list holds
// the whole chain, however long; a chain that runs in a circle or into a record of another
// kind is a damaged catalog.
std::vector<Record> BrowseList(CatalogStore& store, int first, char member_kind);

// The record index hidden in columns 3-7 of a path line: the digits after the last blank.
int HiddenIndexValue(std::string_view cells);

// One line of the paths screen, built before it is shown.
struct PathLine {
  int index = 0;          // the path record
  std::string text;       // 79 columns: level, path text, file count, bytes
  std::string long_path;  // UTF-8, each directory by its host name where it has one; "" when none has
};

// The lines of a disk's paths screen: the root line, then every further path of the chain
// in chain order with its full path text ("\" + the names of its directories by level).
std::vector<PathLine> PathLines(CatalogStore& store, int first_path);

class Examine {
 public:
  explicit Examine(ReadContext& ctx) : ctx_(ctx) {}
  // Returns when the user leaves the disk list with Esc.
  void Run();

 private:
  // The disk list (examine.cpp): the name chosen, or "" after Esc.
  std::string DiskList();
  void DrawDiskList(int start);
  void DrawDiskListPrompt();
  void ExamineDisk(const std::string& name);

  // The paths screen (examine_paths.cpp): returns to the disk list on Esc.
  void PathsScreen(int first_path);
  void DrawPathsPage(const std::vector<PathLine>& lines, int page);

  // The files screen (examine_files.cpp): returns when the list is left.
  void FilesScreen(int path_index, const std::string& path_text);
  void DrawFilesPage(const std::vector<Record>& files, int first, const std::string& path_text);

  // The printed list of disks (examine_print.cpp).
  void PrintDiskList();
  void PrintDiskListHeading(ReportOutput& printer, int page);

  ReadContext& ctx_;
  std::vector<Record> disks_;  // the sorted disk list
  std::string disk_name_;      // the disk chosen
  bool multi_path_ = false;    // it has more than one path
};

}  // namespace ox5
