// The range screen: the beginnings of the first and the last value of the sorted field.
#include <string_view>

#include "sort/sort_keys.h"
#include "sort/sort_program.h"

namespace ox5 {

namespace {
// Printed from row 5 down, so the START prompt falls on row 5 and the END prompt, the fifth
// string, on row 9. AskRange places its input fields on those rows by number: a string added or
// removed above the END prompt would part it from its field.
constexpr std::string_view kRangeLines[] = {
    "Enter all or first part of sorted field to START with:",
    "       (Or press Enter to START with FIRST record.)",
    "",
    "",
    "Enter all or first part of sorted field to END with:",
    "       (Or press Enter to END with LAST record.)   ",
    "",
    "",
    "",
    "",
    "Example: If file is sorted by CATEGORY, entering  G  as START",
    "         would start printing with the first CATEGORY starting",
    "         with a G.  Entering  Ram  as END would cause printing",
    "         to stop after the last CATEGORY name starting with Ram ",
    "         has been printed. Remember, lower case is GREATER than",
    "         upper case in ASCII. (eg:  Ram comes after ROM)",
    "                                     ==              ==",
};
constexpr int kFieldCol = 63;
}  // namespace

void SortProgram::AskRange() {
  screen_.DrawFrame();
  int row = 5;
  for (std::string_view line : kRangeLines) screen_.PrintAt(line, row++, 7);
  const int code = ChoiceOf(run_.choice).range_code;
  for (;;) {
    if (run_.choice == kByDate) screen_.PrintAt("yymmdd", 4, kFieldCol);
    // Each pass starts with both bounds empty, since up cursor at END comes back here and START is
    // typed again.
    run_.range = {};
    screen_.Locate(5, kFieldCol);
    const EditResult start = screen_.EditLine(code);
    if (IsEsc(start)) throw ReturnToMenu{};
    run_.range.start = start.text;
    screen_.Locate(9, kFieldCol);
    const EditResult end = screen_.EditLine(code);
    if (IsUp(end)) continue;
    // Esc leaves by exception, so run_.range then holds the START value alone.
    if (IsEsc(end)) throw ReturnToMenu{};
    run_.range.end = end.text;
    return;
  }
}

}  // namespace ox5
