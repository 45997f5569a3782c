#pragma once
// The printouts of Examine: the directory label and the disk insert of the files just viewed,
// and the printer-error handling that they share with the printed list of disks.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/records.h"
#include "kit/report_output.h"
#include "read/context.h"

namespace ox5 {

// Runs a printout to the printer to its end and closes the print job. When the printer
// fails, row 25 shows the blinking "TURN ON PRINTER AND PRESS" prompt: Esc goes back to the
// main menu, any other key runs the printout again from its beginning.
void RunPrintout(ReadContext& ctx, const std::function<void(ReportOutput&)>& printout);

// "Print: directory Label, disk Insert or None": offered when the files screen of a path is
// left; files is that path's browse list in name order.
void PrintPrompt(ReadContext& ctx, const std::string& disk_name, const std::vector<Record>& files);

// The parts of a directory label.
struct LabelLayout {
  int lines_per_label = 10;  // H: 15 in superscript mode 1, 10 in mode 2
  int first_capacity = 0;    // C: how many names the first label holds
};
LabelLayout LabelLayoutFor(int mode, int file_count);

}  // namespace ox5
