#pragma once
// What every function of OX5-READ works on: the shared program context and what the disk
// chooser remembers. The program object owns it; each function of the main menu gets it.
#include <string>

#include "kit/program_context.h"

namespace ox5 {

// What the disk chooser keeps for the program's run, so it opens on the disk used last time.
struct ChooserMemory {
  int remembered_disk = 0;      // the disk record last offered; 0 at start
  int last_disk = 0;            // the last disk of the chain, once scrolling ran off its end
  std::string shown_disk_name;  // the name of the disk chosen last
};

struct ReadContext : ProgramContext {
  explicit ReadContext(Pc& machine) : ProgramContext(machine, EditorRules::kRead, WriteMode::kWriteBack) {}

  ChooserMemory chooser{};
  // Where a read that filled the catalog stopped ("" when none did): the error screen shows
  // it, and the exit screen again.
  std::string catalog_full_note;

  // The catalog in use, without drive and ".DTA": option 5 as the configuration screen
  // confirmed it, or as the options editor changed it to another existing catalog. A name the
  // options editor gave that is no catalog was never opened, so it is not this one.
  std::string catalog_name() const;
};

}  // namespace ox5
