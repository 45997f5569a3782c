// The main loop of the disk reading: the drive question, the disk's label, type and free space,
// the root (or path) directory read and listed, the disk name, the merge into the catalog and
// the offer to walk every subdirectory below the path.
#include <algorithm>
#include <filesystem>

#include "catalog/chain_walk.h"
#include "kit/number_text.h"
#include "kit/row_text.h"
#include "platform/codepage/dos_text.h"
#include "read/disk_reader.h"
#include "read/menu_functions.h"
#include "read/volume_label.h"

namespace ox5 {

namespace {
constexpr int kDeepestWalk = 255;  // as deep as the walk reads
}  // namespace

void ReadDiskIntoCatalog(ReadContext& ctx) { DiskReader(ctx).ReadDiskScreen(); }

DiskReader::DiskReader(ReadContext& ctx) : ctx_(ctx), screen_(ctx.screen), store_(ctx.store) {}

void DiskReader::ReadDiskScreen() {
  while (ReadOnce()) {
  }
}

bool DiskReader::ReadOnce() {
  table_.clear();
  ctx_.catalog_full_note.clear();
  update_mode_ = false;
  screen_.WipeToBand();
  store_.OpenCatalog();
  for (int k = 1; k <= 10; ++k) {
    screen_.SetFunctionKey(k, std::string(1, static_cast<char>('A' + k - 1)) + ":\\\r");
  }
  screen_.PrintMarked("Press  |Esc|  to quit.", 14, 29);

  const std::optional<DriveAnswer> answer = AskDrive();
  if (!answer) return false;
  drive_text_ = answer->drive_text;
  path_ = answer->path;
  if (!ReadDiskData()) return true;

  screen_.ClearScreen();
  ctx_.trap.At(read_step::kReadDirectory);
  if (ReadDirectory(path_) != DirectoryRead::kRead || table_.empty()) return true;
  SortByEntryBytes(table_);
  ShowTable();

  bool existing = false;
  if (!NameTheDisk(existing)) return true;
  int target_path = 0;
  try {
    target_path = MergeIntoCatalog(existing);
  } catch (const FileError& e) {
    if (e.number() == err::kCatalogFull) NoteWhereTheReadStopped(0);
    throw;
  }
  // The path read is a piece of work done, kept before the next question. A new disk's walk
  // adds records, so its root waits in the journal to reach the catalog file with them at the
  // end of the read; a disk already in the catalog may change no further, so it is saved now.
  if (existing) {
    store_.Save();
  } else {
    store_.CommitDurably();
  }

  store_.ReadRecord(store_.current_disk());
  if (store_.record().child_count() < 2) {
    store_.Save();
    return true;
  }
  screen_.ClearPromptRow();
  screen_.PrintAt("Done.  Add sub-directories in this path? (Y/n) ", 25, 16);
  screen_.Locate(25, 64);
  const EditResult more = screen_.EditLine(201, "Y");
  if (more.ending_key == key::kEsc || more.text != "Y") {  // Esc keeps its "Y"
    store_.Save();
    return true;
  }
  try {
    WalkSubdirectories(target_path);
  } catch (const FileError& e) {
    if (e.number() == err::kCatalogFull) NoteWhereTheReadStopped(target_path);
    throw;
  }
  store_.Save();
  return true;
}

void DiskReader::NoteWhereTheReadStopped(int target_path) {
  // What the catalog holds below the target path now: its files and subdirectories. A merge
  // of the target itself that failed has its path record as the current one.
  const int target = target_path != 0 ? target_path : store_.current_path();
  int held = 0;
  if (target > 0) {
    store_.ReadRecord(target);
    const int base_level = store_.record().level();
    held = store_.record().child_count();
    // What a damaged chain holds beyond a fault is not counted: this is only a note.
    ChainWalk walk(store_, kind::kPath);
    for (int path = store_.record().next(); walk.Read(store_, path); path = store_.record().next()) {
      if (store_.record().level() <= base_level) break;
      held += 1 + store_.record().child_count();
    }
  }
  const int left_out = std::max(0, CountHostEntries(path_, 0) - held);
  const std::string disk = TrimRight(disk_name_);
  ctx_.catalog_full_note = "The read stopped in " + heading_path_ + " of disk " + disk + ": " +
                           std::to_string(left_out) + " entries of the disk were left out.";
}

// Every entry below path on the disk, as the walk lists them (links into directories are
// not followed; as deep as the walk goes).
int DiskReader::CountHostEntries(const std::string& path, int depth) {
  const std::string search = drive_text_ + path + "\\*.*";
  FindRecord found;
  std::vector<std::string> subdirectories;
  int count = 0;
  for (int result = ctx_.dos().DirSearch(kFindFirst, 0xFF, search, found); result == doserr::kOk;
       result = ctx_.dos().DirSearch(kFindNext, 0xFF, search, found)) {
    const std::string name = found.name();
    if (name == "." || name == ".." || (found.attribute() & attr::kVolumeLabel)) continue;
    ++count;
    if (found.attribute() & attr::kDirectory) subdirectories.push_back(name);
  }
  if (depth < kDeepestWalk) {
    for (const std::string& name : subdirectories) count += CountHostEntries(path + "\\" + name, depth + 1);
  }
  return count;
}

std::string DiskReader::TypedDirectoryHostName(int level) {
  std::string path = drive_text_;
  for (int k = 1; k <= level; ++k) path += "\\" + components_[k];
  FindRecord found;
  const std::uint8_t mask = attr::kDirectory | attr::kHidden | attr::kSystem;
  if (ctx_.dos().DirSearch(kFindFirst, mask, path, found) != doserr::kOk) return {};
  return (found.attribute() & attr::kDirectory) != 0 ? found.host_name : std::string();
}

std::optional<DriveAnswer> DiskReader::AskDrive() {
  ctx_.trap.At(read_step::kDriveQuestion);
  screen_.PrintMarked("Enter |drive:\\path|", 12, 8);
  screen_.PrintMarked("          |F1-|A:\\  |F2-|B:\\  |F3-|C:\\  |F4-|D:\\  |F5-|E:\\          ", 25, 11);
  for (;;) {
    screen_.Locate(13, 8);
    const EditResult typed = screen_.EditLine(267);
    if (typed.ending_key == key::kEsc) return std::nullopt;
    if (auto answer = ParseDriveAnswer(typed.text)) return answer;
  }
}

bool DiskReader::ReadDiskData() {
  ctx_.trap.At(read_step::kDiskData);
  const std::optional<std::string> label = ReadOrWriteLabel(ctx_.dos(), drive_text_[0]);
  if (!label) {
    DiskNotReady();
    return false;
  }
  label_ = *label;
  disk_name_ = label_;

  const MediaInfo media = ctx_.dos().DriveMedia(DriveNumber(drive_text_[0]));
  disk_type_ = DiskTypeFromMedia(media.media, media.invalid == 0xFF);
  free_kb_ = FreeKb(ctx_.dos(), drive_text_[0]);
  return true;
}

void DiskReader::DiskNotReady() {
  // Below the drive question, each on a row of its own, with the folder or image the drive
  // stands for: a stick that is not mounted leaves its folder missing.
  screen_.PrintAt("DISK not ready", 16, 8);
  const std::string& root = ctx_.dos().drives().Root(DriveNumber(drive_text_[0]));
  if (!root.empty()) {
    std::error_code ec;
    const std::string what =
        std::string(1, drive_text_[0]) + ": is " + root +
        (std::filesystem::exists(root, ec) ? ", which cannot be read." : ", which does not exist.");
    const RowText shown = FitOnRow(what, 8);
    screen_.PrintAt(shown.text, 17, shown.col);
  }
  screen_.ErrorTone();
  screen_.PressToContinue();
}

void DiskReader::LabelWriteProtected() {
  screen_.SetAttribute(Attr::kReverse);
  const std::string message = std::string(kLabelWriteProtected) + ": the label stays as it is.";
  const RowText shown = CentredOnRow(message);
  screen_.PrintAt(shown.text, 24, shown.col);
  screen_.ErrorTone();
  try {
    screen_.PressToContinue();
  } catch (const ReturnToMenu&) {  // Esc too goes on with the read: the disk is added
  }
  screen_.PrintAt(std::string(80, ' '), 24, 1);
  screen_.ClearPromptRow();
}

bool DiskReader::NameTheDisk(bool& existing) {
  ctx_.trap.At(read_step::kDiskName);
  const std::string data_drive = ctx_.data_drive();
  for (;;) {
    const double data_free = FreeKb(ctx_.dos(), data_drive.front());
    if (32.0 * static_cast<double>(table_.size()) > 1000.0 * data_free + 1000.0) {
      screen_.ClearScreen();
      screen_.PrintAt("Out of disk space.", 12, 33);
      screen_.PressToContinue();
      return false;
    }
    screen_.PrintMarked("  Free space on drive " + data_drive + "|" + NumberText(data_free) + "k|  ", 23, 24);
    screen_.ClearPromptRow();
    screen_.PrintMarked("Press|" + std::string(kEnterSymbol) + "|to use same disk name or enter new name or |Esc|.", 25,
                        11);
    std::string typed;
    do {
      screen_.Locate(1, 15);
      const EditResult name = screen_.EditLine(211, disk_name_);
      if (name.ending_key == key::kEsc) return false;
      typed = name.text;
    } while (AllBlanks(typed));
    disk_name_ = PadRight(typed, 11);

    if (disk_name_ != label_) {
      screen_.ClearPromptRow();
      screen_.PrintAt("Do you want to change the disk label (y/N)? ", 25, 18);
      screen_.Locate(25, 62);
      const EditResult change = screen_.AskKey("N");
      if (change.ending_key == key::kEsc) return false;  // the read of this disk is abandoned
      int result = 0;
      if (change.text == "Y" && !ReadOrWriteLabel(ctx_.dos(), drive_text_[0], disk_name_, &result)) {
        if (result != err::kWriteProtected) {
          DiskNotReady();
          return false;
        }
        // A CD image, an archive or a read-only disk keeps its own label; the disk is read
        // and added under the name typed all the same.
        LabelWriteProtected();
      }
    }

    existing = store_.FindDiskByName(disk_name_);
    if (!existing) return true;
    if (!path_.empty()) return true;  // a path of a known disk is merged without updating

    for (;;) {
      screen_.SetAttribute(Attr::kReverse);
      screen_.PrintAt("That disk name is already in the catalog.", 24, 20);
      screen_.ClearPromptRow();
      screen_.PrintMarked("         |U|pdate entries, |E|nter another disk name?         ", 25, 11);
      screen_.Locate(25, 64);
      const EditResult choice = screen_.AskKey("U");
      if (choice.ending_key == key::kEsc) return false;
      if (choice.text == "U") {
        update_mode_ = true;
        return true;
      }
      if (choice.text == "E") break;
    }
    screen_.PrintAt(std::string(80, ' '), 24, 1);
    screen_.ClearPromptRow();
  }
}

int DiskReader::MergeIntoCatalog(bool existing) {
  ctx_.trap.At(read_step::kAddDisk);
  // A damaged disk chain, or a damaged disk to update, is refused before anything changes.
  store_.CheckDiskSound(existing ? store_.current_disk() : 0);
  if (!existing) {
    store_.AddDisk(disk_name_, disk_type_, free_kb_);
  } else if (update_mode_) {
    store_.WriteDiskFields(disk_name_, disk_type_, free_kb_);
  }

  ctx_.trap.At(read_step::kPaths);
  const std::string root(12, ' ');
  if (!store_.FindPath(root, 0, store_.current_disk())) store_.AddPath(root, 0);
  const std::vector<std::string> parts = PathComponents(path_);
  components_.assign(parts.size() + 1, std::string());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const int level = static_cast<int>(k) + 1;
    components_[k + 1] = parts[k];
    if (!store_.FindPath(parts[k], level, store_.current_path())) store_.AddPath(parts[k], level);
    store_.SetLongName(store_.current_path(), TypedDirectoryHostName(level));
  }
  const int target_path = store_.current_path();
  UpdatePath(target_path);
  return target_path;
}

}  // namespace ox5
