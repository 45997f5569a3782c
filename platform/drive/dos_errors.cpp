// How host failures become the numbers the programs know.
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/drive/drive_support.h"

namespace ox5 {

// Past the limit a write then fails with EFBIG, which the table below makes a full disk.
void TreatFileSizeLimitAsDiskFull() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

// One row of the table below: a host errno and the numbers reported for it. NumbersOfErrno takes
// the first row that matches, so a second row for the same errno would have no effect.
struct ErrnoMapping {
  int host_errno;
  ErrnoNumbers numbers;
};

// The one table from host errors to the file layer's numbers and the DOS codes.
constexpr ErrnoMapping kErrnoTable[] = {
    {ENOENT, {err::kFileNotFound, err::kFileNotFound, doserr::kFileNotFound}},
    {ENOTDIR, {err::kPathNotFound, err::kPathNotFound, doserr::kPathNotFound}},
    {ELOOP, {err::kPathNotFound, err::kPathNotFound, doserr::kPathNotFound}},
    {ENAMETOOLONG, {err::kBadFileName, err::kBadFileName, doserr::kPathNotFound}},
    {EACCES, {err::kPathFileAccess, err::kWriteProtected, doserr::kAccessDenied}},
    {EPERM, {err::kPathFileAccess, err::kWriteProtected, doserr::kAccessDenied}},
    {EROFS, {err::kWriteProtected, err::kWriteProtected, doserr::kWriteProtected}},
    {ENOSPC, {err::kDiskFull, err::kDiskFull, doserr::kAccessDenied}},
    {EDQUOT, {err::kDiskFull, err::kDiskFull, doserr::kAccessDenied}},
    {EFBIG, {err::kDiskFull, err::kDiskFull, doserr::kAccessDenied}},
    {EEXIST, {err::kFileExists, err::kFileExists, doserr::kAccessDenied}},
    {ENOTEMPTY, {err::kPathFileAccess, err::kPathFileAccess, doserr::kAccessDenied}},
    {EISDIR, {err::kPathFileAccess, err::kPathFileAccess, doserr::kAccessDenied}},
    {EBUSY, {err::kPathFileAccess, err::kPathFileAccess, doserr::kAccessDenied}},
    {ETXTBSY, {err::kPathFileAccess, err::kPathFileAccess, doserr::kAccessDenied}},
    {EINVAL, {err::kPathFileAccess, err::kPathFileAccess, doserr::kAccessDenied}},
    {EXDEV, {err::kPathFileAccess, err::kPathFileAccess, doserr::kNotSameDevice}},
    {EMFILE, {err::kTooManyFiles, err::kTooManyFiles, doserr::kTooManyOpen}},
    {ENFILE, {err::kTooManyFiles, err::kTooManyFiles, doserr::kTooManyOpen}},
    {EBADF, {err::kBadFileNumber, err::kBadFileNumber, doserr::kGeneralFailure}},
    {EIO, {err::kDeviceIo, err::kDeviceIo, doserr::kGeneralFailure}},
    {ENXIO, {err::kNotReady, err::kNotReady, doserr::kNotReady}},
    {ENODEV, {err::kNotReady, err::kNotReady, doserr::kNotReady}},
    {ENOMEDIUM, {err::kNotReady, err::kNotReady, doserr::kNotReady}},
    {ESTALE, {err::kNotReady, err::kNotReady, doserr::kNotReady}},
    {ENOTCONN, {err::kNotReady, err::kNotReady, doserr::kNotReady}},
};
// Anything else is a device failure.
constexpr ErrnoNumbers kOtherErrno = {err::kDeviceIo, err::kDeviceIo, doserr::kGeneralFailure};

// The errno comes in as an argument, so later library calls that change the global errno cannot
// alter the text. For ENOENT on /media/usb the result has the form "/media/usb (No such file or
// directory)".
std::string Detail(const std::string& what, int host_errno) { return what + " (" + std::strerror(host_errno) + ")"; }

}  // namespace

// Scans the table from the top and never fails: an errno without a row gets the numbers of
// kOtherErrno.
ErrnoNumbers NumbersOfErrno(int host_errno) {
  for (const ErrnoMapping& m : kErrnoTable) {
    if (m.host_errno == host_errno) return m.numbers;
  }
  return kOtherErrno;
}

// Builds the failure and returns it; throwing is left to the caller.
HostFailure ErrnoFailure(int host_errno, Access access, const std::string& what) {
  const ErrnoNumbers m = NumbersOfErrno(host_errno);
  // The access matters only for EACCES and EPERM, the rows whose two file numbers differ. The DOS
  // code is the same for reading and writing.
  return HostFailure(access == Access::kWrite ? m.file_number_write : m.file_number, m.dos_code,
                     Detail(what, host_errno));
}

// For directories on the way to a file. Only ENOENT needs its own case, since the ENOTDIR and
// ELOOP rows already give "path not found".
HostFailure PathErrnoFailure(int host_errno, const std::string& what) {
  if (host_errno == ENOENT) return PathNotFound(Detail(what, host_errno));
  // Walking a path only reads directories, so the read number applies even when the file at its
  // end is to be written.
  return ErrnoFailure(host_errno, Access::kRead, what);
}

// This and the functions below take their numbers directly instead of from the table, and pass the
// detail on without an errno text.
HostFailure InvalidDrive(const std::string& what) {
  return HostFailure(err::kDeviceUnavailable, doserr::kInvalidDrive, what);
}
HostFailure NotReady(const std::string& what) { return HostFailure(err::kNotReady, doserr::kNotReady, what); }
HostFailure PathNotFound(const std::string& what) {
  return HostFailure(err::kPathNotFound, doserr::kPathNotFound, what);
}
// DirSearch returns the DOS code, so a search for a malformed name ends with kFileNotFound,
// whereas a host ENAMETOOLONG gives kPathNotFound.
HostFailure BadFileName(const std::string& what) { return HostFailure(err::kBadFileName, doserr::kFileNotFound, what); }
// Shares its file number with the EROFS row but not its DOS code: kAccessDenied here,
// kWriteProtected there.
HostFailure WriteProtected(const std::string& what) {
  return HostFailure(err::kWriteProtected, doserr::kAccessDenied, what);
}
// The DOS code is that of an EIO; only the file number, kDiskMedia instead of kDeviceIo, tells the
// two apart.
HostFailure DiskMediaError(const std::string& what) {
  return HostFailure(err::kDiskMedia, doserr::kGeneralFailure, what);
}

}  // namespace ox5
