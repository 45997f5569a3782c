#pragma once
// What every function of OX5-READ works on: the virtual PC, the option table, the screen kit,
// the open catalog and the error trap. The program object owns them; each function of the
// main menu gets this context.
#include "catalog/catalog_store.h"
#include "catalog/options.h"
#include "kit/error_trap.h"
#include "kit/screen.h"
#include "platform/pc.h"

namespace ox5 {

struct ReadContext {
  Pc& pc;
  Options& options;
  Screen& screen;
  CatalogStore& store;
  ErrorTrap& trap;

  Dos& dos() { return pc.dos; }
  std::string data_drive() const { return options.DataDrive(pc.dos); }
  std::string program_drive() const { return options.ProgramDrive(pc.dos); }
};

}  // namespace ox5
