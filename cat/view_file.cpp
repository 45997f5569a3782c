// Alt-V: finding the catalogued file in a drive (the drive is remembered for the rest of its
// directory), showing it, then making sure the catalog is back and drawing the main screen.
#include <cmath>
#include <string>

#include "cat/cat_program.h"
#include "cat/entry_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
constexpr int kViewLocation = 620;
}  // namespace

void CatProgram::ViewerBox(int top, int bottom, int left, bool keep_notice) {
  // Without frames a box is a cleared screen. The drive question always follows the notice
  // that says why it is asked, on the screen the notice cleared: its box blanks only its own
  // rows, so that the notice stays beside it.
  if (options_.frames_on() || !keep_notice) {
    screen_.ExpandBox(top, bottom, left, 40);
    return;
  }
  for (int row = top; row <= bottom; ++row) screen_.PrintAt(std::string(80, ' '), row, 1);
}

void CatProgram::ViewFile() {
  store_.ReadRecord(current_);
  const Record entry = store_.record();
  const char dos_drive = static_cast<char>('A' + pc_.dos.CurrentDrive() - 1);
  if (entry.parent() != remembered_dir_ || viewer_drive_ == 0) viewer_drive_ = dos_drive;
  if (current_ == 0 || entry.kind() != kind::kFile) {
    PrintMessage("NOT A FILE", 18, 35);
    PressToContinue();
    screen_.PrintAt(std::string(10, ' '), 18, 35);
    return;
  }
  trap_.At(kViewLocation);
  try {
    std::string path;
    const bool found = ChooseViewerDrive(path);
    if (found) {
      DosFile file = pc_.dos.Open(path, OpenMode::kInput);
      std::uint8_t first = 0;
      if (file.Size() > 0) file.ReadAt(0, std::span<std::uint8_t>(&first, 1));
      store_.ReadRecord(current_);
      if (first == 0xFF && store_.record().file_ext() == "BAS") {
        ListProgram(file, path);
      } else {
        ShowTextFile(file, path);
      }
    }
    // The catalog's disk is asked for again only when the viewer may have read another disk.
    EndViewer(!found);
  } catch (const FileError&) {
    // The error screen comes on the main screen, with the catalog as it was.
    DrawMainScreen();
    throw;
  }
}

bool CatProgram::ChooseViewerDrive(std::string& path) {
  bool first_attempt = true;  // no question before the first attempt
  for (;;) {
    if (!first_attempt) {
      ViewerBox(10, 15, 14, true);
      store_.ReadRecord(current_);
      if (store_.record().parent() != remembered_dir_) {
        screen_.PrintMarked("(Press |Esc| to abort.)", 13, 28);
        const char answer = AskDrive("Which drive contains the disk " + disk_text_ + "? ", 12, 18, 0);
        if (answer == 0) return false;
        viewer_drive_ = answer;
        remembered_dir_ = store_.record().parent();
      }
    }
    store_.ReadRecord(current_);
    const Record entry = store_.record();
    LocateFile();
    path = FileOnDisk(viewer_drive_, entry.file_name(), entry.file_ext());
    try {
      pc_.dos.Open(path, OpenMode::kInput).Close();
      return true;
    } catch (const FileError&) {
    }
    first_attempt = false;
    if (options_.tone_hz > 0) pc_.Tone(5 * options_.tone_hz, 5 * options_.tone_ticks);
    ViewerBox(17, 20, 12, false);
    screen_.PrintAt(
        entry.file_name() + "." + entry.file_ext() + " is not on drive " + std::string(1, viewer_drive_) + ":", 18, 23);
    screen_.PrintAt("Check to see that you have loaded the correct disk.", 19, 15);
    remembered_dir_ = -1;
  }
}

void CatProgram::EndViewer(bool catalog_files_open) {
  if (!catalog_files_open) {
    // The catalog is closed and opened again: its disk may have been taken out meanwhile.
    store_.CloseCatalog();
    while (FileExists(dta_path_) != 0) {
      screen_.PrintMarked(
          "Put the |" + options_[opt::kCatalogName] + ".DTA| disk back in drive " + std::string(1, viewer_drive_), 24,
          18);
      screen_.PrintAt(std::string(70, ' '), 25, 1);
      PressToContinue();
      screen_.ClearScreen();
    }
    OpenDta();
    OpenDt2();
  }
  DrawMainScreen();
}

}  // namespace ox5
