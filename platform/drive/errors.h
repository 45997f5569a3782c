#pragma once
// Error numbers of the virtual PC, in the two families the programs know:
// the file layer's numbers (what a file operation fails with, shown on error screens)
// and the DOS function result codes (what DirSearch and the drive queries return).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ox5 {

namespace err {  // file-layer error numbers
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kProgramFault = 50;  // the program met a case it was not made for
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kWriteProtected = 70;
inline constexpr int kNotReady = 71;
inline constexpr int kDiskMedia = 72;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
// The catalog's own failures (a catalog is at most 32,767 records; links are checked).
inline constexpr int kCatalogFull = 210;
inline constexpr int kCatalogDamaged = 211;
inline constexpr int kCatalogInUse = 212;  // another program has the catalog open
}  // namespace err

namespace doserr {  // DOS function result codes
inline constexpr int kOk = 0;
inline constexpr int kInvalidFunction = 1;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpen = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kNotSameDevice = 17;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kWriteProtected = 19;
inline constexpr int kNotReady = 21;
inline constexpr int kSectorNotFound = 27;
inline constexpr int kGeneralFailure = 31;
}  // namespace doserr

// A failed file or device operation, carrying the file layer's error number.
// Programs catch it in their error trap and show the number with the failing step's location.
class FileError : public std::runtime_error {
 public:
  explicit FileError(int number, const std::string& detail = {});
  int number() const { return number_; }

 private:
  int number_;
};

// The meaning of a file-layer error number in plain words ("" when the number is unknown).
// This is the one table; ERR.MSG lists the same numbers for the user.
std::string_view ErrorText(int number);

// Every number ErrorText knows, in ascending order (for ERR.MSG and its test).
std::vector<int> KnownErrorNumbers();

// The meaning of a DOS result code that a directory search can give ("" when unknown), and
// every code it knows; ERR.MSG lists them apart from the file layer's numbers.
std::string_view DosResultText(int code);
std::vector<int> KnownDosResults();
// The notice for a DOS function result code, as the description editor shows it after a file
// search or drive query ("ACCESS DENIED"); "" for 13, 14 and every code it has no text for.
std::string_view DosErrorText(int code);

}  // namespace ox5
