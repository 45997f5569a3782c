#pragma once
// The DOS values a drive answers in (attribute bits, find records, free space, media bytes,
// the label buffer, open modes) and the pure conversions of host values into them.
#include <array>
#include <cstdint>
#include <string>

namespace ox5 {

namespace attr {  // DOS directory entry attribute bits
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolumeLabel = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
}  // namespace attr

// The 43 bytes a directory search returns, in the DOS layout: 21 attribute, 22-23 time,
// 24-25 date (bits 0-4 day, 5-8 month, 9-15 year - 1980), 26-29 size (32-bit little-endian),
// 30-42 name with dot, zero-terminated. size_bytes is the true size beside them: the 32-bit
// field wraps for files of 4 GiB and more, so a catalog records size_bytes instead.
// host_name is the entry's own name on the drive where it is not the 8.3 name: a long,
// lower-case or non-ASCII name of a host folder (its bytes, UTF-8 or not), an archive member
// or a FAT image's entry with a sound long-name chain (UTF-8); empty where the 8.3 name is all
// there is (an image's entry without a long name, the label, "." and "..").
struct FindRecord {
  std::array<std::uint8_t, 43> bytes{};
  std::uint64_t size_bytes = 0;
  std::string host_name;

  std::uint8_t attribute() const { return bytes[21]; }
  std::uint16_t dos_date() const { return static_cast<std::uint16_t>(bytes[24] | bytes[25] << 8); }
  std::uint32_t size32() const;
  std::string name() const;  // bytes 30.. up to the zero, "NAME.EXT"
};

struct FreeSpaceInfo {  // the four 16-bit values of the free-space query
  std::uint16_t sectors_per_cluster = 0xFFFF;
  std::uint16_t free_clusters = 0;
  std::uint16_t bytes_per_sector = 0;
  std::uint16_t total_clusters = 0;
};

struct MediaInfo {
  std::uint8_t media = 0;    // media descriptor byte (F8 for a host directory)
  std::uint8_t invalid = 0;  // 0xFF when the drive is invalid
};

// The 110-byte label work buffer of VolumeLabel: byte 0 the drive letter, byte 1 ":" on input
// and the result byte on output, bytes 2-12 the new label (blank at byte 2: only read),
// bytes 13-56 the found label entry (current label at 21-31), bytes 57-100 work area.
using LabelBuffer = std::array<std::uint8_t, 110>;

// How far a whole-file replacement waits. kOnDevice: the new file and its directory entry are
// on the device when the call returns. kReplaced: the replacement alone, so that a program
// killed at any moment leaves the old file or the new one, whereas a machine that stops may
// leave a damaged one; for files whose damage is harmless (they are read with care).
enum class Durability { kOnDevice, kReplaced };

enum class OpenMode {
  kRandom,  // read and write, created when missing
  kInput,   // read only; missing file is error 53
  kOutput,  // created or truncated
  kAppend,  // created when missing, writes at the end
};

struct DosStamp {          // a directory entry's date and time words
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

// A file-size limit (ulimit -f) reached by a write is a full disk (61), not the end of the
// program by SIGXFSZ. Called once at the start of every program.
void TreatFileSizeLimitAsDiskFull();

}  // namespace ox5
