#pragma once
// OX5-COPY: copies all or some of the disks of a catalog into a new catalog with a new
// description length. The new catalog is written from scratch in tree order (a compaction:
// no free records), disks in name order, with the long names of the copied records made anew
// for their new indexes. The program has its own plain prompts and reads the catalog records
// directly; the new catalog is built in memory and put in place whole (CatalogWriter::Commit),
// so a kill, a full disk or an error leaves the earlier catalog of that name as it was.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_view.h"
#include "catalog/catalog_writer.h"
#include "catalog/long_names.h"
#include "catalog/options.h"
#include "catalog/records.h"
#include "kit/plain_input.h"
#include "kit/program_context.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

namespace ox5 {

inline constexpr int kMaxCopyDisks = 1000;
inline constexpr int kDefaultDescWidth = 49;

// The type byte of a disk list entry doubles as its mark.
namespace disk_mark {
inline constexpr char kUnmarked = 'V';
inline constexpr char kSelected = 'S';
inline constexpr char kExcluded = 'E';
}  // namespace disk_mark

// The steps a failure is reported at ("Error  61  at line 62 ").
namespace copy_step {
inline constexpr int kOpenSource = 31;
inline constexpr int kReuse = 33;
inline constexpr int kCreateNew = 34;
inline constexpr int kNewHeader = 35;
inline constexpr int kLoadDisks = 36;
inline constexpr int kWriteDisks = 61;
inline constexpr int kWritePaths = 62;
inline constexpr int kCompleteHeader = 63;
}  // namespace copy_step

// Sorts disk records by their 11-character name (the shared Shell sort).
void ShellSortByName(std::vector<Record>& disks);
// Marks the disks that are not copied (mark "E", or "V" when any disk was selected) by
// putting character 255 in front of their names, sorts them to the end and returns how many
// disks are copied.
int ChooseDisks(std::vector<Record>& disks, bool selection);
// The name a catalog answer gives its files: everything from the first "." is dropped.
std::string CatalogBaseName(std::string_view answer);

class CopyProgram {
 public:
  explicit CopyProgram(Pc& pc);
  int Run();

 private:
  // Start and questions (questions.cpp).
  bool LoadProgramOptions();  // false: Esc at the drive question, the program ends
  bool AskQuestions();        // false: the first answer was empty, the program ends
  void DrawTitleScreen();
  std::string AskCatalogName(int row, std::string_view question);
  int AskDescriptionWidth();
  bool SameCatalog(const std::string& a, const std::string& b);

  // Opening and checking (open_check.cpp).
  bool CopyCatalog();  // true: Esc at the end prompt, another copy
  void OpenSource();
  bool ConfirmReuse();  // false: the copy is abandoned
  void CreateNewCatalog();

  // Loading and sorting the disks (load_disks.cpp).
  void LoadDisks();

  // The selection grid (selection_grid.cpp).
  void RunSelectionGrid();
  void DrawGridPage();
  int GridDisk(int row, int col) const;
  int LastGridRow() const;

  // Writing (write_copy.cpp).
  void WriteCopy(int n);
  void CopyDescription(Record& item, int new_index);
  void CarryLongName(int source_index, int new_index, const Record& written);
  void WriteHeaderDescription();
  void CompleteHeader(int n);
  void ShowSummary();

  // End prompt, messages and the error screen (end_prompt.cpp).
  bool EndPrompt();  // true when the key was Esc
  // Shows text, waits for a key and goes back to the title screen (throws ReturnToMenu).
  [[noreturn]] void ShowMessage(std::string_view text);
  void ShowError(int number);
  void CloseFiles();

  // Plain screen output and input (plain_input.cpp).
  void PrintAt(std::string_view text, int row, int col, std::uint8_t attr);
  void PrintAt(std::string_view text, int row, int col) { PrintAt(text, row, col, normal_); }
  void ClearScreen();
  void ClearRow(int row);
  std::string ReadLineAt(int row, int col, int field_width, int max_length);
  void PromptTone();

  ProgramContext ctx_;  // the trap holds the step a failure is reported at
  Pc& pc_;
  Options& options_;
  std::string drive_prefix_;  // where OX5-PGM.DTA was found
  std::uint8_t normal_ = 0x07, highlight_ = 0x0F, reverse_ = 0x70;

  // The answers.
  std::string source_name_, new_name_;  // without extension
  int desc_width_ = kDefaultDescWidth;  // D of the new catalog
  int default_width_ = kDefaultDescWidth;

  CatalogView source_;
  CatalogWriter new_catalog_;
  LongNames new_long_names_;  // of the records written so far, by their new indexes
  std::vector<Record> disks_;
  bool selection_ = false;
  int top_ = 1;  // disk number of the grid's first cell

  // Counters while writing.
  int records_written_ = 0, descriptions_written_ = 0;
  int disks_written_ = 0, paths_written_ = 0, files_written_ = 0;
};

}  // namespace ox5
