#pragma once
// What every program of the system runs on: the virtual PC, the option table, the screen kit,
// the catalog store and the error trap. A program owns one ProgramContext (or a context of its
// own derived from it) and hands it to each of its functions, so that they share one state.
#include <functional>
#include <string>

#include "catalog/catalog_store.h"
#include "catalog/options.h"
#include "kit/editor_rules.h"
#include "kit/error_trap.h"
#include "kit/screen.h"
#include "platform/pc/pc.h"

namespace ox5 {

struct ProgramContext {
  // rules: the program's line-editor rules; mode: when the store writes changed records.
  explicit ProgramContext(Pc& machine, EditorRules rules = EditorRules::kRead, WriteMode mode = WriteMode::kWriteBack)
      : pc(machine), screen(machine, options, rules), store(machine, mode) {}
  ProgramContext(const ProgramContext&) = delete;
  ProgramContext& operator=(const ProgramContext&) = delete;

  Pc& pc;
  Options options;  // the screen keeps a reference: assign the loaded options to it
  Screen screen;
  CatalogStore store;
  ErrorTrap trap;

  // Runs the program's main routine: EndProgram ends it with its status, and every way out
  // (EndProgram, a termination signal, a program start, a fault) closes the catalog first, so
  // that the header counters and cached records reach the disk. A close that fails there has
  // nowhere left to be reported and does not hide why the program ends.
  int RunClosingCatalog(const std::function<void()>& main);

  Dos& dos() { return pc.dos; }
  // The drives the options name ("C:"), as Options works them out.
  std::string data_drive() const { return options.DataDrive(pc.dos); }
  std::string program_drive() const { return options.ProgramDrive(pc.dos); }
};

}  // namespace ox5
