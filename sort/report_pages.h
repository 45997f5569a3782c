#pragma once
// The pages of a report: where it goes, what happens at a group change, and the page and line
// counts as the report runs.
#include <memory>
#include <string>

#include "kit/report_output.h"

namespace ox5 {

struct ReportPages {
  ReportTo destination = ReportTo::kPrinter;
  std::unique_ptr<ReportOutput> output;  // open from the device start to the report's end
  int group_mode = 1;                    // 1 no space, 2 two lines, 3 new page
  int page_length = 55;
  int top_lines = 0;
  std::string margin;  // the left margin's blanks (none on the screen)
  bool pause = false;  // a paper change at every new page (printer)
  int page = 1;
  int line_count = 0;
  bool printed_on_page = false;  // a record line stands on the current page

  bool to_screen() const { return destination == ReportTo::kScreen; }
};

}  // namespace ox5
