#pragma once
// Which host directory is which drive letter, and where the printer output goes.
// Read from $XDG_CONFIG_HOME/orbinex/drives (default ~/.config/orbinex/drives):
//   A: /media/usb        # a drive letter and a host directory, "~" expanded
//   B: ~/floppies/a.img  # or a FAT12 or FAT16 disk image file
//   D: ~/cds/disc.iso    # or a CD-ROM image or an archive (zip, tar, 7z, cpio), read-only
//   LPT1: /tmp/lpt1.prn  # printer output appended to a file
//   LPT1: |lp -o raw     # or piped into a command, one pipe per print job
//   LPT1: |lp text       # "text" at the end: a text printer (UTF-8, no control codes)
//   E: ~/reports text    # and for a drive: report files written there are UTF-8 text, LF
// C: is the current working directory unless the file maps it, and always the current drive.
// OX5_DRIVE_C, when set, names the folder of C: over the file (./run.sh sets it).
// A line naming something that is no folder, disk image or archive is no mistake of the file:
// that drive is not ready when it is used (see Dos).
#include <sys/types.h>

#include <array>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ox5 {

// A bad line of the drives file; what() names the file and the line.
class DriveMapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a look at the drives file shows of it: enough to tell that it was edited, replaced,
// created or removed since it was read.
struct DrivesFileState {
  bool present = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  static DrivesFileState Of(const std::string& path);
  bool operator==(const DrivesFileState& other) const;
};

struct DriveMap {
  std::array<std::string, 26> roots;    // host directory or image of A: .. Z:, empty when unmapped
  int current_drive = 3;                // 1 = A:; always C:
  std::string printer;                  // "" (the default file), "/path", or "|command"
  bool printer_text = false;            // the printer takes UTF-8 text, not PC printer bytes
  std::array<bool, 26> text_reports{};  // A: .. Z: marked "text": reports written as UTF-8, LF
  // The drives file this map was read from, and its state just before it was read; file is
  // empty for a map made otherwise (Parse, Default, tests), which is never read again.
  std::string file;
  DrivesFileState file_state;

  // The map of the drives file (the default one when it does not exist) with OX5_DRIVE_C
  // applied. Throws DriveMapError.
  static DriveMap Load();
  // Parses the text of a drives file; file_name is used in error messages.
  static DriveMap Parse(std::string_view text, std::string_view file_name);
  // The default map: drive C: is cwd.
  static DriveMap Default(const std::string& cwd);
  // Where the drives file is looked for.
  static std::string FilePath();
  // Whether the drives file is no longer as it was when this map was read from it.
  bool FileChanged() const;

  void Map(char letter, std::string host_dir);  // for tests and tools
  const std::string& Root(int drive) const;     // "" for an unmapped or invalid drive number

 private:
  static DriveMap LoadFile();
};

// Drive number of a letter: 1 for A (and a), 2 for B, ...; 0 for anything else.
int DriveNumber(char letter);

}  // namespace ox5
