#include "kit/report_output.h"

#include <cmath>
#include <utility>

#include "catalog/options.h"
#include "platform/codepage/host_text.h"

namespace ox5 {

std::string PrinterCodeBytes(std::string_view code_string) {
  constexpr std::string_view kByteItem = "CHR$(";
  constexpr auto npos = std::string_view::npos;
  std::string bytes;
  std::size_t pos = 0;
  while (pos < code_string.size()) {
    const std::size_t byte_at = code_string.find(kByteItem, pos);
    const std::size_t quote_at = code_string.find('"', pos);
    if (byte_at == npos && quote_at == npos) break;
    std::size_t close = 0;
    if (byte_at < quote_at) {
      const std::size_t number_at = byte_at + kByteItem.size();
      close = code_string.find(')', number_at);
      if (close == npos || close == number_at) break;
      const double value = std::nearbyint(NumericValue(code_string.substr(number_at, close - number_at)));
      // A value that is no byte sends nothing.
      if (value >= 0 && value <= 255) bytes.push_back(static_cast<char>(static_cast<int>(value)));
    } else {
      close = code_string.find('"', quote_at + 1);
      if (close == npos || close == quote_at + 1) break;
      bytes.append(code_string.substr(quote_at + 1, close - quote_at - 1));
    }
    pos = close + 1;
  }
  return bytes;
}

void send_codes(ReportOutput& output, std::string_view code_string) {
  if (output.to() != ReportTo::kScreen && output.is_text()) return;  // no codes for it
  const std::string bytes = PrinterCodeBytes(code_string);
  if (!bytes.empty()) output.Send(bytes);
}

bool IsPrinterError(const FileError& e) {
  return e.number() == err::kDeviceTimeout || e.number() == err::kDeviceFault || e.number() == err::kOutOfPaper;
}

ReportOutput::ReportOutput(Pc& pc, ReportTo to, std::uint8_t screen_attr)
    : pc_(pc), to_(to), screen_attr_(screen_attr) {}

ReportOutput::ReportOutput(Pc& pc, DosFile file)
    : pc_(pc), to_(ReportTo::kTextFile), screen_attr_(0x07), file_(std::move(file)) {
  // "W:OUT.TXT", or a name on the current drive.
  const std::string& path = file_.path();
  const int drive = path.size() >= 2 && path[1] == ':' ? DriveNumber(path[0]) : pc_.dos.CurrentDrive();
  text_file_ = drive >= 1 && pc_.dos.drives().text_reports[static_cast<std::size_t>(drive - 1)];
}

ReportOutput::~ReportOutput() {
  try {
    End();
  } catch (const FileError&) {
    // On the way out of a failed report there is nowhere left to show a second failure.
  }
}

void ReportOutput::Line(std::string_view text) {
  if (to_ == ReportTo::kScreen) {
    pc_.video.Teletype(std::string(text) + "\r\n", screen_attr_);
  } else if (to_ == ReportTo::kTextFile && !text_file_) {
    file_.Write(text);  // buffered: the line and its end go out together
    file_.Write("\r\n");
  } else {
    Send(std::string(text) + "\r\n");
  }
}

void ReportOutput::Line(std::string_view text, std::string_view host_text) {
  switch (to_) {
    case ReportTo::kPrinter:
      pc_.printer.Print(text);
      pc_.printer.PrintHostText(host_text);
      pc_.printer.Print("\r\n");
      break;
    case ReportTo::kTextFile:
      if (text_file_) {
        file_.Write(PrintedAsText(text) + HostTextInUtf8(host_text) + "\n");
      } else {
        file_.Write(std::string(text) + HostTextInCp437(host_text) + "\r\n");
      }
      break;
    case ReportTo::kScreen: Line(std::string(text) + HostTextInCp437(host_text)); break;
  }
}

void ReportOutput::Send(std::string_view bytes) {
  switch (to_) {
    case ReportTo::kPrinter: pc_.printer.Print(bytes); break;
    case ReportTo::kTextFile:
      if (text_file_) {
        file_.Write(PrintedAsText(bytes));
      } else {
        file_.Write(bytes);
      }
      break;
    case ReportTo::kScreen: break;
  }
}

void ReportOutput::FormFeed() { Send("\f"); }

void ReportOutput::End() {
  if (to_ == ReportTo::kPrinter) pc_.printer.EndJob();
  if (to_ == ReportTo::kTextFile && file_.is_open()) file_.Close();
}

void ReportOutput::Run(const std::function<void()>& printout, const std::function<void()>& not_ready) {
  for (;;) {
    try {
      printout();
      End();
      return;
    } catch (const PrinterCommandError&) {
      throw;  // a print command that cannot run is no printer to turn on
    } catch (const FileError& e) {
      if (!IsPrinterError(e)) throw;
      not_ready();
    }
  }
}

}  // namespace ox5
