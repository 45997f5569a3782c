// The configuration screen: the program drive, the data drive and the catalog are confirmed
// or changed, or a new catalog is created, before the main menu opens the catalog.
#include <string>

#include "catalog/catalog_writer.h"
#include "read/read_program.h"

namespace ox5 {

namespace {
enum class Field { kCorrect, kProgramDrive, kDataDrive, kCatalogName, kNewCatalog, kCheck };

constexpr int kValueCol = 48;
constexpr int kProgramDriveRow = 9;
constexpr int kDataDriveRow = 11;
constexpr int kNameRow = 13;
constexpr int kNewCatalogRow = 15;
constexpr int kCorrectRow = 17;
constexpr int kMessageRow = 8;
constexpr int kMessageCol = 20;
constexpr int kNameFieldCode = 220;  // upper case, 20 characters

constexpr int kSaveOptionsLocation = 10;

bool IsUp(const EditResult& r) { return r.special && r.ending_key == key::kUp; }
bool IsEsc(const EditResult& r) { return r.ending_key == key::kEsc; }

// A drive field's answer: option becomes the letter and ":" when the letter changed.
bool TakeDriveAnswer(const std::string& answer, std::string& option) {
  if (answer.empty()) return false;
  if (!option.empty() && option[0] == answer[0]) return false;
  option = answer.substr(0, 1) + ":";
  return true;
}
}  // namespace

std::string CutCatalogName(std::string_view typed) {
  std::size_t cut = typed.find('.');
  if (cut == std::string_view::npos) cut = typed.find(' ');
  // The cut character must stand at position 3 or later (index 2).
  if (cut != std::string_view::npos && cut >= 2) return std::string(typed.substr(0, cut));
  return std::string(typed);
}

void ReadProgram::DrawConfigurationScreen() {
  screen_.ClearScreen();
  screen_.PrintMarked("O R B I |N E X| - 5 (tm)", 1, 29);
  screen_.PrintMarked("Version |1.14|", 2, 33);
  screen_.PrintAt("Disk File Catalog System for Linux", 3, 24);
  screen_.PrintAt("Catalogs disks and directory trees with categories and descriptions.", 4, 7);
  screen_.PrintAt("Free to copy and to share with its source.", 5, 20);
  // A value too long for the row (an options file edited by hand) is cut at column 80.
  const auto value = [this](int option) { return std::string(CutAtRowEnd(options_[option], kValueCol)); };
  screen_.PrintMarked("Drive for OX5 programs.. |" + value(opt::kProgramDrive), kProgramDriveRow, 23);
  screen_.PrintMarked("Drive for data files.... |" + value(opt::kDataDrive), kDataDriveRow, 23);
  screen_.PrintMarked("Name of catalog to use.. |" + value(opt::kCatalogName), kNameRow, 23);
  screen_.PrintMarked("Is this a new catalog?.. |No|", kNewCatalogRow, 23);
  screen_.PrintMarked("All the above correct?.. |Yes|", kCorrectRow, 23);
  screen_.SetAttribute(Attr::kHighlight);
  screen_.PrintAt("Catalogs on the data drive:", 19, 1);
}

void ReadProgram::ShowValue(std::string_view text, int row) {
  screen_.SetAttribute(Attr::kHighlight);
  screen_.PrintAt(text, row, kValueCol);
}

void ReadProgram::ConfigurationScreen() {
  DrawConfigurationScreen();
  ListCatalogs();
  Field field = Field::kCorrect;
  for (;;) {
    switch (field) {
      case Field::kCorrect: {
        screen_.Locate(kCorrectRow, kValueCol);
        const EditResult r = screen_.AskKey("Y");
        if (IsEsc(r)) {
          screen_.ClearScreen();
          throw EndProgram{0};
        }
        if (IsUp(r)) {
          field = Field::kNewCatalog;
        } else if (r.text == "N") {
          ShowValue("No ", kCorrectRow);
          field = Field::kProgramDrive;
        } else if (r.text == "Y") {
          ShowValue("Yes", kCorrectRow);
          field = Field::kCheck;
        }
        break;
      }
      case Field::kProgramDrive: {
        screen_.Locate(kProgramDriveRow, kValueCol);
        const EditResult r = screen_.AskKey(options_[opt::kProgramDrive]);
        if (IsEsc(r)) {
          screen_.ClearScreen();
          throw EndProgram{0};
        }
        if (TakeDriveAnswer(r.text, options_[opt::kProgramDrive])) options_changed_ = true;
        field = Field::kDataDrive;
        break;
      }
      case Field::kDataDrive: {
        screen_.Locate(kDataDriveRow, kValueCol);
        const EditResult r = screen_.AskKey(options_[opt::kDataDrive]);
        if (IsEsc(r)) {
          screen_.ClearScreen();
          throw EndProgram{0};
        }
        if (IsUp(r)) {
          field = Field::kProgramDrive;
          break;
        }
        screen_.PrintAt(std::string(kScreenCols, ' '), kMessageRow, 1);  // a long one moved left
        if (TakeDriveAnswer(r.text, options_[opt::kDataDrive])) {
          options_changed_ = true;
          ListCatalogs();
        }
        field = Field::kCatalogName;
        break;
      }
      case Field::kCatalogName: {
        screen_.Locate(kNameRow, kValueCol);
        const EditResult r = screen_.EditLine(kNameFieldCode, options_[opt::kCatalogName]);
        if (IsUp(r)) {
          field = Field::kDataDrive;
          break;
        }
        if (!IsEsc(r)) {
          if (HasWildcard(r.text)) {  // the question is asked again
            screen_.PromptTone();
            break;
          }
          if (r.text != options_[opt::kCatalogName]) options_changed_ = true;
          options_[opt::kCatalogName] = CutCatalogName(r.text);
        }
        field = Field::kNewCatalog;
        break;
      }
      case Field::kNewCatalog: {
        screen_.Locate(kNewCatalogRow, kValueCol);
        const EditResult r = screen_.AskKey(new_catalog_answer_);
        if (IsEsc(r)) break;  // asks again
        if (IsUp(r)) {
          field = Field::kCatalogName;
        } else if (r.text == "Y") {
          new_catalog_answer_ = "Y";
          ShowValue("Yes", kNewCatalogRow);
          field = CreateCatalog() ? Field::kCorrect : Field::kNewCatalog;
        } else if (r.text == "N") {
          new_catalog_answer_ = "N";
          ShowValue("No ", kNewCatalogRow);
          field = Field::kCorrect;
        }
        break;
      }
      case Field::kCheck:
        if (CheckCatalog()) return;
        field = Field::kDataDrive;
        break;
    }
  }
}

bool ReadProgram::CreateCatalog() {
  const std::string& name = options_[opt::kCatalogName];
  if (HasWildcard(name)) {  // from the options file: no catalog can have that name
    screen_.PromptTone();
    return false;
  }
  screen_.SetAttribute(Attr::kHighlight);
  const std::string question = "Confirm: Create new catalog with the name " + name + "? (Y/N) ";
  // Shifted left for a long name, so that the question and its answer stay on the row.
  const RowText shown = FitOnRow(question, 12, 1);
  const int col = shown.col;
  screen_.PrintAt(shown.text, 16, col);
  screen_.Locate(16, col + static_cast<int>(shown.text.size()));
  const EditResult r = screen_.AskKey();
  screen_.PrintAt(std::string(static_cast<std::size_t>(kScreenCols - col + 1), ' '), 16, col);
  if (r.text != "Y" || IsEsc(r)) return false;
  CreateCatalogFile(pc_.dos, ctx_.data_drive() + name + ".DTA");
  // A catalog started again keeps none of its old descriptions: left in place, they would
  // count as records of the new catalog (its numbering goes on after them) without any
  // entry of it naming them.
  const std::string descriptions = ctx_.data_drive() + name + ".DT2";
  if (pc_.dos.Exists(descriptions)) pc_.dos.Delete(descriptions);
  return true;
}

bool ReadProgram::CheckCatalog() {
  const std::string& name = options_[opt::kCatalogName];
  const std::string drive = ctx_.data_drive();
  FindRecord found;
  // A copy or conversion killed while it put a new catalog of this name in place left it
  // complete under its temporary names: it is put in place before the catalog is looked for.
  if (!name.empty() && !HasWildcard(name)) {
    try {
      SettleCatalogInstall(pc_.dos, drive + name);
    } catch (const FileError&) {  // the catalog is then looked for as it is
    }
  }
  // A name with a wildcard would find another catalog, and then fail to open.
  if (name.empty() || HasWildcard(name) ||
      pc_.dos.DirSearch(kFindFirst, 0xFF, drive + name + ".DTA", found) != doserr::kOk) {
    // An empty data drive option stands for the current drive: the message names it.
    const std::string message = name + " is not an existing catalog on " + drive;
    const RowText shown = FitOnRow(message, kMessageCol);
    screen_.SetAttribute(Attr::kReverse);
    screen_.PrintAt(shown.text, kMessageRow, shown.col);
    return false;
  }
  store_.CloseCatalog();
  trap_.InstallErrorTrap();
  store_.SetFileNames(drive + name + ".DTA", drive + name + ".DT2");
  if (options_changed_) {
    options_changed_ = false;
    trap_.At(kSaveOptionsLocation);
    SaveOptions(pc_.dos, options_);
  }
  return true;
}

}  // namespace ox5
