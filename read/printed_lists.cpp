// The printouts offered when the files screen of Examine is left: a directory label (five
// names a row, meant for a label on the disk) and a disk insert (one file a line, meant for
// the disk's paper sleeve), sent to LPT1 with the printer codes of the options.
#include "read/printed_lists.h"

#include <algorithm>
#include <cmath>

#include "kit/number_text.h"
#include "kit/screen.h"

namespace ox5 {

namespace {
constexpr int kNamesPerRow = 5;
// An 8.3 name takes up to 12 characters, so 13 leaves a blank between names; five of them make a
// row of 65 columns.
constexpr std::size_t kNameWidth = 13;
constexpr int kInsertLinesPerPage = 60;
// Both locations lie in the range of menu item 5, Examine.
constexpr int kLabelLocation = 520;
constexpr int kInsertLocation = 521;

struct Disk {
  // A copy of its own, so later reads through the store do not change it.
  Record record;
  std::string description;  // "" when it has none
};

// The disk must be in the catalog, since the result of the search is not looked at, and the
// descriptions must already be open; DirectoryLabel opens them before it prints.
Disk ReadDisk(ReadContext& ctx, const std::string& disk_name) {
  CatalogStore& store = ctx.store;
  store.FindDiskByName(disk_name);
  Disk disk{store.record(), {}};
  // A reference of 0 means that there is no description to read.
  if (disk.record.description_ref() != 0) {
    store.ReadDescription(disk.record.description_ref());
    disk.description = store.description().description();
  }
  return disk;
}

// Takes the names from "from" up to but not including "to"; callers keep "to" within the list.
std::string NameRow(const std::vector<Record>& files, std::size_t from, std::size_t to) {
  std::string row;
  for (std::size_t k = from; k < to; ++k) row += PadRight(ShortFileName(files[k]), kNameWidth);
  return row;
}

// One copy of the label: the disk line, the names, then (when the label has room) the rule
// and the summary, filled with empty lines to the label's height.
void PrintLabelCopy(ReadContext& ctx, ReportOutput& printer, const std::string& disk_name,
                    const std::vector<Record>& files, int mode) {
  const Options& o = ctx.options;
  send_codes(printer, o[opt::kPrinterInit]);
  send_codes(printer, o[opt::kPrinter17Cpi]);
  send_codes(printer, o[opt::kPrinter8Lpi]);
  const Disk disk = ReadDisk(ctx, disk_name);
  printer.Line(disk_name + "   " + disk.description);
  // Sent only after the disk line, so that this line is not printed in superscript.
  if (mode == 1) {
    send_codes(printer, o[opt::kPrinterSuperscript]);
    send_codes(printer, o[opt::kPrinterSuperscriptSpacing]);
  }
  const std::size_t n = files.size();
  const LabelLayout layout = LabelLayoutFor(mode, static_cast<int>(n));
  // The layout limits this to the number of files, so it is below n only when the names run over
  // to a second label.
  const auto capacity = static_cast<std::size_t>(layout.first_capacity);
  int lines = 1;  // the disk line
  // In mode 2 the label has 10 lines, so the rule under the disk line comes from 40 files on (40 /
  // 5 = 8). In mode 1, with 15 lines, it comes from 65 files on.
  if (static_cast<int>(n) / kNamesPerRow >= layout.lines_per_label - 2) {
    printer.Line(std::string(64, '='));
    ++lines;
  }
  for (std::size_t k = 0; k < capacity; k += kNamesPerRow) {
    const std::size_t end = std::min(k + kNamesPerRow, capacity);
    // The last row of a label that overflows. With 60 files in mode 2 the capacity is 49, so this
    // row holds names 46 to 49 and the note takes the fifth place.
    if (end == capacity && capacity < n) {
      printer.Line(NameRow(files, k, end) + "   <<more>>");
      printer.Line("");
      // The count starts again because the remaining names go on the next label.
      lines = 0;
    } else {
      printer.Line(NameRow(files, k, end));
      ++lines;
    }
  }
  // Does nothing when the first label held all the names. Otherwise it prints the rest, 11 names
  // in 3 rows for 60 files in mode 2.
  for (std::size_t k = capacity; k < n; k += kNamesPerRow) {
    printer.Line(NameRow(files, k, std::min(k + kNamesPerRow, n)));
    ++lines;
  }
  // The rule and the summary need two lines. In mode 2, 35 files use 1 + 7 lines and the summary
  // just fits; with 36 it is left out.
  if (lines + 2 <= layout.lines_per_label) {
    printer.Line(std::string(64, '-'));
    printer.Line("FORMAT: " + std::string(DiskTypeName(disk.record.disk_type())) +
                 "   NUMBER OF FILES:" + SignedNumberField(static_cast<double>(n)) +
                 "    FREE SPACE:" + AfterColumn(FormattedNumber(disk.record.free_kb(), 5, true)) + " Kb");
    // Continuing the example of 60 files, 3 rows and 2 summary lines are followed by 5 empty
    // lines, which makes 10.
    for (lines += 2; lines < layout.lines_per_label; ++lines) printer.Line("");
  }
}

void DirectoryLabel(ReadContext& ctx, const std::string& disk_name, const std::vector<Record>& files) {
  Screen& screen = ctx.screen;
  screen.ExpandBox(9, 17, 18, 40);
  screen.PrintAt("1  Superscript, 12 LPI & 17 CPI", 12, 22);
  screen.PrintAt("2  8 Lines Per Inch & 17 CPI", 13, 22);
  screen.PrintAt("   Prepare printer. Select 1 or 2", 15, 22);
  int mode = 0;
  // Any answer but 1 or 2 is asked again; Esc leaves for the main menu before the printer is used.
  while (mode == 0) {
    screen.Locate(15, 22);
    const EditResult r = screen.EditLine(101);
    if (r.ending_key == key::kEsc) throw ReturnToMenu{};
    if (r.text == "1" || r.text == "2") mode = r.text[0] - '0';
  }
  screen.ExpandBox(9, 17, 18, 40);
  screen.PrintAt("Number of copies: ", 13, 30);
  screen.Locate(13, 48);
  const EditResult answer = screen.EditLine(103, "1");
  if (answer.ending_key == key::kEsc) throw ReturnToMenu{};
  // With a count of 0 the copy loop below does not run and no label is printed.
  const auto copies = static_cast<int>(NumericValue(answer.text));
  screen.ExpandBox(9, 17, 18, 40);
  screen.PrintAt("Printing...", 13, 35);

  ctx.trap.At(kLabelLocation);
  ctx.store.OpenDescriptions();
  // The copy counter lives inside the printout, so a restart after a printer error prints all
  // copies again from the first.
  RunPrintout(ctx, [&](ReportOutput& printer) {
    for (int copy = 1; copy <= copies; ++copy) {
      PrintLabelCopy(ctx, printer, disk_name, files, mode);
      // The pause comes once, after the first copy, and only when more follow.
      if (copy == 1 && copies > 1) screen.PressToContinue();
      // Sets 8 lines per inch again after the superscript spacing of mode 1, before the empty line
      // that ends the copy.
      send_codes(printer, ctx.options[opt::kPrinter8Lpi]);
      printer.Line("");
    }
  });
}

std::string InsertLine(ReadContext& ctx, const Record& file) {
  // The widths match the column heading in DiskInsert: the name field is padded to 14, the size
  // takes the next 9 columns, and the date begins at column 29.
  std::string line = PadRight(FileNameField(file), 14) + FormattedNumber(file.file_size(), 9, true);
  line = PadRight(line, 28) + DashedDate(file.date_key());
  if (file.description_ref() != 0) {
    ctx.store.ReadDescription(file.description_ref());
    line += " " + ctx.store.description().category() + " " + ctx.store.description().description();
  }
  return line;
}

// The whole function is the printout that RunPrintout repeats, so after a printer error the codes,
// and the question about compressed mode, come again too.
void DiskInsert(ReadContext& ctx, ReportOutput& printer, const std::string& disk_name,
                const std::vector<Record>& files) {
  const Options& o = ctx.options;
  Screen& screen = ctx.screen;
  bool compressed = false;
  // The 17 characters per inch code is preferred and 12 is the fallback. With neither set, the
  // user is asked to switch the printer by hand.
  if (!o[opt::kPrinter17Cpi].empty()) {
    send_codes(printer, o[opt::kPrinter17Cpi]);
    compressed = true;
  } else if (!o[opt::kPrinter12Cpi].empty()) {
    send_codes(printer, o[opt::kPrinter12Cpi]);
    compressed = true;
  }
  // Used only for the empty lines at the end: at 8 lines per inch, 10 files are followed by 31 of
  // them (k from 10 to 40).
  int lines_per_inch = 6;
  if (!o[opt::kPrinter8Lpi].empty()) {
    send_codes(printer, o[opt::kPrinter8Lpi]);
    lines_per_inch = 8;
  }
  if (!compressed) {
    const std::string prompt = " Place printer in compressed mode and press" + std::string(kEnterSymbol);
    screen.PrintAt(prompt, 25, 18);
    screen.Locate(25, 18 + static_cast<int>(prompt.size()));
    const EditResult r = screen.EditLine(0);
    screen.ClearPromptRow();
    // Esc gives up the insert before any line of the list is printed.
    if (r.ending_key == key::kEsc) return;
  }
  screen.PrintAt("PRINTING...", 25, 45);
  ctx.store.OpenDescriptions();
  // Starting above the limit makes the first file bring out the heading. An empty list gets no
  // heading, only the empty lines at the end.
  int lines = kInsertLinesPerPage + 1;
  for (const Record& file : files) {
    if (++lines > kInsertLinesPerPage) {
      printer.Line("");
      printer.Line("Files for " + disk_name);
      printer.Line("");
      printer.Line("Filename Ext   --Size--     --Date--  Category   Description");
      lines = 4;
    }
    printer.Line(InsertLine(ctx, file));
  }
  // Short lists still fill five inches of the sleeve.
  for (int k = static_cast<int>(files.size()); k <= 5 * lines_per_inch; ++k) printer.Line("");
}
}  // namespace

LabelLayout LabelLayoutFor(int mode, int file_count) {
  // Any mode other than 1 is laid out as mode 2. A label is 1.25 inches high, which gives 15 lines
  // at 12 per inch and 10 at 8.
  const int lines_per_inch = mode == 1 ? 12 : 8;
  const int full = mode == 1 ? 75 : 50;
  // When the names overflow, one place is given up for the "<<more>>" note: 60 files in mode 2
  // give 49, 50 files give 50 and 12 files give 12.
  const int capacity = file_count > full ? full - 1 : full;
  return {static_cast<int>(std::lround(lines_per_inch * 1.25)), std::min(capacity, file_count)};
}

void PrintPrompt(ReadContext& ctx, const std::string& disk_name, const std::vector<Record>& files) {
  Screen& screen = ctx.screen;
  for (;;) {
    screen.PrintMarked("Print: directory |L|abel, disk |I|nsert or |N|one: ", 25, 16);
    // The bars only mark the highlighted letters. Without them the prompt has 45 characters from
    // column 16, so the answer goes in column 61.
    screen.Locate(25, 61);
    const EditResult r = screen.AskKey();
    screen.ClearPromptRow();
    if (r.ending_key == key::kEsc || r.text == "N") return;
    if (r.text == "L") {
      DirectoryLabel(ctx, disk_name, files);
      return;
    }
    if (r.text == "I") {
      // Set here because DiskInsert runs inside the printout; DirectoryLabel sets its own location
      // once its questions are answered.
      ctx.trap.At(kInsertLocation);
      RunPrintout(ctx, [&](ReportOutput& printer) { DiskInsert(ctx, printer, disk_name, files); });
      return;
    }
  }
}

}  // namespace ox5
