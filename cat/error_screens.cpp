// The error screens of OX5-CAT on rows 24 and 25: catalog errors, faults of the program itself,
// file and device errors with their table; the DOS error notices of the file search.
#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "cat/cat_program.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
// The location is printed after each of these texts. Codes from 200 to 209 that are not listed
// still count as catalog errors, see ErrorScreenLines.
const std::map<int, std::string_view> kCatalogErrors = {
    {200, "Record chained to header in"},         {201, "Chained to deleted record in"},
    {202, "Record in deletion chain in"},         {203, "Record # greater than max in"},
    {204, "Path shows no Next or Prev in"},       {209, "Filename in disk name chain in"},
    {err::kCatalogDamaged, "Catalog damaged in"},
};

// location tells whether the number last set in trap_ follows the text.
struct FileErrorText {
  std::string_view text;
  bool location;
};
const std::map<int, FileErrorText> kFileErrors = {
    {24, {"DEVICE TIMEOUT ERROR IN", true}},
    {25, {"DEVICE FAULT IN", true}},
    {27, {"OUT OF PAPER IN", true}},
    {52, {"BAD FILE NUMBER", true}},
    {53, {"FILE NOT FOUND IN", true}},
    {54, {"BAD FILE MODE IN", true}},
    {55, {"FILE ALREADY OPEN IN", true}},
    {57, {"DEVICE I/O ERROR IN", true}},
    {58, {"FILE ALREADY EXISTS", false}},
    {61, {"DISK FULL IN", true}},
    {62, {"INPUT PAST END IN", true}},
    {63, {"BAD RECORD NUMBER IN", true}},
    {64, {"BAD FILE NAME IN", true}},
    {67, {"TOO MANY FILES IN", true}},
    {68, {"DEVICE UNAVAILABLE IN", true}},
    {70, {"DISK WRITE-PROTECTED", false}},
    {71, {"DISK NOT READY", false}},
    {72, {"DISK MEDIA ERROR", false}},
    {75, {"PATH/FILE ACCESS ERROR IN", true}},
    {76, {"PATH NOT FOUND IN", true}},
    {err::kCatalogFull, {"CATALOG FULL IN", true}},
    {err::kCatalogInUse, {"CATALOG IN USE BY ANOTHER PROGRAM", false}},
};

constexpr int kMessageRow = 24;
constexpr int kMeaningRow = 19;

// The cells of a row, to put back after it was used for a while.
using RowCells = std::array<Cell, kScreenCols>;

// Screen columns count from 1 and the array from 0, hence the col - 1 here and in RestoreRow.
RowCells SaveRow(const Video& video, int row) {
  RowCells cells;
  for (int col = 1; col <= kScreenCols; ++col) cells[static_cast<std::size_t>(col - 1)] = video.At(row, col);
  return cells;
}

// Written cell by cell because each cell may have its own attribute.
void RestoreRow(Video& video, int row, const RowCells& cells) {
  for (int col = 1; col <= kScreenCols; ++col) {
    const Cell& cell = cells[static_cast<std::size_t>(col - 1)];
    video.WriteDirect(std::string(1, static_cast<char>(cell.ch)), row, col, cell.attr);
  }
}

// A number with a blank before and after.
std::string Spaced(int number) { return " " + std::to_string(number) + " "; }
}  // namespace

// Codes for which ErrorScreen offers no retry: it closes the catalog, shows the number and ends
// the program. 24 and 25 are left out because they are device errors with texts in kFileErrors.
bool ProgramFault(int code) { return code <= 23 || code == 26 || code == 50; }

// The order of the tests decides: program faults first, then catalog errors, and the rest as file
// or device errors. Code 53 at location 600 gives the message "FILE NOT FOUND IN 600 " with the
// closing that offers a retry.
ErrorLines ErrorScreenLines(int code, int location) {
  if (ProgramFault(code)) return {"", "Error" + Spaced(code) + "- please note & report."};
  const auto c = kCatalogErrors.find(code);
  // An unlisted code such as 205 gets an empty message but keeps the closing line about a
  // corrupted data file.
  if (c != kCatalogErrors.end() || (code >= 200 && code <= 209)) {
    const std::string text = c != kCatalogErrors.end() ? std::string(c->second) + Spaced(location) : "";
    return {text, ". Data file may be corrupted. Press Esc."};
  }
  std::string text;
  // A code found in no table leaves the message empty, and only the closing line is shown.
  if (const auto f = kFileErrors.find(code); f != kFileErrors.end()) {
    text = std::string(f->second.text) + (f->second.location ? Spaced(location) : "");
  }
  return {text, ". Correct & and press Enter (Esc to abort). "};
}

// Shows the error, waits for an answer and tells the caller where to go on. A program fault does
// not return: it leaves by throwing EndProgram.
CatProgram::AfterError CatProgram::ErrorScreen(int code) {
  const ErrorLines lines = ErrorScreenLines(code, trap_.location());
  if (ProgramFault(code)) {
    // The catalog is closed before anything is shown. A file error raised by the closing is
    // dropped, so that the first fault is still the one reported.
    try {
      CloseAll();
    } catch (const FileError&) {
    }
  }
  // The rows the error uses show again what they showed before once it is answered: row 24
  // (the function-key labels on the main screen) and row 19, where the number's meaning goes.
  const RowCells saved_message_row = SaveRow(pc_.video, kMessageRow);
  const RowCells saved_meaning_row = SaveRow(pc_.video, kMeaningRow);
  screen_.Locate(25, 1);
  // With no message row 24 is left as it was, and only the closing line appears.
  if (!lines.message.empty()) {
    screen_.PrintAt(std::string(80, ' '), kMessageRow, 1);
    PrintMessage(lines.message.substr(0, 79), kMessageRow, 1);
  }
  screen_.PrintAt(std::string(79, ' '), 25, 1);
  PrintMessage(lines.closing.substr(0, 79), 25, 1);
  const RowText meaning = ErrorMeaningLine(code);
  screen_.PrintAt(meaning.text, kMeaningRow, meaning.col);
  screen_.ErrorTone();
  // The cursor waits right behind the closing text, at column 80 at the furthest.
  screen_.Locate(25, std::min(80, 1 + static_cast<int>(lines.closing.size())));
  const EditResult r = screen_.EditLine(0);
  // Thrown before the rows are put back, so the error text is not overwritten here when the
  // program ends.
  if (ProgramFault(code)) throw EndProgram{1};
  RestoreRow(pc_.video, kMeaningRow, saved_meaning_row);
  RestoreRow(pc_.video, kMessageRow, saved_message_row);
  screen_.PrintAt(std::string(79, ' '), 25, 1);
  // Any ending key other than Esc counts as the wish to go on with the record.
  return r.ending_key == key::kEsc ? AfterError::kMenu : AfterError::kShowRecord;
}

// The result is a code, not a yes or no: 0 when the search finds an entry, kNoMoreFiles when it
// does not. Codes 4 to 17 are shown to the user first and then give 0 as well.
int CatProgram::FileExists(std::string_view path) {
  FindRecord found;
  const int code = pc_.dos.DirSearch(kFindFirst, 0xFF, path, found);
  if (code == doserr::kOk) return 0;
  if (code >= 4 && code <= 17) {
    DosErrorNotice(code);
    return 0;
  }
  return doserr::kNoMoreFiles;
}

void CatProgram::DosErrorNotice(int code) {
  const std::string_view text = DosErrorText(code);
  // Centred on column 40: a text of 20 characters starts at column 30, one of 21 at column 29.
  const int col = 40 - static_cast<int>((text.size() + 1) / 2);
  screen_.PrintAt(text, 18, col);
  PressToContinue();
  // Clears 40 columns from the same start, so a longer text would leave its end on the row.
  screen_.PrintAt(std::string(40, ' '), 18, col);
}

void CatProgram::PressToContinue() { screen_.PressToContinue(); }

void CatProgram::CloseAll() { store_.CloseCatalog(); }

}  // namespace ox5
