#pragma once
// The functions of the main menu of OX5-READ. Each runs one screen dialog on the context and
// returns to the menu (or abandons it with ReturnToMenu).
//
// Location numbers (ErrorTrap::At) are given by menu item so that no two steps share one:
// 1-99 start and configuration screen, 100-199 the menu and program start, and
// n00-n99 the function of item n (100 x item number).
#include "read/context.h"

namespace ox5 {

void ReadDiskIntoCatalog(ReadContext& ctx);  // 1  Read a disk or directory into the catalog
void GiveListingFile(ReadContext& ctx);      // 3  Give a disk a directory listing file
void DeleteDiskOrPath(ReadContext& ctx);     // 4  Delete a disk or path from catalog
void ExamineCatalog(ReadContext& ctx);       // 5  Examine catalog by disk, path and file
void FindAllOccurrences(ReadContext& ctx);   // 6  Find all occurrences of a file in catalog
void ChangeVolumeLabel(ReadContext& ctx);    // 8  Change volume label on a disk
void ModifyOptions(ReadContext& ctx);        // 9  Modify program options

}  // namespace ox5
