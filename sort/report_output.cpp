/*
 * Sends report lines, form feeds and printer codes to the screen, file or printer that destination
 * names. The screen ignores form feeds and codes. A file report needs OpenFile before its first
 * line, and Close ends both the file and the print job.
 */
#include "sort/report_output.h"

#include "kit/printer_codes.h"

namespace ox5 {

void ReportOutput::Line(Pc& pc, Screen& screen, std::string_view text) {
  switch (destination) {
    case Destination::kScreen:
      // Lines past the last row are dropped; nothing here sets screen_row back to 1.
      if (screen_row <= kScreenRows) {
        screen.PrintAt(std::string(text.substr(0, 79)), screen_row, 1);
        ++screen_row;
      }
      break;
    case Destination::kFile: file_.Write(std::string(text) + "\r\n"); break;
    case Destination::kPrinter: pc.printer.Print(std::string(text) + "\r\n"); break;
  }
}

void ReportOutput::FormFeed(Pc& pc) {
  if (destination == Destination::kFile) file_.Write("\f");
  if (destination == Destination::kPrinter) pc.printer.Print("\f");
}

void ReportOutput::SendCodes(Pc& pc, std::string_view code_string) {
  const std::string bytes = PrinterCodeBytes(code_string);
  if (bytes.empty()) return;
  if (destination == Destination::kFile) file_.Write(bytes);
  if (destination == Destination::kPrinter) pc.printer.Print(bytes);
}

void ReportOutput::OpenFile(Dos& dos, const std::string& path) {
  file_ = dos.Open(path, OpenMode::kOutput);
}

void ReportOutput::Close(Pc& pc) {
  file_.Close();
  pc.printer.EndJob();
}

}  // namespace ox5
