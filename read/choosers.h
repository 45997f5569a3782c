#pragma once
// The two dialogs that pick a catalogued disk and, on it, a catalogued directory, by typing
// the name or scrolling with Up and Down. The choice is left in the store's cursors
// (current_disk, current_path) and returned.
#include "read/context.h"

namespace ox5 {

// Returned by a chooser when the user pressed Esc.
inline constexpr int kChooserEscaped = -1;

// The disk chooser in a box on rows 7-19: the chosen disk's record index (also current_disk),
// or kChooserEscaped. It opens on the disk offered last time. With no disk in the catalog it
// shows "No DISKs in catalog" and goes back to the menu (throws ReturnToMenu).
int ChooseDisk(ReadContext& ctx);

// The path chooser on row 13 for current_disk: the chosen path's record index (also
// current_path), 0 when the disk has no path records, or kChooserEscaped.
// An empty answer chooses the root; "\GAMES\SAVE" or "GAMES" is looked up level by level.
int ChoosePath(ReadContext& ctx);

}  // namespace ox5
