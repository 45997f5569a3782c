// Starting the device and printing the report: page headers, group breaks, the interrupt
// menu, and the end of the report.
#include <cstdio>
#include <string>

#include "kit/number_text.h"
#include "platform/codepage/host_text.h"
#include "sort/sort_keys.h"
#include "sort/sort_program.h"

namespace ox5 {

namespace {
constexpr int kDeviceLocation = 400;
constexpr int kReportLocation = 410;
constexpr int kRecordsAhead = 8;  // how far ahead of the line in hand records are fetched

// The code entry for a pitch or line spacing value, 0 when there is none.
int CodeEntryFor(int value, std::initializer_list<std::pair<int, int>> table) {
  for (const auto& [v, entry] : table) {
    if (v == value) return entry;
  }
  return 0;
}
}  // namespace

// Makes the device ready before PrintReport: tries the printer until it answers, sends the option
// codes and copies the page settings into pages_. Only the printer's output is created here; for
// the screen or a file pages_.output must already be set, as codes and report lines go through it.
void SortProgram::StartDevice() {
  trap_.At(kDeviceLocation);
  if (pages_.destination == ReportTo::kPrinter) {
    pages_.output = std::make_unique<ReportOutput>(pc_, ReportTo::kPrinter);
    for (;;) {
      try {
        pc_.printer.Print("");  // opens the print job: the printer answers or fails now
        break;
      } catch (const FileError& e) {
        // Other file errors pass on to the caller; a printer error leads to the prompt, where any
        // answer but Esc tries again.
        if (!IsPrinterError(e)) throw;
      }
      screen_.DrawFrame();
      screen_.PrintAt("Prepare printer and press Enter", 12, 24);
      screen_.Locate(12, 55);
      if (IsEsc(screen_.EditLine(1))) throw ReturnToMenu{};
    }
  }
  const PageSettings s = PageSettingsOf(options_);
  if (!options_[opt::kPrinterInit].empty()) send_codes(*pages_.output, options_[opt::kPrinterInit]);
  if (!options_[opt::kCharsPerInch].empty()) {
    // A pitch outside the table, such as 15, gives 0 and sends no code, though the left margin is
    // still reckoned with it.
    const int entry =
        CodeEntryFor(s.cpi, {{10, opt::kPrinter10Cpi}, {12, opt::kPrinter12Cpi}, {17, opt::kPrinter17Cpi}});
    if (entry != 0) send_codes(*pages_.output, options_[entry]);
  }
  if (!options_[opt::kLinesPerInch].empty()) {
    const int entry = CodeEntryFor(s.lpi, {{8, opt::kPrinter8Lpi}, {6, opt::kPrinter6Lpi}});
    if (entry != 0) send_codes(*pages_.output, options_[entry]);
  }
  pages_.margin = std::string(static_cast<std::size_t>(s.left_margin), ' ');
  pages_.page_length = s.lines_per_page;
  pages_.top_lines = s.top_lines;
  pages_.pause = s.pause;
  screen_.DrawFrame();
  screen_.PrintAt("Press any key to interrupt", 12, 27);
}

// Gathers what one line prints by following the entry's numbers: the ordinal to the disk list, the
// link to the file record, and from there the description and the directory.
FileFields SortProgram::FetchEntry(std::string_view entry) {
  FileFields f;
  const int ordinal = EntryOrdinal(entry);
  // Ordinals count from 1, so ordinal 3 is run_.disks[2]; one outside the list leaves the disk
  // name empty.
  if (ordinal >= 1 && ordinal <= static_cast<int>(run_.disks.size())) {
    f.disk = run_.disks[static_cast<std::size_t>(ordinal - 1)].name;
  }
  store_.ReadRecord(EntryLink(entry));
  const Record file = store_.record();
  if (PrintsLongName(options_[opt::kFieldsToPrint])) {  // else no line shows them
    if (const std::optional<std::string_view> host_name = store_.LongNameOf(EntryLink(entry))) f.host_name = *host_name;
    f.long_name = f.host_name.empty() ? ShortFileName(file) : HostTextInCp437(f.host_name);
  }
  f.name = file.file_name();
  f.ext = file.file_ext();
  f.size = file.file_size();
  f.date = DashedDate(file.date_key());
  f.category = std::string(10, ' ');
  f.description = std::string(static_cast<std::size_t>(run_.desc_width), ' ');
  if (file.description_ref() != 0) {
    store_.ReadDescription(file.description_ref());
    f.category = store_.description().category();
    f.description = store_.description().description();
  }
  // The directory name is kept between calls and read again only when the parent changes, so a row
  // of files from one directory costs one read.
  if (file.parent() != 0 && file.parent() != directory_record_) {
    store_.ReadRecord(file.parent());
    directory_ = store_.record().dir_name();
    directory_record_ = file.parent();
  }
  f.directory = directory_;
  return f;
}

// PrintReport takes a change in this text as a group change; choices without groups give "", which
// never changes.
std::string SortProgram::GroupKey(const FileFields& file) const {
  switch (run_.choice) {
    case kByName: return file.name.substr(0, 1);
    case kByExtension: return file.ext;
    case kByDisk: return file.disk;
    case kByCategory: return file.category;
    // Year and month of "mm-dd-yy": "03-15-94" gives "9403", so a group is one month.
    case kByDate: return file.date.substr(6, 2) + file.date.substr(0, 2);
    default: return {};
  }
}

void SortProgram::Output(std::string_view line) { pages_.output->Line(pages_.to_screen() ? line.substr(0, 79) : line); }

void SortProgram::PageHeader() {
  const bool screen = pages_.to_screen();
  const std::string margin = screen ? std::string() : pages_.margin;
  if (!screen) {
    for (int k = 0; k < pages_.top_lines; ++k) Output("");
  }
  Output(margin + run_.title + "              page" + SignedNumberField(pages_.page));
  Output("");
  Output(margin + header_);
  Output(margin + underline_);
  // The four are title, blank line, header and underline. With a page length of 55 and 3 top lines
  // the count starts at 7, which leaves 48 records before PrintReport turns the page.
  pages_.line_count = (screen ? 0 : pages_.top_lines) + 4;
  pages_.printed_on_page = false;
}

// Returns true when the user asks to start printing over, which PrintReport hands on to its
// caller. On the screen the interrupt menu is also the pause in which a full page can be read
// before it is cleared.
bool SortProgram::NewPage() {
  if (pages_.to_screen()) {
    if (InterruptMenu()) return true;
    screen_.ClearScreen();
  } else {
    pages_.output->FormFeed();
  }
  ++pages_.page;
  // The wait stands between form feed and header, so that the paper can be changed before anything
  // is printed on it.
  if (pages_.destination == ReportTo::kPrinter && pages_.pause) WaitKey();
  PageHeader();
  return false;
}

bool SortProgram::InterruptMenu() {
  // Asking on row 25 moves the cursor, so its row is kept and restored before printing goes on.
  const int row = pc_.video.cursor_row();
  for (;;) {
    screen_.PrintAt("1-Continue  2-Start printing over  3-Start program over  4-DOS", 25, 5);
    screen_.Locate(25, 70);
    const EditResult r = screen_.EditLine(101, "1");
    screen_.PrintAt(std::string(70, ' '), 25, 5);
    if (r.text.empty() || r.text == "0" || r.text == "1") break;
    if (r.text == "2") {
      WaitKey();
      return true;
    }
    if (r.text == "3") throw ReturnToMenu{};
    if (r.text == "4") throw EndProgram{0};
  }
  screen_.Locate(row, 1);
  return false;
}

// Returns only true, to have the printing begun again; a finished report leaves by the
// ReturnToMenu at the end. Page number, directory and group are reset on entry, so another call
// begins afresh. The list must hold an entry, since entry 1 is fetched before the loop.
bool SortProgram::PrintReport() {
  trap_.At(kReportLocation);
  store_.OpenCatalog();
  SortedList& list = *run_.list;
  const std::string& fields = options_[opt::kFieldsToPrint];
  const bool screen = pages_.to_screen();
  header_ = ColumnHeader(fields, run_.desc_width);
  underline_ = ColumnUnderline(fields, run_.desc_width);
  if (screen) {
    header_ = header_.substr(0, 79);
    underline_ = underline_.substr(0, 79);
  }
  pages_.page = 1;
  directory_.clear();
  directory_record_ = 0;
  previous_group_ = GroupKey(FetchEntry(list.entry(1)));
  PageHeader();
  const int n = list.size();
  const bool groups = pages_.group_mode != 1 && run_.choice != kBySize;
  // Keys are looked for after the first line and after every page break (the report has just
  // begun or gone on after a wait), else every kLinesPerKeyCheck lines.
  int next_check = 1;
  int checked_page = pages_.page;
  for (int i = 1; i <= n; ++i) {
    const std::string_view entry = list.entry(i);
    // The records come in sorted order, all over the catalog: the one a few lines on is
    // fetched while this line is made.
    if (const std::string_view ahead = list.entry_at_hand(i + kRecordsAhead); !ahead.empty()) {
      store_.Prefetch(EntryLink(ahead));
    }
    // Such an entry prints nothing and passes over the checks below, so i can jump past next_check
    // and the key check has to compare with >=.
    if (EntryLink(entry) == 0) continue;
    const FileFields file = FetchEntry(entry);
    if (groups) {
      std::string group = GroupKey(file);
      if (group != previous_group_) {
        previous_group_ = std::move(group);
        // A group change at the top of a fresh page needs no break; without this test mode 3 would
        // leave a page with headers alone.
        if (pages_.printed_on_page && pages_.group_mode == 3) {
          if (NewPage()) return true;
        } else if (pages_.printed_on_page && pages_.page_length - 2 > pages_.line_count) {
          // The blank lines are left out where no record would fit after them: with page length 55
          // they are printed at count 52, giving 54 and room for one record, but not at 53.
          pages_.line_count += 2;
          Output("");
          Output("");
        }
      }
    }
    const std::string line = screen || pages_.margin.empty()
                                 ? ReportLine(fields, file, run_.desc_width)
                                 : pages_.margin + ReportLine(fields, file, run_.desc_width);
    if (!screen && !file.host_name.empty() && PrintsLongName(fields)) {
      // The long name ends the line: a text printer or file takes it as it is.
      pages_.output->Line(std::string_view(line).substr(0, line.size() - file.long_name.size()), file.host_name);
    } else {
      Output(line);
    }
    pages_.printed_on_page = true;
    ++pages_.line_count;
    // After the last entry no new page is begun, as it would carry only headers.
    if (pages_.line_count >= pages_.page_length && i < n && NewPage()) return true;
    if (i >= next_check || pages_.page != checked_page) {
      next_check = i + kLinesPerKeyCheck;
      checked_page = pages_.page;
      if (pc_.KeyWaiting()) {
        if (InterruptMenu()) return true;
        next_check = i + 1;
      }
    }
  }
  pages_.output->FormFeed();
  store_.CloseCatalog();
  list.CloseFiles();
  if (!screen && !options_[opt::kPrinterInit].empty()) send_codes(*pages_.output, options_[opt::kPrinterInit]);
  pages_.output->End();
  screen_.PrintAt("DONE", 24, 38);
  WaitKey();
  throw ReturnToMenu{};
}

}  // namespace ox5
