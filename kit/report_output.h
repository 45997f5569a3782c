#pragma once
// Where a printout or report goes, with one layout for all three destinations: the printer,
// the screen (lines at the cursor) or a text file. Also the printer control codes of the
// options (code strings of CHR$(n) items and quoted texts) and the printer-error handling:
// a printer that fails is asked for, and the printout starts again from its beginning.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/drive/errors.h"
#include "platform/pc/pc.h"

namespace ox5 {

enum class ReportTo { kPrinter, kScreen, kTextFile };

// What the printer itself fails with (time-out, fault, out of paper); any other failure is
// the error screen's business.
bool IsPrinterError(const FileError& e);

class ReportOutput {
 public:
  // To the printer, or to the screen in attribute screen_attr.
  ReportOutput(Pc& pc, ReportTo to, std::uint8_t screen_attr = 0x07);
  // To a text file opened for output; the output closes it at End.
  ReportOutput(Pc& pc, DosFile file);
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;
  ~ReportOutput();  // ends the printer job or closes the file, if End did not

  ReportTo to() const { return to_; }
  // A text printer, or a text file on a drive marked "text", takes no control codes
  // (send_codes sends none to it) and is sent UTF-8 with LF line ends.
  bool is_text() const { return to_ == ReportTo::kPrinter ? pc_.printer.text() : text_file_; }

  // One line: text, then carriage return and line feed.
  void Line(std::string_view text);
  // One line that ends in a host name (UTF-8): on a text printer or text file the name itself,
  // elsewhere its code-page form ('?' for what CP437 lacks).
  void Line(std::string_view text, std::string_view host_text);
  // Bytes as they stand (no line end): printer and file only, the screen shows no codes.
  void Send(std::string_view bytes);
  // Character 12 to the printer or the file; on the screen the caller clears for a new page.
  void FormFeed();
  // Ends the printer job (the next line starts a new one) or closes the file.
  void End();

  // Runs printout to its end, then End. When the printer fails (IsPrinterError), not_ready
  // runs (it shows the program's prompt and throws to abandon the printout), then printout
  // runs again from its beginning. Other failures pass through, a print command that cannot
  // run (PrinterCommandError) too; the job ends on every way out.
  void Run(const std::function<void()>& printout, const std::function<void()>& not_ready);

 private:
  Pc& pc_;
  ReportTo to_;
  std::uint8_t screen_attr_;
  DosFile file_;
  bool text_file_ = false;
};

// The bytes of a code string: CHR$(n) sends byte n, "text" sends text, anything else ignored;
// an item without its closing character, or empty, ends the scan.
std::string PrinterCodeBytes(std::string_view code_string);
// Sends a code string's bytes to the output (no line end).
void send_codes(ReportOutput& output, std::string_view code_string);

}  // namespace ox5
