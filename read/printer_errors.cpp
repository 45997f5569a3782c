// The printer-error prompt of the printouts of OX5-READ.
#include <cstdint>

#include "kit/screen.h"
#include "read/printed_lists.h"

namespace ox5 {

namespace {
// Esc: back to the main menu; any other key: the printout starts again.
void AskToTurnOnPrinter(ReadContext& ctx) {
  Screen& screen = ctx.screen;
  screen.ClearPromptRow();
  const std::string prompt = "TURN ON PRINTER AND PRESS" + std::string(kEnterSymbol);
  const auto blinking = static_cast<std::uint8_t>(ctx.options.normal_attr() | 0x80);
  screen.PrintAt(prompt, 25, 24, blinking);
  screen.Locate(25, 24 + static_cast<int>(prompt.size()));
  const EditResult r = screen.EditLine(300);  // keys only, no characters
  if (r.ending_key == key::kEsc) throw ReturnToMenu{};
  screen.ClearPromptRow();
}
}  // namespace

void RunPrintout(ReadContext& ctx, const std::function<void(ReportOutput&)>& printout) {
  ReportOutput printer(ctx.pc, ReportTo::kPrinter);
  printer.Run([&] { printout(printer); }, [&] { AskToTurnOnPrinter(ctx); });
}

}  // namespace ox5
