#pragma once
// OX5-CAT, the description editor: start and catalog opening, the entry browser and editor,
// the category list and function-key memory, the program menu and the error screens.
// Entries are addressed by their .DTA index (0 = the header); record numbers (index + 1)
// appear only where the files hold them (the owner of a description record).
#include <array>
#include <string>
#include <string_view>

#include "cat/categories.h"
#include "catalog/catalog_store.h"
#include "catalog/options.h"
#include "kit/error_trap.h"
#include "kit/program_context.h"
#include "kit/screen.h"
#include "platform/pc/pc.h"

namespace ox5 {

// The notice of a catalog drive with less than 1000 bytes free, shown on the way to the menu.
inline constexpr std::string_view kNoSpaceNotice = "Insufficient disk space.";
inline constexpr int kNoSpaceRow = 22, kNoSpaceCol = 28;

// A consistency error of the catalog found while browsing (codes 200-209).
struct CatalogError {
  int code;
};

// What the error screen shows for an error code at a location number: catalog errors
// (200-209, and a damaged catalog), faults of the program itself (codes up to 23, 26 and 50),
// file and device errors. The message (the code's text and the location, empty for a code
// without a text) goes on row 24, the closing line with the wait under it on row 25.
struct ErrorLines {
  std::string message;
  std::string closing;
};
bool ProgramFault(int code);
ErrorLines ErrorScreenLines(int code, int location);

class CatProgram {
 public:
  explicit CatProgram(Pc& pc);
  CatProgram(const CatProgram&) = delete;
  CatProgram& operator=(const CatProgram&) = delete;

  // Start, then browsing and the program menu until Quit. Returns the exit status; starting
  // another program leaves by ProgramStart (thrown through). Every way out closes the files.
  int Run();

 private:
  // Where the error screen sends the program.
  enum class AfterError { kShowRecord, kMenu };
  // The steps of the editing loop.
  enum class Step { kShow, kCategory, kAfterCategory, kDescription, kLeave };

  // Start (startup.cpp).
  void Start();
  void ReadOptionsAtStart();
  bool FindCatalog();  // false: Esc at the drive question
  void SetCatalogPaths();

  // Catalog opening (open_catalog.cpp).
  void OpenCatalog();  // draws the main screen, opens, browses; returns for the menu
  void OpenDta();
  void OpenDt2();
  double DataDriveFreeBytes();
  bool ChooseDescriptionLength();  // false: Esc
  void FreeSpaceNotice();          // "Insufficient disk space." when the estimate is below 1000

  // The main screen (main_screen.cpp).
  void DrawMainScreen();
  void ShowEntry();
  void DrawStatusRow();
  void DrawFreeSpace();
  void PrintMessage(std::string_view text, int row, int col);  // highlight colour

  // Browsing (browse.cpp, moves.cpp, save_entry.cpp, finders.cpp).
  void Browse();
  void EditingLoop();
  void ShowCurrentRecord();
  Step Dispatch(int key);
  void BuildLocation();
  bool NextEntry();  // false: "LAST RECORD", the entry stays
  void PriorEntry();
  bool SkipEntry();
  bool ClimbToNext(Record from);  // false: "LAST RECORD"
  void SaveEntry();
  void AutomaticDescription();
  void RepeatLast();
  void ToggleBlankOnly();
  void FindDisk();
  void FindFile();
  void ReadEntry(int index);  // a record reached as an entry: 200, 203 and damaged links checked

  // Renaming, removing and adding entries (rename_entry.cpp, kill_entry.cpp, manual_disk.cpp,
  // file_on_disk.cpp).
  void RenameEntry();
  void KillEntry();
  bool AddManualDisk();  // false: Esc or an empty name (nothing added)
  void LocateFile();     // the location texts of the current file's directory
  // The DOS path of the current file (name and extension fields, blanks kept) on a drive;
  // a name that would reach another directory or several files is refused (64).
  std::string FileOnDisk(char drive, std::string_view name, std::string_view ext) const;
  char AskDrive(std::string_view question, int row, int col, int blanks);  // 0: Esc or empty

  // The file viewer and the tokenized program lister (view_file.cpp, text_viewer.cpp; the
  // listing's tokens in program_listing.cpp).
  void ViewFile();
  bool ChooseViewerDrive(std::string& path);  // false: given up
  // The exploding frame, centred on column 40; keep_notice: the drive question's box, which
  // without frames leaves the notice below it on the screen.
  void ViewerBox(int top, int bottom, int left, bool keep_notice);
  void ShowTextFile(DosFile& file, const std::string& path);
  void ListProgram(DosFile& file, const std::string& path);
  void EndViewer(bool catalog_files_open);

  // Category list and function keys (category_editor.cpp, function_key_memory.cpp).
  void DrawCategoryGrid();
  void EditCategories();
  void RewriteOptionsFile();
  void FunctionKey(int n);
  void StoreFunctionKey();
  void ClearRecall();
  void CancelFunctionKey();
  void DrawFunctionKeyLabels();
  void DrawFunctionKeyLabel(int n);

  // Program menu (program_menu.cpp).
  // The menu loop; browse_first opens the catalog for browsing before the menu shows.
  [[noreturn]] void ProgramMenu(bool browse_first = false);
  void StartSibling(int option);
  void ChangeCatalog();
  void ListCatalogFiles();

  // Errors (error_screens.cpp).
  AfterError ErrorScreen(int code);
  int FileExists(std::string_view path);  // 0 found, 18 not found; 4-17 noticed, count as found
  void DosErrorNotice(int code);
  void PressToContinue();
  void CloseAll();

  ProgramContext ctx_;
  // Short names for the parts of the context.
  Pc& pc_ = ctx_.pc;
  Options& options_ = ctx_.options;
  Screen& screen_ = ctx_.screen;
  CatalogStore& store_ = ctx_.store;
  ErrorTrap& trap_ = ctx_.trap;
  CategoryList categories_;

  std::string dta_path_, dt2_path_;
  int width_ = 49;               // the description width D
  double free_estimate_ = 1e12;  // bytes; measured when the .DT2 opens
  bool free_measured_ = false;
  bool space_notice_ = false;  // "Insufficient disk space." shown on the way to the menu
  // The editor's state.
  int current_ = 0;  // the entry's .DTA index
  int last_key_ = 0;
  std::string category_text_, description_text_;
  std::string stored_category_, stored_description_;  // the working copy's fields
  std::string disk_text_, path_text_;
  bool blank_only_ = false;
  int remembered_last_disk_ = 0;
  // The file viewer: its drive and the directory (parent link) it was confirmed for.
  char viewer_drive_ = 0;
  int remembered_dir_ = -1;  // none
  // Function-key memory.
  std::array<std::string, 10> memories_;
  int fkey_ = 0;
  bool recording_ = false;
  bool recall_waiting_ = false;
};

}  // namespace ox5
