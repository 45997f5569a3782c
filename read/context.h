#pragma once
// What every function of OX5-READ works on: the virtual PC, the option table, the screen kit,
// the open catalog and the error trap. The program object owns them; each function of the
// main menu gets this context.
#include <string>

#include "catalog/catalog_store.h"
#include "catalog/options.h"
#include "kit/error_trap.h"
#include "kit/screen.h"
#include "platform/pc.h"

namespace ox5 {

// What the disk chooser keeps for the program's run, so it opens on the disk used last time.
struct ChooserMemory {
  int remembered_disk = 0;      // the disk record last offered; 0 at start
  int last_disk = 0;            // the last disk of the chain, once scrolling ran off its end
  std::string shown_disk_name;  // the name of the disk chosen last
};

struct ReadContext {
  Pc& pc;
  Options& options;
  Screen& screen;
  CatalogStore& store;
  ErrorTrap& trap;
  ChooserMemory chooser{};

  Dos& dos() { return pc.dos; }
  std::string data_drive() const { return options.DataDrive(pc.dos); }
  std::string program_drive() const { return options.ProgramDrive(pc.dos); }
  // The catalog in use, without drive and ".DTA": option 5 as the configuration screen
  // confirmed it, or as the options editor changed it to another existing catalog. A name the
  // options editor gave that is no catalog was never opened, so it is not this one.
  std::string catalog_name() const;
};

}  // namespace ox5
