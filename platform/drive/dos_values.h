#pragma once
// Pure conversions of host values into the DOS values of directory entries and drive queries.
#include <cstdint>

#include "platform/dos/dos.h"

namespace ox5 {

struct DosStamp {  // a directory entry's date and time words
  std::uint16_t date = 0;  // bits 0-4 day, 5-8 month, 9-15 year - 1980
  std::uint16_t time = 0;  // bits 0-4 seconds / 2, 5-10 minute, 11-15 hour
};

// A local date and time as DOS stores it, clamped to 1980-01-01 00:00:00 ...
// 2067-12-31 23:59:58 (the last year a catalog's date key holds).
DosStamp ToDosStamp(int year, int month, int day, int hour, int minute, int second);

// The four values of the free-space query for a drive with these byte counts. Their product
// bytes_per_sector x sectors_per_cluster x free_clusters is the free byte count itself, also
// for terabytes: the count is split into three factors of at most 65535. A count without such
// a split (it has a prime factor above 65535) is lowered to the nearest count that has one,
// a few hundred bytes below at most up to about 140 TB; above that, where such splits grow
// rare, the product stays within 0.002 % below the count. From 65535^3 bytes (281 TB) on,
// every field is 65535 except sectors per cluster, 65534: 0xFFFF there means an invalid drive.
FreeSpaceInfo SplitFreeSpace(std::uint64_t free_bytes, std::uint64_t total_bytes);

// What a failed host call means to the programs, by its errno: the one table of host errors.
// An errno the table does not know is a device I/O error.
struct ErrnoNumbers {
  int file_number;        // the file layer's number when reading or looking
  int file_number_write;  // the same when creating, writing, renaming or deleting
  int dos_code;           // the DOS code, for the directory search
};
ErrnoNumbers NumbersOfErrno(int host_errno);

}  // namespace ox5
