// Menu choice 7, comparing two catalogs: the catalog questions, the copy question, the list
// of both catalogs' files through the sort machinery, the output set-up and the walk with one
// cursor per catalog. Esc on the output menu returns to the catalog questions.
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <string>

#include "kit/number_text.h"
#include "platform/codepage/dos_text.h"
#include "sort/comparison.h"
#include "sort/sort_keys.h"
#include "sort/sort_program.h"

namespace ox5 {

namespace {
constexpr int kReadLocation = 700;
constexpr int kCopyLocation = 710;
constexpr int kWalkLocation = 720;
constexpr int kNoPauses = 32000;
constexpr int kMessageCol = 55;
constexpr int kMessageWidth = 20;
constexpr int kRecordsAhead = 8;  // how far ahead of the entry in hand records are fetched

bool IsDriveAlone(const std::string& name) { return name.size() == 2 && name[1] == ':'; }

// The message of the catalog questions, on a row blanked of the one before.
void ShowMessage(Screen& s, std::string_view text) {
  s.PrintAt(std::string(kMessageWidth, ' '), 11, kMessageCol);
  s.PrintAt(text, 11, kMessageCol);
}
}  // namespace

Comparison::Comparison(SortProgram& program) : p_(program) {}

void Comparison::Run() {
  for (;;) {
    AskCatalogs();
    BuildList();
    if (ChooseOutput()) break;
    p_.run_.list.reset();
    remove_work_files(p_.pc_.dos, p_.run_.work_drive);
    p_.run_.work_drive.clear();
  }
  if (copying_) OpenForCopying();
  Walk();
  if (copying_) {
    p_.trap_.At(kCopyLocation);
    p_.store_.CloseCatalog();
    second_store_->CloseCatalog();
  }
  p_.WaitKey();
  throw ReturnToMenu{};
}

// The catalogs of a drive at the top of the screen, the drive's free space and the warning
// for copying below them; nothing when the drive holds no catalog.
void Comparison::ListCatalogs(const std::string& drive) {
  Screen& s = p_.screen_;
  Dos& dos = p_.pc_.dos;
  for (int row = 1; row <= 7; ++row) s.PrintAt(std::string(kScreenCols, ' '), row, 1);
  constexpr int kZone = 16;
  constexpr int kNameRows = 4;
  int count = 0;
  FindRecord found;
  try {
    for (int result = dos.DirSearch(kFindFirst, 0xFF, drive + "*.DTA", found); result == doserr::kOk;
         result = dos.DirSearch(kFindNext, 0xFF, "", found)) {
      const std::string name = found.name();
      if (IsOptionsFileName(name)) continue;
      if (count < kNameRows * (kScreenCols / kZone)) {
        s.PrintAt(name, 1 + count / (kScreenCols / kZone), 1 + count % (kScreenCols / kZone) * kZone);
      }
      ++count;
    }
  } catch (const FileError&) {  // no such drive: nothing to list
  }
  if (count == 0) return;
  const int rows = std::min(kNameRows, (count + kScreenCols / kZone - 1) / (kScreenCols / kZone));
  const int number = drive.empty() ? dos.CurrentDrive() : Cp437Upper(drive[0]) - 'A' + 1;
  const FreeSpaceInfo space = dos.FreeSpace(number);
  const double free_bytes =
      static_cast<double>(space.bytes_per_sector) * space.sectors_per_cluster * space.free_clusters;
  s.PrintAt(RightAligned(std::to_string(count), 9) + " File(s)" + FormattedNumber(free_bytes, 15, true) + " bytes free",
            rows + 1, 1);
  s.SetAttribute(Attr::kHighlight);
  s.PrintAt("IF COPYING DESCRIPTIONS, BE SURE THERE IS SUFFICIENT DISK SPACE (SHOWN ABOVE).", rows + 2, 1);
}

// Asks for one catalog until one is found (a drive alone lists that drive); Esc starts over.
bool Comparison::AskName(int row, int col, std::string_view prompt, std::string& name) {
  Screen& s = p_.screen_;
  for (;;) {
    s.PrintAt(prompt, row, col);
    s.Locate(row, col + static_cast<int>(prompt.size()));
    const EditResult r = s.EditLine(222, IsDriveAlone(name) ? std::string() : name);
    if (IsEsc(r)) throw ReturnToMenu{};
    if (!r.text.empty()) name = r.text;
    if (const std::size_t dot = Cp437Upper(name).find(".DTA"); dot != std::string::npos) name.resize(dot);
    if (IsDriveAlone(name)) {
      ListCatalogs(name);
      continue;
    }
    bool exists = false;
    try {
      exists = !name.empty() && p_.pc_.dos.Exists(name + ".DTA");
    } catch (const FileError&) {  // no such drive, or a name no drive can hold
    }
    if (exists) {
      ShowMessage(s, "");
      return true;
    }
    s.ErrorTone();
    ShowMessage(s, "FILE NOT FOUND");
  }
}

bool Comparison::AskCatalogs() {
  Screen& s = p_.screen_;
  s.WipeToBand();
  ListCatalogs(p_.options_[opt::kDataDrive]);
  for (;;) {
    s.PrintAt("(To see another drive, enter drive letter & colon <d:>.)", 10, 10);
    AskName(12, 10, "Drive and name of first ORBINEX file: ", first_.name);
    AskName(13, 27, "second ORBINEX file: ", second_.name);
    // One pair of files reached by two names (another drive letter, a link) is the same catalog.
    if (first_.name != second_.name && !p_.pc_.dos.SameFile(first_.dta(), second_.dta())) break;
    s.ErrorTone();
    ShowMessage(s, "Must be different");
  }
  for (int row = 1; row <= 7; ++row) s.PrintAt(std::string(kScreenCols, ' '), row, 1);
  s.ExpandBox(9, 15, 0, 40);
  s.PrintAt("If description field is blank in one file, copy", 11, 17);
  const std::string question = "from matching entry in the other file? (y/N) ";
  s.PrintAt(question, 12, 17);
  s.Locate(12, 17 + static_cast<int>(question.size()));
  const EditResult r = s.AskKey("N");
  if (IsEsc(r)) throw ReturnToMenu{};
  copying_ = r.text == "Y";
  return true;
}

void Comparison::ReadInto(ComparedCatalog& c, char tag) {
  p_.progress_.Timed("  Reading " + c.dta());
  SortedList& list = *p_.run_.list;
  // File order, not the chains: every file record of the catalog, wherever it is linked.
  const int count = c.view.header().record_count();
  for (int i = 1; i < count; ++i) {
    const Record& r = c.view.At(i);
    if (r.kind() == kind::kFile) {
      const ComparisonBytes entry = ComparisonEntry(r, tag, i);
      list.Add(std::string_view(entry.data(), entry.size()));
    }
  }
}

void Comparison::BuildList() {
  p_.ShowReadingScreen();
  p_.progress_.set_row(12);
  p_.trap_.At(kReadLocation);
  first_.view.Open(p_.pc_.dos, first_.dta(), first_.dt2());
  second_.view.Open(p_.pc_.dos, second_.dta(), second_.dt2());
  p_.PrepareWorkDrive(kComparisonEntryLength, first_.view.header().file_count() + second_.view.header().file_count(),
                      p_.run_.capacity);
  p_.run_.list = std::make_unique<SortedList>(p_.pc_.dos, p_.run_.work_drive, kComparisonEntryLength, p_.run_.capacity,
                                              &p_.progress_);
  ReadInto(first_, kFirstTag);
  ReadInto(second_, kSecondTag);
  SortedList& list = *p_.run_.list;
  const int in_memory = list.SortRest();
  if (list.in_memory()) {
    p_.progress_.Line(" " + SignedNumberField(in_memory) + "records", 30);
  } else {
    list.MergeRuns();
  }
}

bool Comparison::ChooseOutput() {
  ReportPages& pages = p_.pages_;
  Screen& s = p_.screen_;
  for (;;) {
    pages.output.reset();
    const int answer = p_.AskOutputMenu();
    if (answer == 0) return false;
    pages = ReportPages{};
    pages.destination = answer == 1 ? ReportTo::kPrinter : answer == 2 ? ReportTo::kScreen : ReportTo::kTextFile;
    if (pages.to_screen()) {
      s.ExpandBox(9, 15, 0, 40);
      const std::string question = "Pause after each screen? (Y/n) ";
      s.PrintAt(question, 12, 24);
      s.Locate(12, 24 + static_cast<int>(question.size()));
      const EditResult r = s.AskKey("Y");
      if (IsEsc(r)) continue;
      pages.page_length = r.text == "Y" ? 23 : kNoPauses;
      pages.output = std::make_unique<ReportOutput>(p_.pc_, ReportTo::kScreen, p_.options_.normal_attr());
      return true;
    }
    if (pages.destination == ReportTo::kTextFile && !p_.AskOutputFile()) continue;
    if (!p_.SettingsScreen()) continue;
    p_.StartDevice();
    return true;
  }
}

void Comparison::OpenForCopying() {
  p_.trap_.At(kCopyLocation);
  p_.store_.SetFileNames(first_.dta(), first_.dt2());
  p_.store_.OpenCatalog();
  first_.store = &p_.store_;
  second_store_ = std::make_unique<CatalogStore>(p_.pc_);
  second_store_->SetFileNames(second_.dta(), second_.dt2());
  second_store_->OpenCatalog();
  second_.store = second_store_.get();
}

void Comparison::PageHeader() {
  ReportPages& pages = p_.pages_;
  if (pages.to_screen()) {
    Screen& s = p_.screen_;
    s.ClearScreen();
    s.PrintAt(first_.name, 1, 35);
    s.PrintAt(second_.name, 1, 59);
    s.SetAttribute(Attr::kHighlight);
    s.PrintAt(kComparisonHeader, 2, 1);
    s.Locate(3, 1);
    return;
  }
  pages.output->FormFeed();
  for (int k = 0; k < pages.top_lines; ++k) pages.output->Line("");
  pages.line_count += pages.top_lines;
  const int m = static_cast<int>(pages.margin.size());
  std::string names(static_cast<std::size_t>(m + 34), ' ');
  names += first_.name;
  names.resize(std::max(names.size(), static_cast<std::size_t>(m + 58)), ' ');
  names += second_.name;
  pages.output->Line(names);
  pages.output->Line(pages.margin + std::string(kComparisonHeader));
}

void Comparison::Report(const std::string& line) {
  ReportPages& pages = p_.pages_;
  Screen& s = p_.screen_;
  // Keys are looked for before the first line and after every wait, else every
  // kLinesPerKeyCheck lines.
  if (lines_to_key_check_ == 0) {
    lines_to_key_check_ = kLinesPerKeyCheck;
    if (p_.pc_.KeyWaiting()) {
      s.PrintAt("Press Esc to abort or any other key to continue.", 25, 10);
      s.Locate(25, 59);
      if (IsEsc(s.EditLine(0))) throw EndProgram{0};
      s.PrintAt(std::string(60, ' '), 25, 10);
      s.Locate(pages.line_count + 2, 1);
      lines_to_key_check_ = 1;
    }
  }
  --lines_to_key_check_;
  if (++pages.line_count >= pages.page_length) {
    pages.line_count = 2;
    if (pages.to_screen()) {
      p_.WaitKey();
      lines_to_key_check_ = 0;
    }
    PageHeader();
  }
  if (pages.margin.empty()) {
    pages.output->Line(line);
  } else {
    pages.output->Line(pages.margin + line);
  }
}

void Comparison::Walk() {
  p_.trap_.At(kWalkLocation);
  ReportPages& pages = p_.pages_;
  SortedList& list = *p_.run_.list;
  pages.line_count = 2;
  PageHeader();
  // The entries of each catalog in list order that are not reported yet. The list is read once
  // from its start: the heads of the two queues are the two cursors' current entries.
  std::deque<ComparisonBytes> firsts, seconds;
  auto view = [](const ComparisonBytes& e) { return std::string_view(e.data(), e.size()); };
  auto report_heads = [&](bool list_ended) {
    while (!firsts.empty() || !seconds.empty()) {
      if (!list_ended && (firsts.empty() || seconds.empty())) return;
      const int order = firsts.empty()    ? 1
                        : seconds.empty() ? -1
                                          : std::memcmp(firsts.front().data(), seconds.front().data(), 11);
      if (order < 0) {
        const std::string_view r1 = view(firsts.front());
        Report(OnlyFirstLine(r1, DiskNameOf(first_.view, ComparisonLink(r1))));
        firsts.pop_front();
      } else if (order > 0) {
        const std::string_view r2 = view(seconds.front());
        Report(OnlySecondLine(r2, DiskNameOf(second_.view, ComparisonLink(r2))));
        seconds.pop_front();
      } else {
        const std::string_view r1 = view(firsts.front());
        const std::string_view r2 = view(seconds.front());
        if (copying_) CopyDescription(first_, r1, second_, r2);
        Report(r1.compare(0, 17, r2, 0, 17) == 0 ? SameLine(r1) : DifferentLine(r1, r2));
        firsts.pop_front();
        seconds.pop_front();
      }
    }
  };
  for (int i = 1; i <= list.size(); ++i) {
    const std::string_view e = list.entry(i);
    // A file's disk is found through its record, somewhere in its catalog: the record of an
    // entry a few on is fetched meanwhile.
    if (const std::string_view ahead = list.entry_at_hand(i + kRecordsAhead); !ahead.empty()) {
      (EntryTag(ahead) == kFirstTag ? first_ : second_).view.Prefetch(ComparisonLink(ahead));
    }
    ComparisonBytes& kept = (EntryTag(e) == kFirstTag ? firsts : seconds).emplace_back();
    std::copy_n(e.begin(), kept.size(), kept.begin());
    report_heads(false);
  }
  report_heads(true);
  list.CloseFiles();
  if (!pages.to_screen()) pages.output->FormFeed();
  pages.output->End();
}

}  // namespace ox5
