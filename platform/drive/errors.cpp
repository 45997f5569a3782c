/*
 * Keeps the texts for two separate number families and builds the exception that carries a
 * file-layer number. ErrorText and DosResultText search tables of number and text pairs, and
 * KnownErrorNumbers and KnownDosResults list the numbers of those same tables, so a list cannot
 * drift from its texts. DosErrorText reads a third table by position instead. The families overlap
 * in meaning but not in numbers: write-protected is 70 for the file layer and 19 for DOS, so a
 * number must go to the function of its own family.
 */
#include "platform/drive/errors.h"

#include <algorithm>

namespace ox5 {

namespace {
// The text is a view of a string literal, so what the lookups return stays valid for the whole
// run.
struct ErrorEntry {
  int number;
  std::string_view text;
};

// File-layer error numbers and what they mean to the user.
constexpr ErrorEntry kErrorTable[] = {
    {err::kDeviceTimeout, "Device timeout: the printer did not answer."},
    {err::kDeviceFault, "Device fault: the printer or its print command failed."},
    {err::kOutOfPaper, "Out of paper, or the printer is not ready."},
    {err::kProgramFault, "A fault of the program: it met a case it was not made for."},
    {err::kBadFileNumber, "Bad file number: a file was used that is not open."},
    {err::kFileNotFound, "File not found."},
    {err::kBadFileMode, "Bad file mode."},
    {err::kFileAlreadyOpen, "File already open."},
    {err::kDeviceIo, "Device I/O error: the disk could not be read or written."},
    {err::kFileExists, "File already exists."},
    {err::kDiskFull, "Disk full."},
    {err::kInputPastEnd, "Input past end of file: the file is shorter than expected."},
    {err::kBadRecordNumber, "Bad record number."},
    {err::kBadFileName, "Bad file name."},
    {err::kTooManyFiles, "Too many files, or the directory is full."},
    {err::kDeviceUnavailable, "Device unavailable: the drive letter is not in the drives file."},
    {err::kWriteProtected, "Disk write-protected: the file or folder cannot be written."},
    {err::kNotReady, "Disk not ready: the drive's folder or device is missing."},
    {err::kDiskMedia, "Disk-media error: the disk image is damaged."},
    {err::kPathFileAccess, "Path/file access error: the file is in use or cannot be opened."},
    {err::kPathNotFound, "Path not found."},
    {err::kCatalogFull, "Catalog full: a catalog holds at most 32,767 records."},
    {err::kCatalogDamaged, "The catalog's records do not fit together: a link, a count or a chain."},
    {err::kCatalogInUse, "Catalog in use by another program."},
};

// DOS result codes that a "reading directory" line can show, and what they mean.
constexpr ErrorEntry kDosResultTable[] = {
    {doserr::kInvalidFunction, "Invalid function: the directory search was asked wrongly."},
    {doserr::kFileNotFound, "File not found: the directory holds no such entry."},
    {doserr::kPathNotFound, "Path not found: the directory is not there."},
    {doserr::kTooManyOpen, "Too many open files."},
    {doserr::kAccessDenied, "Access denied: the directory may not be read."},
    {doserr::kInvalidDrive, "Invalid drive: the drive letter is not in the drives file."},
    {doserr::kNotSameDevice, "Not the same device."},
    {doserr::kWriteProtected, "Disk write-protected."},
    {doserr::kNotReady, "Drive not ready: the drive's folder or device is missing."},
    {doserr::kGeneralFailure, "General failure: the disk could not be read."},
};

// An unknown number gives an empty view, not a failure, so callers can test the result with
// empty().
template <std::size_t N>
std::string_view Lookup(const ErrorEntry (&table)[N], int number) {
  auto it =
      std::find_if(std::begin(table), std::end(table), [number](const ErrorEntry& e) { return e.number == number; });
  return it == std::end(table) ? std::string_view{} : it->text;
}

// Keeps the table's order and does not sort. KnownErrorNumbers promises ascending numbers, so a
// new entry of kErrorTable has to be put in at its sorted place.
template <std::size_t N>
std::vector<int> Numbers(const ErrorEntry (&table)[N]) {
  std::vector<int> numbers;
  for (const ErrorEntry& e : table) numbers.push_back(e.number);
  return numbers;
}

// DOS function result codes 1-18 and their notices; 13 and 14 have none.
constexpr std::string_view kDosErrorTexts[] = {
    "INVALID FUNC.#",
    "FILE NOT FOUND",
    "PATH NOT FOUND",
    "TOO MANY OPEN FILES",
    "ACCESS DENIED",
    "INVALID HANDLE",
    "MEMORY CONTROL BLOCKS DESTROYED",
    "INSUFFICIENT MEMORY",
    "INVALID MEMORY BLOCK ADDR",
    "INVALID ENVIRONMENT",
    "INVALID FORMAT",
    "INVALID ACCESS CODE",
    "",
    "",
    "INVALID DRIVE WAS SPECIFIED",
    "TRIED TO REMOVE THE CUR. DIR.",
    "NOT SAME DEVICE",
    "NO MORE FILES",
};

// Gives "error 53: CAT.DTA" with a detail and plain "error 53" without one.
std::string WithDetail(int number, const std::string& detail) {
  std::string text = "error " + std::to_string(number);
  if (!detail.empty()) text += ": " + detail;
  return text;
}
}  // namespace

// The text is composed before the base class is built, as what() is fixed from then on. The number
// is kept beside it, so that an error trap need not read it back out of the text.
FileError::FileError(int number, const std::string& detail)
    : std::runtime_error(WithDetail(number, detail)), number_(number) {}

std::string_view ErrorText(int number) { return Lookup(kErrorTable, number); }

std::vector<int> KnownErrorNumbers() { return Numbers(kErrorTable); }

std::string_view DosResultText(int code) { return Lookup(kDosResultTable, code); }

std::vector<int> KnownDosResults() { return Numbers(kDosResultTable); }
// The code is the position in the table plus one: 5 reads index 4, "ACCESS DENIED". The empty
// texts for 13 and 14 hold their places, as without them 15 to 18 would show the wrong notices.
// Codes outside the table, 0 and 19 among them, give an empty view.
std::string_view DosErrorText(int code) {
  constexpr int count = static_cast<int>(std::size(kDosErrorTexts));
  return code >= 1 && code <= count ? kDosErrorTexts[code - 1] : std::string_view{};
}

}  // namespace ox5
