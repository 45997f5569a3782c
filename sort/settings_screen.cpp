// The print settings screen: the printer codes and page settings from the options, with the
// hints they give, accepted or edited row by row. Edits stay in memory for this run.
#include <cmath>
#include <string>

#include "kit/number_text.h"
#include "sort/report_layout.h"
#include "sort/sort_keys.h"
#include "sort/sort_program.h"

namespace ox5 {

namespace {
// One editable line: its screen row, the option entry it shows and changes, and the code EditLine
// gets for it.
struct SettingRow {
  int row;
  int entry;
  std::string_view label;
  int input_code;
};

// Row 9 stays blank between the printer codes and the page settings. SettingsScreen steps over it
// by number, so a row added or moved here has to be matched there.
constexpr SettingRow kSettingRows[] = {
    {3, opt::kPrinter17Cpi, "Printer code for 17 cpi ..... ", 40},
    {4, opt::kPrinter12Cpi, "  for 12 char. per inch ..... ", 40},
    {5, opt::kPrinter10Cpi, "  for 10 char. per inch ..... ", 40},
    {6, opt::kPrinter8Lpi, "  for 8 lines per inch ...... ", 40},
    {7, opt::kPrinter6Lpi, "  for 6 lines per inch ...... ", 40},
    {8, opt::kPrinterInit, "  for printer initialization. ", 40},
    {10, opt::kLeftMargin, "Left margin in inches ....... ", 4},
    {11, opt::kTopMargin, "Top margin in inches ........ ", 4},
    {12, opt::kLinesPerPage, "Lines to print per page ..... ", 4},
    {13, opt::kLinesPerInch, "Lines per inch .............. ", 4},
    {14, opt::kCharsPerInch, "Char. per inch (10, 12, 17).. ", 4},
    {15, opt::kPauseDefault, "Pause for paper change (Y/N). ", 201},
    {16, opt::kFieldsToPrint, "Fields to print (see below).. ", 108},
};
// Labels start at column 5 and are 30 characters long, so values begin at 35; a label of another
// length would part the value from its input field.
constexpr int kValueCol = 35;
constexpr int kPromptRow = 19;

// Gives nullptr for a row outside the table, such as 9. SettingsScreen uses the result without a
// test, so its steps must land on table rows.
const SettingRow* RowAt(int row) {
  for (const SettingRow& r : kSettingRows) {
    if (r.row == row) return &r;
  }
  return nullptr;
}
}  // namespace

// The comparison prints no fields of the options: its settings end with row 15.
int SortProgram::LastSettingsRow() const { return run_.choice == kCompare ? 15 : 16; }

void SortProgram::DrawSettings() {
  screen_.DrawFrame();
  for (const SettingRow& r : kSettingRows) {
    if (r.row <= LastSettingsRow()) screen_.PrintAt(std::string(r.label) + options_[r.entry], r.row, 5);
  }
  ShowHints();
  if (run_.choice != kCompare) {
    screen_.PrintAt("1=file name 2=disk name 3=path 4=size 5=date 6=category 7=descr.", 17, 5);
    screen_.PrintAt("8=long name (the 8.3 name where there is none), printed last", 18, 5);
  }
}

// Works from options_ as it stands, so it can be called after every edit; the trailing blanks wipe
// what a longer earlier number left behind.
void SortProgram::ShowHints() {
  const PageSettings s = PageSettingsOf(options_);
  // With 6 lines per inch, 55 lines per page and 3 top lines this is 66 - 55 - 3 = 8.
  screen_.PrintAt(
      "(bottom margin on 11\" paper =" + SignedNumberField(11 * s.lpi - s.lines_per_page - s.top_lines) + " lines) ",
      13, 39);
  // Rounded down, as part of a character cannot be used: 14.5 x 17 = 246.5 gives 246.
  screen_.PrintAt("( 8.5\" =" + SignedNumberField(std::floor(8.5 * s.cpi)) +
                      "   14.5\" =" + SignedNumberField(std::floor(14.5 * s.cpi)) + ")   ",
                  14, 45);
  const std::string& fields = options_[opt::kFieldsToPrint];
  if (!fields.empty() && run_.choice != kCompare) {
    screen_.PrintAt("(Total char.: " + SignedNumberField(s.left_margin + LineWidth(fields, run_.desc_width)) + ")    ",
                    16, 48);
  }
}

// A comparison passes whatever the list holds, since it prints none of these fields.
bool SortProgram::PrintsFields() const { return run_.choice == kCompare || HasColumns(options_[opt::kFieldsToPrint]); }

// The screen has no settings screen to change the list on: the notice says where it is set.
void SortProgram::ShowNoFieldsNotice() {
  screen_.ExpandBox(8, 16, 0, 40);
  screen_.PrintAt("There are no fields to print (the options' \"Fields to print\" is empty).", 10, 4);
  screen_.PrintAt("Set them in OX5-READ: item 9, PgDn, \"Fields to print\", e.g. 123456,", 12, 4);
  screen_.PrintAt("or send the report to the printer or to disk and change them there.", 13, 4);
  screen_.ErrorTone();
  WaitKey();
}

// Returns true once the settings are accepted and false on Esc. Up cursor or a typed 8 enters the
// rows from the bottom; going down past the last one returns to the prompt, which does not accept
// a field list that names no column.
bool SortProgram::SettingsScreen() {
  DrawSettings();
  for (;;) {
    const std::string prompt = "Press" + std::string(kEnterSymbol) + " to accept defaults or up cursor to change. ";
    screen_.PrintAt(prompt, kPromptRow, 10);
    screen_.Locate(kPromptRow, 64);
    const EditResult answer = screen_.EditLine(101);
    if (IsEsc(answer)) return false;
    if (!IsUp(answer) && answer.text != "8") {
      if (PrintsFields()) return true;
      // Accepted with no fields: say so, and go straight to the field list.
      screen_.PrintAt("There are no fields to print: type their digits (123456 or 12567 ...),", 21, 5);
      screen_.PrintAt("or keep them in OX5-READ's options (item 9, PgDn, \"Fields to print\").", 22, 5);
      screen_.ErrorTone();
    }
    // After the notice above this is the field list's row 16, as a comparison never gets the
    // notice.
    int row = LastSettingsRow();
    while (row <= LastSettingsRow()) {
      const SettingRow& r = *RowAt(row);
      screen_.Locate(row, kValueCol);
      const EditResult typed = screen_.EditLine(r.input_code, options_[r.entry]);
      if (IsEsc(typed)) return false;
      // Stored at once, even when up cursor ends the input, so a later Esc does not take back rows
      // already edited.
      options_[r.entry] = typed.text;
      ShowHints();
      if (IsUp(typed)) {
        // Upward, 10 goes to 8 and the movement stops at 3; downward, 8 goes to 10 and the step
        // past the last row ends the loop.
        row = row == 10 ? 8 : std::max(3, row - 1);
      } else {
        row = row == 8 ? 10 : row + 1;
      }
    }
  }
}

}  // namespace ox5
