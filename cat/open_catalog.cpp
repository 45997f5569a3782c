// Opening the catalog for browsing: the .DTA and its header, the description length chosen
// the first time (creating the .DT2 and its record 1), the .DT2 and the free-space estimate.
#include <string>

#include "cat/cat_program.h"
#include "cat/entry_text.h"
#include "kit/plain_input.h"
#include "platform/codepage/dos_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
constexpr int kOpenDtaLocation = 300;
constexpr int kOpenDt2Location = 310;
constexpr int kCreateLocation = 320;
constexpr int kMaxWidth = 49;
}  // namespace

void CatProgram::OpenCatalog() {
  DrawMainScreen();
  trap_.At(kOpenDtaLocation);
  // A catalog that is not there is reported, never created empty.
  bool has_disks = false;
  if (FileExists(dta_path_) != doserr::kNoMoreFiles) {
    OpenDta();
    if (store_.counters().record_count >= 1) {
      store_.ReadRecord(0);
      has_disks = store_.record().first_disk() > 0;
    }
  }
  if (!has_disks) {
    PrintMessage("No records in " + dta_path_, 18, 30);
    PressToContinue();
    FreeSpaceNotice();
    return;
  }
  current_ = 0;
  last_key_ = 0;
  store_.ReadRecord(0);
  if (store_.record().description_ref() > 0) {
    OpenDt2();
  } else {
    if (!ChooseDescriptionLength()) return;
    if (!NextEntry()) return;
  }
  Browse();
}

void CatProgram::OpenDta() {
  store_.CloseCatalog();
  store_.OpenCatalog();
  width_ = store_.counters().desc_record_length - kDescHeaderSize;
  if (store_.TakeUncleanNotice()) {
    const std::string notice = "The catalog was not closed; the changes since the last save were undone.";
    PrintMessage(notice, 19, Screen::CentredColumn(notice));
  }
}

void CatProgram::OpenDt2() {
  trap_.At(kOpenDt2Location);
  store_.OpenDescriptions();
  free_estimate_ = DataDriveFreeBytes();
  free_measured_ = true;
}

double CatProgram::DataDriveFreeBytes() {
  const std::string& drive = options_[opt::kDataDrive];
  const int number = drive.empty() ? pc_.dos.CurrentDrive() : Cp437Upper(drive[0]) - 'A' + 1;
  const FreeSpaceInfo info = pc_.dos.FreeSpace(number);
  if (info.sectors_per_cluster == 0xFFFF) return 0;  // no such drive
  return static_cast<double>(info.bytes_per_sector) * info.sectors_per_cluster * info.free_clusters;
}

bool CatProgram::ChooseDescriptionLength() {
  store_.ReadRecord(0);
  const std::string question = "Desired length of Description field (0-49): ";
  int width = 0;
  for (;;) {
    screen_.PrintAt(question, 18, 13);
    screen_.Locate(18, 13 + static_cast<int>(question.size()));
    const EditResult r = screen_.EditLine(102, "49");
    if (r.ending_key == key::kEsc) {
      screen_.PrintAt(std::string(60, ' '), 18, 10);
      return false;
    }
    width = LeadingInteger(r.text);
    // A record longer than 64 bytes would be no catalog the other programs can read.
    if (width <= kMaxWidth) break;
    screen_.ErrorTone();
  }
  screen_.PrintAt(std::string(60, ' '), 18, 10);
  trap_.At(kCreateLocation);
  HeaderCounters& counters = store_.counters();
  counters.desc_record_length = width + kDescHeaderSize;
  width_ = width;
  OpenDt2();
  // Record 1 of a new description file describes the catalog itself.
  current_ = 0;
  stored_category_ = std::string(CategoryList::kWidth, ' ');
  stored_description_ = std::string(static_cast<std::size_t>(width_), ' ');
  category_text_ = "Header";
  description_text_ = HeaderDescription(dta_path_).substr(0, static_cast<std::size_t>(width_));
  SaveEntry();
  return true;
}

void CatProgram::FreeSpaceNotice() {
  if (free_estimate_ >= 1000) return;
  screen_.ClearScreen();
  PrintMessage(kNoSpaceNotice, kNoSpaceRow, kNoSpaceCol);
  space_notice_ = true;
  CloseAll();
}

}  // namespace ox5
