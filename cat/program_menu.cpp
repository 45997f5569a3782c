// The program menu of OX5-CAT: starting OX5-READ or OX5-SORT, quitting with the backup
// reminder, resuming, and changing to another catalog.
#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "cat/cat_program.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
constexpr int kMenuLocation = 500;
constexpr int kStartLocation = 510;
constexpr int kChangeLocation = 520;
}  // namespace

// The loop has no exit of its own, so control leaves this method only by an exception. Each round
// closes the catalog before it draws the menu; the choices that browse open it again.
void CatProgram::ProgramMenu(bool browse_first) {
  for (;;) {
    try {
      if (browse_first) {
        // Cleared before the call, so that an OpenCatalog that throws leads to the menu and is not
        // tried again at once.
        browse_first = false;
        OpenCatalog();
      }
      trap_.At(kMenuLocation);
      // This inner try lets the round go on to the menu after a failed close. In the outer handler
      // the loop would start over and close again before any menu was drawn.
      try {
        CloseAll();
      } catch (const FileError& e) {
        ErrorScreen(e.number());  // shown once; the records stay pending for the next close
      }
      screen_.ExpandBox(8, 18, 31, 41);
      // Without frames the box is a cleared screen: the notice that led here stays with it.
      if (space_notice_) PrintMessage(kNoSpaceNotice, kNoSpaceRow, kNoSpaceCol);
      space_notice_ = false;
      const char* items[] = {"1 Read Disks", "2 Sort/Print", "3 Quit/DOS", "4 Resume", "5 Change Cat."};
      for (int i = 0; i < 5; ++i) screen_.PrintAt(items[i], 10 + i, 35);
      screen_.PrintAt("  Select", 16, 35);
      screen_.ResetLockIndicator();
      std::string choice;
      // The size is tested first, so a key that yields no text is asked again and choice[0] is not
      // looked at.
      while (choice.size() != 1 || choice[0] < '1' || choice[0] > '5') {
        screen_.Locate(16, 35);
        choice = screen_.AskKey().text;
      }
      switch (choice[0]) {
        case '1': StartSibling(opt::kReadProgram); break;
        case '2': StartSibling(opt::kSortProgram); break;
        case '3': {
          const std::string& name = options_[opt::kCatalogName];
          screen_.ClearScreen();
          const std::string reminder = "REMEMBER TO BACK UP YOUR FILES, " + name + ".DTA AND " + name + ".DT2";
          const RowText shown = FitOnRow(reminder, 13);
          screen_.PrintAt(shown.text, 12, shown.col);
          // The long names beside the catalog: a line of their own, under the first file name.
          if (LongNamesExist(pc_.dos, store_.catalog_file())) {
            const std::string long_names = "AND " + name + ".DTL (THE LONG NAMES)";
            // The column 28 places on puts the name under the first one: it starts 32 characters
            // into the reminder, and "AND " takes 4 of them here.
            const RowText dtl = FitOnRow(long_names, shown.col + 28);
            screen_.PrintAt(dtl.text, 13, dtl.col);
          }
          throw EndProgram{0};
        }
        // OpenCatalog sets current_ back to 0, so browsing starts over and not at the entry last
        // shown.
        case '4': OpenCatalog(); break;
        default: ChangeCatalog(); break;
      }
    } catch (const FileError& e) {
      // FreeSpaceNotice does nothing while the estimate is 1000 or more. Below that it sets
      // space_notice_, and the next round shows the notice again beside the menu.
      if (ErrorScreen(e.number()) == AfterError::kMenu) FreeSpaceNotice();
    } catch (const CatalogError& e) {
      if (ErrorScreen(e.code) == AfterError::kMenu) FreeSpaceNotice();
    } catch (const ReturnToMenu&) {
    } catch (const Terminated&) {
      // Listed ahead of the general handler so that it passes on to the caller.
      throw;
    } catch (const std::exception&) {
      ErrorScreen(err::kProgramFault);  // ends the program
    }
  }
}

void CatProgram::StartSibling(int option) {
  trap_.At(kStartLocation);
  const std::string name = options_[option];
  while (!pc_.ProgramFileExists(options_.ProgramDrive(pc_.dos) + name + ".EXE")) {
    screen_.ExpandBox(10, 16, 16, 41);
    const std::string question = "Enter drive with " + name + ": ";
    screen_.PrintAt(question, 13, 28);
    screen_.Locate(13, 28 + static_cast<int>(question.size()));
    const EditResult r = screen_.AskKey();
    if (r.ending_key == key::kEsc) {
      FreeSpaceNotice();
      return;
    }
    // Only the first character counts: "B" and "B:" both give "B:". The loop then looks on that
    // drive, and an empty answer just asks again.
    if (!r.text.empty()) options_[opt::kProgramDrive] = r.text.substr(0, 1) + ":";
  }
  screen_.ExpandBox(10, 16, 16, 41);
  screen_.PrintAt("Loading " + name, 13, 32);
  // Closing comes before the start: if it throws, the other program is not run and the menu's
  // handlers take over.
  CloseAll();
  pc_.RunProgram(options_.ProgramDrive(pc_.dos) + name + ".exe");
}

void CatProgram::ChangeCatalog() {
  trap_.At(kChangeLocation);
  for (;;) {
    screen_.ClearScreen();
    ListCatalogFiles();
    screen_.PrintAt("(To change drives, enter drive & colon <d:> only.)", 10, 14);
    const std::string prompt = "Enter new catalog name: ";
    screen_.PrintAt(prompt, 12, 16);
    EditResult r;
    do {
      screen_.Locate(12, 16 + static_cast<int>(prompt.size()));
      r = screen_.EditLine(220);
      if (r.ending_key == key::kEsc) return;
      // "*" or "?" would find another catalog by the name and never open it: asked again.
      if (HasWildcard(r.text)) {
        screen_.PromptTone();
        r.text.clear();
      }
    } while (r.text.empty());
    std::string name = r.text;
    if (name.size() >= 2 && name[1] == ':') {
      options_[opt::kDataDrive] = name.substr(0, 2);
      // A drive alone goes round again to list the catalogs there, while "B:ORDERS" sets the drive
      // and goes on with "ORDERS".
      if (name.size() == 2) continue;
      name.erase(0, 2);
    }
    // The name is kept without its extension, because SetCatalogPaths adds .dta and .dt2 itself.
    if (const std::size_t at = name.find(".DTA"); at != std::string::npos) name.resize(at);
    options_[opt::kCatalogName] = name;
    // The old catalog must be closed before SetCatalogPaths gives the store new file names, as
    // records left pending by a failed close belong to the old files.
    CloseAll();
    SetCatalogPaths();
    OpenCatalog();
    return;
  }
}

// Shows at most 40 names, five to a row, which fill rows 1 to 8. The free space then comes on row
// 9 at the lowest, clear of the text ChangeCatalog prints from row 10.
void CatProgram::ListCatalogFiles() {
  const std::string& drive = options_[opt::kDataDrive];
  FindRecord found;
  int shown = 0;
  for (int result = pc_.dos.DirSearch(kFindFirst, 0xFF, drive + "*.dta", found); result == doserr::kOk && shown < 40;
       result = pc_.dos.DirSearch(kFindNext, 0xFF, drive + "*.dta", found)) {
    const std::string file = found.name();
    // Names that begin with the first seven characters of the options file's name are passed over
    // before they are counted, so they leave no gap in the table.
    if (file.rfind(std::string(kOptionsFileName.substr(0, 7)), 0) == 0) continue;
    const std::size_t dot = file.find('.');
    const std::string text =
        PadRight(file.substr(0, dot), 8) + "." + PadRight(dot == std::string::npos ? "" : file.substr(dot + 1), 3);
    // With shown = 7 the name goes to row 2, column 33.
    screen_.PrintAt(text, shown / 5 + 1, shown % 5 * 16 + 1);
    ++shown;
  }
  if (shown == 0) {
    screen_.PrintAt("No catalog files on drive " + drive, 1, 1);
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.0f Bytes free", DataDriveFreeBytes());
  // The row below the last one used: 5 names give row 2, 6 give row 3.
  screen_.PrintAt(text, (shown - 1) / 5 + 2, 1);
}

}  // namespace ox5
