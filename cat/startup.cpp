// The start of OX5-CAT: the options file (asking for its drive), the colours, the catalog
// (asking for its drive), and the way out of the program on every road.
#include <string>

#include "cat/cat_program.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
constexpr int kOptionsLocation = 10;
}  // namespace

CatProgram::CatProgram(Pc& pc) : ctx_(pc, EditorRules::kCat, WriteMode::kWriteBack) {}

int CatProgram::Run() {
  return ctx_.RunClosingCatalog([this] { Start(); });
}

void CatProgram::Start() {
  trap_.InstallErrorTrap();
  bool browse = false;
  try {
    trap_.At(kOptionsLocation);
    ReadOptionsAtStart();
    browse = FindCatalog();
  } catch (const FileError& e) {
    ErrorScreen(e.number());
  } catch (const CatalogError& e) {
    ErrorScreen(e.code);
  }
  ProgramMenu(browse);
}

void CatProgram::ReadOptionsAtStart() {
  const std::string name(kOptionsFileName);
  bool asked = false;
  while (FileExists(options_[opt::kProgramDrive] + name) == doserr::kNoMoreFiles) {
    screen_.ClearScreen();
    const std::string question = "Enter drive containing " + name + ": ";
    screen_.PrintAt(question, 12, 20);
    // Without the file there is nothing to do here: say where it was not, and offer a way out.
    if (asked) screen_.PrintAt("No " + name + " on drive " + options_.ProgramDrive(pc_.dos) + ".", 14, 20);
    screen_.PrintAt("Esc ends the program.", 16, 20);
    screen_.Locate(12, 20 + static_cast<int>(question.size()));
    const EditResult r = screen_.AskKey();
    if (r.ending_key == key::kEsc) throw EndProgram{0};
    if (!r.text.empty()) {
      options_[opt::kProgramDrive] = r.text.substr(0, 1) + ":";
      options_[opt::kDataDrive] = options_[opt::kProgramDrive];
    }
    asked = true;
  }
  ReadOptionsFile(pc_.dos, options_);
  categories_.LoadFrom(options_);
  options_.Derive();
  // Text and background of one colour would hide everything; the options keep their values.
  if (options_.foreground == options_.background) {
    options_.foreground = 7;
    options_.background = 0;
    options_.highlight = 15;
  }
}

bool CatProgram::FindCatalog() {
  const std::string& name = options_[opt::kCatalogName];
  while (FileExists(options_[opt::kDataDrive] + name + ".dta") == doserr::kNoMoreFiles) {
    screen_.ClearScreen();
    const std::string question = "Drive containing " + name + ": ";
    for (;;) {
      screen_.PrintAt(question, 12, 20);
      screen_.Locate(12, 20 + static_cast<int>(question.size()));
      const EditResult r = screen_.AskKey();
      if (r.ending_key == key::kEsc) {
        // Resume from the menu then names the catalog that is missing, where it was looked for.
        SetCatalogPaths();
        screen_.ClearScreen();
        return false;
      }
      if (!r.text.empty()) {
        options_[opt::kDataDrive] = r.text.substr(0, 1) + ":";
        break;
      }
    }
  }
  SetCatalogPaths();
  return true;
}

void CatProgram::SetCatalogPaths() {
  const std::string base = options_[opt::kDataDrive] + options_[opt::kCatalogName];
  dta_path_ = base + ".dta";
  dt2_path_ = base + ".dt2";
  store_.SetFileNames(dta_path_, dt2_path_);
}

}  // namespace ox5
