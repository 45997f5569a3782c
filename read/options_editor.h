#pragma once
// Modify program options: a two-page form over the option table, each field edited in place
// with the line editor; on leaving, when something changed, the question whether to save.
#include <span>
#include <string_view>

#include "read/context.h"

namespace ox5 {

// One row of the form: a heading (highlighted, not editable) or a field showing an option's
// text. A field row with option 0 carries only its label (help text, empty lines).
struct OptionsRow {
  std::string_view label;
  bool heading = false;
  int option = 0;
  int input_code = 0;
};

// The rows of page 1 (rows 3-21) and page 2 (rows 3-22), top to bottom.
std::span<const OptionsRow> OptionsPage(int page);

// What the program stores for what was typed: program and catalog names (options 1-6)
// without their extension, drives (options 12 and 13) as a letter and ":".
void NormaliseNamesAndDrives(Options& options);

}  // namespace ox5
