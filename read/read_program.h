#pragma once
// OX5-READ, the main program: start sequence, configuration screen and catalog selection,
// main menu, starting the sibling programs, the error trap and the exit screen.
#include <string>
#include <string_view>

#include "catalog/catalog_store.h"
#include "catalog/options.h"
#include "kit/error_trap.h"
#include "kit/screen.h"
#include "platform/pc/pc.h"
#include "read/context.h"

namespace ox5 {

// The catalog name as the name field stores it: cut before its first "." (or, with none,
// before its first blank) when that character stands at position 3 or later.
std::string CutCatalogName(std::string_view typed);

// The menu item a one-key answer selects: its digit, or its letter's place in "RAGDEFSCM";
// 0 when it selects nothing.
int MenuItemOf(std::string_view answer);

// The error screen for number at location ("Error  53  at line 12 "), then a key wait (Esc
// or any key); the caller goes on at the start of its menu loop.
// note: a line below the meaning (where a read that filled the catalog stopped).
void ErrorScreen(Screen& screen, int number, int location, std::string_view note = {});

class ReadProgram {
 public:
  explicit ReadProgram(Pc& pc);
  ReadProgram(const ReadProgram&) = delete;
  ReadProgram& operator=(const ReadProgram&) = delete;

  // StartProgram, then the main menu until "Q". Returns the exit status. Every way out closes
  // the catalog; starting another program leaves by ProgramStart (thrown through).
  int Run();

  ReadContext& context() { return ctx_; }

 private:
  // Start sequence (startup.cpp).
  void StartProgram();
  void LoadOptionsAtStart();
  std::string AskOptionsDrive();
  [[noreturn]] void EndWithStartError(const FileError& e);

  // Configuration screen (configuration_screen.cpp, catalog_list.cpp).
  void ConfigurationScreen();
  void DrawConfigurationScreen();
  void ShowValue(std::string_view text, int row);
  bool CreateCatalog();
  bool CheckCatalog();
  void ListCatalogs();

  // Main menu (main_menu.cpp, run_program.cpp, exit_screen.cpp).
  [[noreturn]] void MainMenu();
  void PointAtCurrentCatalog();
  void DrawMainMenu();
  void RunMenuItem(int item);
  void RunProgram(int option);
  [[noreturn]] void ExitScreen();
  void ShowErrorScreen(const FileError& e);

  Pc& pc_;
  ReadContext ctx_;
  // The parts of the context by the short names the program's own routines use.
  Options& options_;
  Screen& screen_;
  CatalogStore& store_;
  ErrorTrap& trap_;
  bool options_changed_ = false;
  std::string new_catalog_answer_ = "N";
};

}  // namespace ox5
