// A sorted report from start to end: range prompts, the catalog to sort, the reading screen, the
// sort and the output. Esc on the output menu leads back to the range prompts, and the
// catalog is sorted again with the new range.
#include <cstdio>
#include <string>

#include "kit/number_text.h"
#include "sort/sort_keys.h"
#include "sort/sort_program.h"

namespace ox5 {

namespace {
constexpr int kOpenLocation = 300;
}  // namespace

// Loops until an exception ends it: Esc on the catalog name or a return from ChooseOutput leads
// back to AskRange, while choice, capacity and catalog drive stay in run_.
void SortProgram::SortedReport() {
  for (;;) {
    AskRange();
    if (!AskCatalog()) continue;
    std::string& name = options_[opt::kCatalogName];
    const DateTime today = pc_.Now();
    char date[16];
    // The remainders hold the fields to 2, 2 and 4 digits, so the text fits the buffer.
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", today.month % 100, today.day % 100, today.year % 10000);
    run_.title = name.substr(0, name.find('.')) + " CATALOG >> Sorted by " + std::string(ChoiceOf(run_.choice).title) +
                 " on " + date;
    trap_.At(kOpenLocation);
    store_.SetFileNames(CatalogPath(), DescriptionPath());
    store_.OpenCatalog();
    run_.desc_width = store_.counters().desc_record_length - kDescHeaderSize;
    const HeaderCounters& counters = store_.counters();
    if (run_.capacity < counters.file_count) {
      // A run is sized as the capacity less the disk count: 2000 slots and 150 disks give 1850.
      // PrepareWorkDrive raises anything below 1 to 1.
      PrepareWorkDrive(ChoiceOf(run_.choice).entry_length, counters.file_count, run_.capacity - counters.disk_count);
    }
    OrderDisks();
    CollectEntries();
    if (run_.list->size() == 0) {
      screen_.PrintAt("NO ENTRIES FOUND WITHIN THE PARAMETERS", 16, 20);
      screen_.PrintAt("         WHICH YOU SPECIFIED.", 17, 20);
      WaitKey();
      // No cleanup is needed here: RunOnce catches this and FinishRun closes the catalog and
      // removes the work files.
      throw ReturnToMenu{};
    }
    WaitKey();
    ChooseOutput();
    store_.CloseCatalog();
    // The list goes first, as it may still hold DTASORT open, and work_drive is cleared only after
    // it has told where to delete.
    run_.list.reset();
    remove_work_files(pc_.dos, run_.work_drive);
    run_.work_drive.clear();
    run_.disks.clear();
  }
}

// Esc at the name returns false, but Esc at the drive throws ReturnToMenu; Up goes back to the
// name. The name is edited in the options themselves, so CatalogPath sees it at once.
bool SortProgram::AskCatalog() {
  for (;;) {
    std::string& name = options_[opt::kCatalogName];
    EditResult drive;
    do {
      screen_.WipeToBand();
      screen_.PrintAt("Name of data file: ", 11, 17);
      screen_.Locate(11, 36);
      const EditResult typed = screen_.EditLine(226, name);
      if (IsEsc(typed)) return false;
      if (!typed.text.empty()) name = typed.text;
      // The title and DescriptionPath both rely on this dot.
      if (name.find('.') == std::string::npos) name += ".DTA";
      const std::string question = "Which drive has " + name + "? ";
      screen_.PrintAt(question, 13, 25);
      screen_.Locate(13, 25 + static_cast<int>(question.size()));
      drive = screen_.AskKey(run_.catalog_drive.substr(0, 1));
      if (IsEsc(drive)) throw ReturnToMenu{};
    } while (IsUp(drive));
    if (!drive.text.empty()) run_.catalog_drive = drive.text.substr(0, 1) + ":";
    ShowReadingScreen();
    bool exists = false;
    try {
      exists = pc_.dos.Exists(CatalogPath());
    } catch (const FileError&) {  // no such drive, or a name the drive cannot hold
    }
    // A catalog not found starts the questions again, with the last answers as defaults.
    if (exists) return true;
  }
}

void SortProgram::ShowReadingScreen() {
  screen_.ExpandBox(2, 23, 8, 40);
  screen_.ShowCursor(false);
  screen_.PrintAt("Reading Catalogs", 5, 32);
  screen_.PrintAt("USE OF A RAM DISK IS HIGHLY RECOMMENDED.", 8, 20);
}

std::string SortProgram::CatalogPath() const { return run_.catalog_drive + options_[opt::kCatalogName]; }

std::string SortProgram::DescriptionPath() const {
  std::string path = CatalogPath();
  // The search starts past the drive: in "C:BOOKS.DTA" the dot is at 7, and characters 8-10 become
  // "DT2".
  const std::size_t dot = path.find('.', run_.catalog_drive.size());
  path.replace(dot + 1, 3, "DT2");
  return path;
}

}  // namespace ox5
