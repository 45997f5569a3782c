// The printer-error prompt of the printouts of OX5-READ, and the message for a print command
// that cannot run.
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

// A print command that cannot run is no printer to turn on: its name and status are shown,
// then the main menu.
[[noreturn]] void ShowCommandFailure(ReadContext& ctx, const PrinterCommandError& e) {
  Screen& screen = ctx.screen;
  const RowText shown = CentredOnRow(e.text());
  screen.ClearScreen();
  screen.SetAttribute(Attr::kHighlight);
  screen.PrintAt("Nothing was printed:", 11, Screen::CentredColumn("Nothing was printed:"));
  screen.PrintAt(shown.text, 12, shown.col);
  screen.PrintAt("Check the LPT1: line of the drives file.", 13,
                 Screen::CentredColumn("Check the LPT1: line of the drives file."));
  screen.ErrorTone();
  try {
    screen.PressToContinue();
  } catch (const ReturnToMenu&) {
  }
  throw ReturnToMenu{};
}
}  // namespace

void RunPrintout(ReadContext& ctx, const std::function<void(ReportOutput&)>& printout) {
  ReportOutput printer(ctx.pc, ReportTo::kPrinter);
  try {
    printer.Run([&] { printout(printer); }, [&] { AskToTurnOnPrinter(ctx); });
  } catch (const PrinterCommandError& e) {
    ShowCommandFailure(ctx, e);
  }
}

}  // namespace ox5
