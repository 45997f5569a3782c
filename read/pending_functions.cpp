// Menu functions whose screens are not built yet show a short notice and return to the menu.
// Whoever lands one of these functions deletes its definition here (and this file with the last).
#include "kit/screen.h"
#include "read/menu_functions.h"

namespace ox5 {

namespace {
void ArrivesLater(ReadContext& ctx) {
  ctx.screen.ClearScreen();
  ctx.screen.SetAttribute(Attr::kHighlight);
  ctx.screen.PrintAt("This function arrives with a later version.", 12, 19);
  ctx.screen.PressToContinue();
}
}  // namespace

void GiveListingFile(ReadContext& ctx) { ArrivesLater(ctx); }
void ExamineCatalog(ReadContext& ctx) { ArrivesLater(ctx); }
void FindAllOccurrences(ReadContext& ctx) { ArrivesLater(ctx); }
void ChangeVolumeLabel(ReadContext& ctx) { ArrivesLater(ctx); }
void ModifyOptions(ReadContext& ctx) { ArrivesLater(ctx); }

}  // namespace ox5
