// Starting the device and printing the report: page headers, group breaks, the interrupt
// menu, and the end of the report.
#include <cstdio>
#include <string>

#include "sort/report_text.h"
#include "sort/sort_keys.h"
#include "sort/sort_program.h"

namespace ox5 {

namespace {
constexpr int kDeviceLocation = 400;
constexpr int kReportLocation = 410;

// What the printer itself fails with; any other failure is the error screen's business.
bool IsPrinterError(const FileError& e) {
  return e.number() == err::kDeviceTimeout || e.number() == err::kDeviceFault ||
         e.number() == err::kOutOfPaper;
}

// The code entry for a pitch or line spacing value, 0 when there is none.
int CodeEntryFor(int value, std::initializer_list<std::pair<int, int>> table) {
  for (const auto& [v, entry] : table) {
    if (v == value) return entry;
  }
  return 0;
}
}  // namespace

void SortProgram::start_device() {
  trap_.At(kDeviceLocation);
  if (out_.destination == Destination::kPrinter) {
    for (;;) {
      try {
        pc_.printer.Print("");  // opens the print job: the printer answers or fails now
        break;
      } catch (const FileError& e) {
        if (!IsPrinterError(e)) throw;
      }
      screen_.DrawFrame();
      screen_.PrintAt("Prepare printer and press Enter", 12, 24);
      screen_.Locate(12, 55);
      if (IsEsc(screen_.EditLine(1))) throw StartOver{};
    }
  }
  const PageSettings s = PageSettingsOf(options_);
  if (!options_[opt::kPrinterInit].empty()) out_.SendCodes(pc_, options_[opt::kPrinterInit]);
  if (!options_[opt::kCharsPerInch].empty()) {
    const int entry = CodeEntryFor(s.cpi, {{10, opt::kPrinter10Cpi}, {12, opt::kPrinter12Cpi}, {17, opt::kPrinter17Cpi}});
    if (entry != 0) out_.SendCodes(pc_, options_[entry]);
  }
  if (!options_[opt::kLinesPerInch].empty()) {
    const int entry = CodeEntryFor(s.lpi, {{8, opt::kPrinter8Lpi}, {6, opt::kPrinter6Lpi}});
    if (entry != 0) out_.SendCodes(pc_, options_[entry]);
  }
  out_.margin = std::string(static_cast<std::size_t>(s.left_margin), ' ');
  out_.page_length = s.lines_per_page;
  out_.top_lines = s.top_lines;
  out_.pause = s.pause;
  screen_.DrawFrame();
  screen_.PrintAt("Press any key to interrupt", 12, 27);
}

FileFields SortProgram::FetchEntry(std::string_view entry) {
  FileFields f;
  const int ordinal = EntryOrdinal(entry);
  if (ordinal >= 1 && ordinal <= static_cast<int>(run_.disks.size())) {
    f.disk = run_.disks[static_cast<std::size_t>(ordinal - 1)].name;
  }
  store_.ReadRecord(EntryLink(entry));
  const Record file = store_.record();
  f.name = file.file_name();
  f.ext = file.file_ext();
  f.size = file.file_size();
  const KeyDate date = DecodeDateKey(file.date_key());
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.month, date.day, date.year % 100);
  f.date = text;
  f.category = std::string(10, ' ');
  f.description = std::string(static_cast<std::size_t>(run_.desc_width), ' ');
  if (file.description_ref() != 0) {
    store_.ReadDescription(file.description_ref());
    f.category = store_.description().category();
    f.description = store_.description().description();
  }
  if (file.parent() != 0) {
    store_.ReadRecord(file.parent());
    directory_ = store_.record().dir_name();
  }
  f.directory = directory_;
  return f;
}

std::string SortProgram::GroupKey(const FileFields& file) const {
  switch (run_.choice) {
    case kByName: return file.name.substr(0, 1);
    case kByExtension: return file.ext;
    case kByDisk: return file.disk;
    case kByCategory: return file.category;
    case kByDate: return file.date.substr(6, 2) + file.date.substr(0, 2);
    default: return {};
  }
}

void SortProgram::Output(std::string_view line) { out_.Line(pc_, screen_, line); }

void SortProgram::PageHeader() {
  const bool screen = out_.destination == Destination::kScreen;
  const std::string margin = screen ? std::string() : out_.margin;
  if (!screen) {
    for (int k = 0; k < out_.top_lines; ++k) Output("");
  }
  Output(margin + run_.title + "              page" + SignedField(out_.page));
  Output("");
  Output(margin + header_);
  Output(margin + underline_);
  out_.line_count = (screen ? 0 : out_.top_lines) + 4;
  printed_on_page_ = false;
}

void SortProgram::NewPage() {
  if (out_.destination == Destination::kScreen) {
    InterruptMenu();
    screen_.ClearScreen();
    out_.screen_row = 1;
  } else {
    out_.FormFeed(pc_);
  }
  ++out_.page;
  if (out_.destination == Destination::kPrinter && out_.pause) WaitKey();
  PageHeader();
}

void SortProgram::InterruptMenu() {
  const int row = pc_.video.cursor_row();
  for (;;) {
    screen_.PrintAt("1-Continue  2-Start printing over  3-Start program over  4-DOS", 25, 5);
    screen_.Locate(25, 70);
    const EditResult r = screen_.EditLine(101, "1");
    screen_.PrintAt(std::string(70, ' '), 25, 5);
    if (r.text.empty() || r.text == "0" || r.text == "1") break;
    if (r.text == "2") {
      WaitKey();
      throw OutputAgain{};
    }
    if (r.text == "3") throw StartOver{};
    if (r.text == "4") throw LeaveToDos{};
  }
  screen_.Locate(row, 1);
}

void SortProgram::print_report() {
  trap_.At(kReportLocation);
  store_.OpenCatalog();
  SortedList& list = *run_.list;
  const std::string& fields = options_[opt::kFieldsToPrint];
  const bool screen = out_.destination == Destination::kScreen;
  header_ = ColumnHeader(fields, run_.desc_width);
  underline_ = ColumnUnderline(fields, run_.desc_width);
  if (screen) {
    header_ = header_.substr(0, 79);
    underline_ = underline_.substr(0, 79);
  }
  out_.page = 1;
  out_.screen_row = 1;
  directory_.clear();
  previous_group_ = GroupKey(FetchEntry(list.entry(1)));
  PageHeader();
  const int n = list.size();
  const bool groups = out_.group_mode != 1 && run_.choice != kBySize;
  for (int i = 1; i <= n; ++i) {
    const std::string entry = list.entry(i);
    if (EntryLink(entry) == 0) continue;
    const FileFields file = FetchEntry(entry);
    if (groups) {
      std::string group = GroupKey(file);
      if (group != previous_group_) {
        previous_group_ = std::move(group);
        if (printed_on_page_ && out_.group_mode == 3) {
          NewPage();
        } else if (printed_on_page_ && out_.page_length - 2 > out_.line_count) {
          out_.line_count += 2;
          Output("");
          Output("");
        }
      }
    }
    Output((screen ? std::string() : out_.margin) + ReportLine(fields, file, run_.desc_width));
    printed_on_page_ = true;
    ++out_.line_count;
    if (out_.line_count >= out_.page_length && i < n) NewPage();
    if (pc_.KeyWaiting()) InterruptMenu();
  }
  out_.FormFeed(pc_);
  store_.CloseCatalog();
  list.CloseFiles();
  if (!screen && !options_[opt::kPrinterInit].empty()) out_.SendCodes(pc_, options_[opt::kPrinterInit]);
  out_.Close(pc_);
  screen_.PrintAt("DONE", 24, 38);
  WaitKey();
  throw StartOver{};
}

}  // namespace ox5
