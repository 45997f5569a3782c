#pragma once
// OX5-SORT, the sorted reports: start-up, main menu, range prompts, the catalog questions,
// sorting (disk chain ordering, entry collection, run files) and the report to the printer,
// the screen or a text file. Every run ends by starting over (ReturnToMenu, thrown from
// anywhere: this program's menu loop begins with its start-up) or by leaving to DOS
// (EndProgram), and both remove the work files.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/program_context.h"
#include "platform/pc/pc.h"
#include "sort/progress_area.h"
#include "sort/range.h"
#include "sort/report_layout.h"
#include "sort/report_pages.h"
#include "sort/sorted_list.h"

namespace ox5 {

// Long output looks for a key once in so many lines: a look costs more than a line, and so
// many lines take microseconds.
inline constexpr int kLinesPerKeyCheck = 64;

// How a line-editor field ended.
inline bool IsEsc(const EditResult& r) { return r.special && r.ending_key == key::kEsc; }
inline bool IsUp(const EditResult& r) { return r.special && r.ending_key == key::kUp; }

// A slot of the disk table: the disk's name and record index, in name order.
struct DiskSlot {
  std::string name;  // 11 characters
  int index = 0;
};

// Everything a run of the program holds; a start over begins with a fresh one.
struct SortRun {
  int choice = 0;
  int capacity = 0;
  SortRange range;
  std::string catalog_drive;  // "C:" or "" for the current drive
  std::string work_drive;     // "" : the current drive
  std::string title;          // the report title
  int desc_width = kDefaultDescRecordLength - kDescHeaderSize;
  std::vector<DiskSlot> disks;
  std::unique_ptr<SortedList> list;
};

class SortProgram {
  friend class Comparison;  // menu choice 7 (comparison.h) runs on this program's pieces

 public:
  explicit SortProgram(Pc& pc);
  SortProgram(const SortProgram&) = delete;
  SortProgram& operator=(const SortProgram&) = delete;

  // Runs until the user leaves; returns the exit status. Every way out closes the catalog and
  // removes the work files; starting another program leaves by ProgramStart (thrown through).
  int Run();

 private:
  // One run from start-up to its start over (startup.cpp).
  void RunOnce();
  void StartUp();
  void LoadOptions();
  bool TryOptionsDrive(const std::string& drive);
  void FinishRun();  // closes every file, clears the screen, removes the work files
  void ErrorScreen(const FileError& e);
  void WaitKey();  // the press-a-key prompt; Esc starts over

  // Main menu (main_menu.cpp).
  [[noreturn]] void MainMenu();
  void DrawMainMenu();
  void StartSibling(int option);

  // A sorted report from its range prompts to its output (sorted_report.cpp).
  void SortedReport();
  void AskRange();    // range_screen.cpp
  bool AskCatalog();  // false: Esc, back to the range prompts
  void ShowReadingScreen();
  std::string CatalogPath() const;
  std::string DescriptionPath() const;

  // Sorting (work_drive.cpp, order_disks.cpp, collect_entries.cpp).
  // slots: the entries a run holds (the sort-entry capacity).
  void PrepareWorkDrive(int entry_length, int file_count, int slots);
  void OrderDisks();
  void CollectEntries();

  // Output (output_menu.cpp, settings_screen.cpp, report.cpp).
  void ChooseOutput();  // returns on Esc: back to the range prompts
  int AskOutputMenu();  // 1 printer, 2 screen, 3 disk file; 0 for Esc
  bool AskGroupMode();
  bool AskOutputFile();
  bool SettingsScreen();
  void DrawSettings();
  int LastSettingsRow() const;
  void ShowHints();
  // An empty field list would print a report of blank lines: the user is told where to set it.
  bool PrintsFields() const;
  void ShowNoFieldsNotice();
  void StartDevice();
  bool PrintReport();  // true: start printing over (interrupt choice 2)
  FileFields FetchEntry(std::string_view entry);
  std::string GroupKey(const FileFields& file) const;
  void PageHeader();
  bool NewPage();        // true: start printing over
  bool InterruptMenu();  // true: start printing over
  void Output(std::string_view line);

  Pc& pc_;
  ProgramContext ctx_;
  Options& options_ = ctx_.options;
  Screen& screen_ = ctx_.screen;
  CatalogStore& store_ = ctx_.store;
  ErrorTrap& trap_ = ctx_.trap;
  ProgressArea progress_;
  std::string program_drive_;
  SortRun run_;
  ReportPages pages_;
  std::string header_, underline_;  // the column header of the report and its underline
  std::string previous_group_;
  std::string directory_;     // the subdirectory of the last file fetched
  int directory_record_ = 0;  // and its path record
};

}  // namespace ox5
