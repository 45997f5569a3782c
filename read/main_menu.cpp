// The main menu of OX5-READ: the loop every screen returns to, and the error trap around it.
#include <string>
#include <string_view>

#include "read/menu_functions.h"
#include "read/read_program.h"

namespace ox5 {

namespace {
constexpr std::string_view kMenuLetters = "RAGDEFSCM";

constexpr std::string_view kMenuItems[] = {
    "1  Read a disk or directory into the catalog",
    "2  Add descriptions to catalog",
    "3  Give a disk a directory listing file",
    "4  Delete a disk or path from catalog",
    "5  Examine catalog by disk, path and file",
    "6  Find all occurrences of a file in catalog",
    "7  Sort/print catalog to printer/screen/disk",
    "8  Change volume label on a disk",
    "9  Modify program options",
    "",
    "Q  Quit, return to DOS",
};

constexpr int kOpenCatalogLocation = 100;
constexpr int kPromptRow = 19;
constexpr int kPromptCol = 19;
}  // namespace

int MenuItemOf(std::string_view answer) {
  if (answer.size() != 1) return 0;
  const char c = answer[0];
  if (c >= '1' && c <= '9') return c - '0';
  const std::size_t at = kMenuLetters.find(c);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The current catalog is the one options 13 and 5 name. When a function closed the catalog
// after changing them (the options editor does), the menu opens the catalog they name now,
// provided it exists: opening a missing one would leave an empty file without a header, so
// the catalog in use stays, and the title on row 25 names it.
void ReadProgram::PointAtCurrentCatalog() {
  if (store_.is_open()) return;
  const std::string& name = options_[opt::kCatalogName];
  const std::string base = ctx_.data_drive() + name;
  if (base + ".DTA" == store_.catalog_file()) return;
  FindRecord found;
  if (name.empty() || pc_.dos.DirSearch(kFindFirst, 0xFF, base + ".DTA", found) != doserr::kOk) {
    return;
  }
  store_.SetFileNames(base + ".DTA", base + ".DT2");
  ctx_.chooser = {};  // its record numbers belong to the other catalog
}

std::string ReadContext::catalog_name() const {
  std::string name = store.catalog_file();
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  const std::string extension = ".DTA";
  if (name.size() >= extension.size() && name.ends_with(extension)) {
    name.resize(name.size() - extension.size());
  }
  return name;
}

void ReadProgram::DrawMainMenu() {
  screen_.DrawFrame();
  screen_.PrintMarked("O R B I |N E X| - 5", 3, 32);
  screen_.PrintAt(" Disk File Catalog Program ", 5, 26);
  int row = 7;
  for (std::string_view item : kMenuItems) screen_.PrintAt(item, row++, 19);
  screen_.PrintMarked("Press  |Esc|  at prompts to return to previous screen.", 21, 14);
  const std::string& file = store_.catalog_file();
  const std::string title = "Catalog: " + file.substr(0, file.rfind('.'));  // without ".DTA"
  screen_.PrintAt(title, 25, Screen::CentredColumn(title));
  screen_.ResetLockIndicator();
}

void ReadProgram::MainMenu() {
  for (;;) {
    try {
      trap_.At(kOpenCatalogLocation);
      try {
        PointAtCurrentCatalog();
        store_.OpenCatalog();
      } catch (const FileError& e) {
        // Without its catalog the menu has nothing to offer; showing the error again on every
        // return would leave no way out. The terminal keeps the reason.
        pc_.SetExitMessage("Error " + std::to_string(e.number()) + ": " + std::string(ErrorText(e.number())) +
                           " (see ERR.MSG)");
        ShowErrorScreen(e);
        screen_.ClearScreen();
        throw EndProgram{1};
      }
      for (int k = 1; k <= 9; ++k) screen_.SetFunctionKey(k, std::to_string(k));
      screen_.SetFunctionKey(10, ":");
      trap_.InstallErrorTrap();
      DrawMainMenu();
      if (store_.TakeUncleanNotice()) {
        const std::string notice = "The catalog was not closed; the changes since the last save were undone.";
        screen_.PrintAt(notice, 23, Screen::CentredColumn(notice));
      }

      int item = 0;
      while (item == 0) {
        screen_.PrintAt("   Press #, first letter or Fkey.", kPromptRow, kPromptCol);
        for (;;) {
          screen_.Locate(kPromptRow, kPromptCol);
          const EditResult r = screen_.AskKey();
          if (r.ending_key == key::kEsc) break;
          if (r.text == "Q") ExitScreen();
          item = MenuItemOf(r.text);
          if (item != 0) break;
        }
      }
      RunMenuItem(item);
    } catch (const FileError& e) {
      ShowErrorScreen(e);
    } catch (const ReturnToMenu&) {
    }
  }
}

void ReadProgram::RunMenuItem(int item) {
  switch (item) {
    case 1: ReadDiskIntoCatalog(ctx_); break;
    case 2: RunProgram(opt::kCatProgram); break;
    case 3: GiveListingFile(ctx_); break;
    case 4: DeleteDiskOrPath(ctx_); break;
    case 5: ExamineCatalog(ctx_); break;
    case 6: FindAllOccurrences(ctx_); break;
    case 7: RunProgram(opt::kSortProgram); break;
    case 8: ChangeVolumeLabel(ctx_); break;
    case 9: ModifyOptions(ctx_); break;
    default: break;
  }
}

}  // namespace ox5
