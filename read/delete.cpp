// Menu item 4: delete a disk or path from the catalog.
#include "read/delete.h"

#include <functional>
#include <string>

#include "catalog/chain_walk.h"
#include "read/choosers.h"
#include "read/menu_functions.h"

namespace ox5 {

namespace {
constexpr int kDeleteLocation = 400;

// The progress characters, written one after another from where the "Deleting" text ends.
class Progress {
 public:
  Progress(Screen& screen, int row, int col) : screen_(screen), row_(row), col_(col) {}
  void Put(char mark) {
    if (row_ > kScreenRows) return;
    screen_.PrintAt(std::string(1, mark), row_, col_);
    if (++col_ > kScreenCols) {
      col_ = 1;
      ++row_;
    }
  }

 private:
  Screen& screen_;
  int row_;
  int col_;
};

// Removes the disk record once none of its paths is left.
void DiskRecordStep(CatalogStore& store, int disk, Progress& progress) {
  store.ReadRecord(disk);
  if (store.record().child_count() == 0) {
    store.DeleteRecord();
    progress.Put('/');
  }
}

// "1" or "2", or 0 to go back to the menu.
int AskWhatToDelete(Screen& screen) {
  screen.WipeToBand();
  screen.PrintAt("1  Delete entire DISK from catalog", 12, 18);
  screen.PrintAt("2  Delete a sub-directory from catalog", 13, 18);
  screen.PrintAt("   Select", 14, 18);
  for (;;) {
    screen.Locate(14, 18);
    const EditResult r = screen.AskKey();
    if (r.ending_key == key::kEsc) return 0;
    const int choice = static_cast<int>(NumericValue(r.text));
    if (choice <= 0) return 0;
    if (choice <= 2) return choice;
  }
}

std::string AskVerify(Screen& screen, int row) {
  screen.PrintAt("Verify - (Y/N) ", row, 32);
  screen.Locate(row, 47);
  const EditResult r = screen.AskKey();
  return r.ending_key == key::kEsc ? std::string("\x1b") : r.text;
}

void DeleteDisk(ReadContext& ctx) {
  Screen& screen = ctx.screen;
  CatalogStore& store = ctx.store;
  const int disk = ChooseDisk(ctx);
  if (disk == kChooserEscaped) return;
  store.ReadRecord(disk);
  const int first_path = store.record().first_child();
  const std::string name = store.record().disk_name();
  for (;;) {
    screen.ExpandBox(10, 16, 1, 40);
    screen.PrintAt("Delete files in the catalog with disk name of " + name, 12, 12);
    const std::string answer = AskVerify(screen, 13);
    if (answer == "N" || answer == "\x1b") return;
    if (answer == "Y") break;
  }
  screen.PrintAt("Deleting", 14, 36);
  Progress progress(screen, 14, 44);
  ctx.trap.At(kDeleteLocation + 1);
  store.CheckDiskSound(disk);  // a damaged disk is refused before anything is deleted
  if (first_path != 0) {
    DeletePathTree(
        store, first_path, true, [&] { progress.Put('.'); }, [&] { progress.Put('+'); });
  }
  DiskRecordStep(store, disk, progress);
  store.Save();  // a deletion is a piece of work done
}

void DeletePath(ReadContext& ctx) {
  Screen& screen = ctx.screen;
  CatalogStore& store = ctx.store;
  const int disk = ChooseDisk(ctx);
  if (disk == kChooserEscaped) return;
  const int path = ChoosePath(ctx);
  if (path == kChooserEscaped) return;
  if (path == 0) {
    screen.PrintAt("Sub-directory not found", 15, 20);
    screen.ErrorTone();
    // Shown until a key is pressed: the menu would otherwise cover it at once.
    screen.PressToContinue();
    return;
  }
  store.ReadRecord(disk);
  const std::string disk_name = store.record().disk_name();
  store.ReadRecord(path);
  const std::string dir_name = store.record().dir_name();
  screen.ExpandBox(10, 16, 1, 40);
  screen.PrintAt("Delete files in the catalog with Disk name of " + disk_name, 12, 12);
  screen.PrintAt("                and in the subdirectory named " + dir_name, 13, 12);
  if (AskVerify(screen, 14) != "Y") return;
  screen.PrintAt("Deleting ", 15, 20);
  Progress progress(screen, 15, 29);
  ctx.trap.At(kDeleteLocation + 2);
  store.CheckDiskSound(disk);
  DeletePathTree(
      store, path, false, [&] { progress.Put('.'); }, [&] { progress.Put('+'); });
  DiskRecordStep(store, disk, progress);
  store.Save();
}
}  // namespace

void DeletePathTree(CatalogStore& store, int start, bool whole_disk, const std::function<void()>& on_file,
                    const std::function<void()>& on_path) {
  store.ReadRecord(start);
  const int level = store.record().level();
  const int disk = store.record().parent();
  // A path belongs to the deletion when it follows in the chain below the start path.
  auto belongs = [&](int index) {
    store.ReadRecord(index);
    return whole_disk || store.record().level() > level;
  };

  // First pass: the file records of every path. A damaged chain that leads to a record that
  // is no path of this disk stops here, before the second pass could delete that record.
  ChainWalk files_pass(store, kind::kPath, disk);
  for (int path = start; files_pass.Read(store, path);) {
    const int next = store.record().next();
    store.DeleteFilesOfPath(path, on_file);
    if (next == 0 || !belongs(next)) break;
    path = next;
  }
  if (files_pass.damaged()) throw FileError(err::kCatalogDamaged, "path chain");

  // Second pass: the path records.
  ChainWalk paths_pass(store, kind::kPath, disk);
  for (int path = start; paths_pass.Read(store, path);) {
    const int next = store.record().next();
    store.DeleteRecord();
    if (on_path) on_path();
    if (next == 0 || !belongs(next)) break;
    path = next;
  }
  if (paths_pass.damaged()) throw FileError(err::kCatalogDamaged, "path chain");
}

void DeleteDiskOrPath(ReadContext& ctx) {
  ctx.trap.At(kDeleteLocation);
  switch (AskWhatToDelete(ctx.screen)) {
    case 1: DeleteDisk(ctx); break;
    case 2: DeletePath(ctx); break;
    default: break;
  }
}

}  // namespace ox5
