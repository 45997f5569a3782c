#pragma once
// Where a report goes (printer, screen or text file) and the state of its pages.
#include <string>
#include <string_view>

#include "kit/screen.h"
#include "platform/dos.h"
#include "platform/pc.h"

namespace ox5 {

enum class Destination { kPrinter = 1, kScreen = 2, kFile = 3 };

class ReportOutput {
 public:
  Destination destination = Destination::kPrinter;
  int group_mode = 1;     // 1 no space, 2 two lines, 3 new page
  int page_length = 55;
  int top_lines = 0;
  std::string margin;     // the left margin's blanks
  bool pause = false;     // wait for a paper change at every new page (printer)
  int page = 1;
  int line_count = 0;
  int screen_row = 1;     // the screen row of the next line

  // One line; on the screen at the next row, cut to 79 characters.
  void Line(Pc& pc, Screen& screen, std::string_view text);
  void FormFeed(Pc& pc);  // printer and file only
  // A code string's bytes (printer, or the file when the report goes to one).
  void SendCodes(Pc& pc, std::string_view code_string);

  void OpenFile(Dos& dos, const std::string& path);
  bool file_open() const { return file_.is_open(); }
  // Closes the file and ends the printer's job (a print command gets one job per report).
  void Close(Pc& pc);

 private:
  DosFile file_;
};

}  // namespace ox5
