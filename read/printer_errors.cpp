// The printer-error handling of the printouts of OX5-READ.
#include <algorithm>
#include <cstdint>

#include "kit/screen.h"
#include "read/examine_text.h"
#include "read/printed_lists.h"

namespace ox5 {

namespace {
// What the printer itself fails with; any other failure is the error screen's business.
bool IsPrinterError(const FileError& e) {
  return e.number() == err::kDeviceTimeout || e.number() == err::kDeviceFault ||
         e.number() == err::kOutOfPaper;
}

// Ends the print job on every way out of a printout (Esc at a wait inside it too).
struct PrintJob {
  Printer& printer;
  ~PrintJob() {
    try {
      printer.EndJob();
    } catch (const FileError&) {
    }
  }
};

// Esc: back to the main menu; any other key: the printout starts again.
void AskToTurnOnPrinter(ReadContext& ctx) {
  Screen& screen = ctx.screen;
  screen.ClearPromptRow();
  const std::string prompt = "TURN ON PRINTER AND PRESS" + std::string(kEnterSymbol);
  const auto blinking = static_cast<std::uint8_t>(ctx.options.normal_attr() | 0x80);
  PrintInAttribute(ctx, prompt, 25, 24, blinking);
  screen.Locate(25, 24 + static_cast<int>(prompt.size()));
  const EditResult r = screen.EditLine(300);  // keys only, no characters
  if (r.ending_key == key::kEsc) throw ReturnToMenu{};
  screen.ClearPromptRow();
}

// A print command that cannot run is no printer to turn on: its name and status are shown,
// then the main menu.
[[noreturn]] void ShowCommandFailure(ReadContext& ctx, const PrinterCommandError& e) {
  Screen& screen = ctx.screen;
  const std::string text = e.text().substr(0, kScreenCols);
  screen.ClearScreen();
  screen.SetAttribute(Attr::kHighlight);
  screen.PrintAt("Nothing was printed:", 11, Screen::CentredColumn("Nothing was printed:"));
  screen.PrintAt(text, 12, std::max(1, Screen::CentredColumn(text)));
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

void PrintLine(ReadContext& ctx, std::string_view text) {
  ctx.pc.printer.Print(std::string(text) + "\r\n");
}

void RunPrintout(ReadContext& ctx, const std::function<void()>& printout) {
  PrintJob job{ctx.pc.printer};
  for (;;) {
    try {
      printout();
      ctx.pc.printer.EndJob();
      return;
    } catch (const PrinterCommandError& e) {
      ShowCommandFailure(ctx, e);
    } catch (const FileError& e) {
      if (!IsPrinterError(e)) throw;
      AskToTurnOnPrinter(ctx);
    }
  }
}

}  // namespace ox5
