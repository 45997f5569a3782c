#pragma once
// Main-menu item 1 of OX5-READ: read a drive or a directory path into the catalog, show its
// entries, merge them as a new disk, new or existing paths and file records, and on request
// walk every subdirectory below the path. A disk read again as a whole volume can be updated:
// vanished files and directories leave the catalog.
#include "read/context.h"

namespace ox5 {

// The whole dialog; returns to the main menu when the user presses Esc at the drive question
// (or throws ReturnToMenu on Esc at a press-to-continue; file failures reach the error trap).
void ReadDiskIntoCatalog(ReadContext& ctx);

}  // namespace ox5
