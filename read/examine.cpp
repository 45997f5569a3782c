// Main-menu item 5: Examine catalog by disk, path and file. This file holds the browse list
// and the disk list with its two columns of 19 rows.
#include "read/examine.h"

#include <algorithm>

#include "catalog/chain_walk.h"
#include "kit/number_text.h"
#include "kit/screen.h"
#include "platform/codepage/dos_text.h"
#include "read/menu_functions.h"

namespace ox5 {

namespace {
// Rows 4 to 22 are 19 rows, and two columns of them make the 38 of kDisksPerPage. These values
// must change together, because the slot arithmetic, the paging and the cursor moves all rest on
// them.
constexpr int kFirstRow = 4;
constexpr int kLastRow = 22;
constexpr int kLeftCol = 1;
constexpr int kRightCol = 42;
constexpr int kDisksPerPage = 38;
constexpr int kNameWidth = 11;

constexpr int kDiskListLocation = 500;
constexpr int kChooseDiskLocation = 501;

constexpr std::string_view kDiskHeading = "Disk name   Paths     Free   Disk Type";

// One entry of the disk list, 38 characters: it must not run into the next column or row.
std::string DiskEntry(const Record& disk) {
  // At 38 characters an entry in the left column ends at column 38, short of the vertical rule at
  // 40, and one in the right column runs from 42 to 79.
  return PadRight(disk.disk_name() +
                      NumberColumns({{static_cast<double>(disk.child_count()), 6}, {disk.free_kb(), 8}}) + "k  " +
                      std::string(DiskTypeName(disk.disk_type())),
                  38);
}
}  // namespace

// The walk checks the kind of each record and detects a damaged chain. The step to the next record
// is taken from the store's current record, not from the copy, whose links are cleared by then.
std::vector<Record> BrowseList(CatalogStore& store, int first, char member_kind) {
  std::vector<Record> list;
  ChainWalk walk(store, member_kind);
  for (int i = first; walk.Read(store, i); i = store.record().next()) {
    Record body = store.record();
    // With the header left in, the byte comparison below would order the records by their links
    // before their names. The listed records therefore can't be used to follow a chain.
    std::fill(body.bytes().begin(), body.bytes().begin() + 9, 0);
    list.push_back(body);
  }
  // The loop ends in the same way at the end of the chain and at damage, so only this test tells
  // them apart. A partial list is never returned.
  if (walk.damaged()) throw FileError(err::kCatalogDamaged, "chain");
  std::sort(list.begin(), list.end(), [](const Record& a, const Record& b) { return a.bytes() < b.bytes(); });
  return list;
}

void ExamineCatalog(ReadContext& ctx) { Examine(ctx).Run(); }

// Each round calls DiskList again, so the catalog is opened and the list built anew after a disk
// has been examined.
void Examine::Run() {
  for (;;) {
    const std::string name = DiskList();
    if (name.empty()) return;
    ExamineDisk(name);
  }
}

void Examine::DrawDiskListPrompt() {
  ctx_.screen.SetAttribute(Attr::kReverse);
  ctx_.screen.PrintAt(" Select disk & press" + std::string(kEnterSymbol) + "or PgUp/PgDn or P to Print or ESC.", 25,
                      10);
}

void Examine::DrawDiskList(int start) {
  Screen& screen = ctx_.screen;
  screen.ClearScreen();
  screen.PrintAt("Names of Disks in Catalog", 1, 28);
  for (int row : {2, 24}) {
    for (int col : {kLeftCol, kRightCol}) {
      screen.SetAttribute(Attr::kHighlight);
      screen.PrintAt(kDiskHeading, row, col);
    }
  }
  // 39 characters, the crossing and 39 more fill 79 columns, which puts the crossing at column 40,
  // in line with the vertical rule drawn below.
  const std::string rule = std::string(39, '\xCD') + '\xD8' + std::string(39, '\xCD');
  screen.PrintAt(rule, 3, 1);
  screen.PrintAt(rule, 23, 1);
  for (int row = kFirstRow; row <= kLastRow; ++row) screen.PrintAt("\xB3", row, 40);
  DrawDiskListPrompt();

  const int rows = kLastRow - kFirstRow + 1;
  const int end = std::min(start + kDisksPerPage, static_cast<int>(disks_.size()));
  for (int k = start; k < end; ++k) {
    // Slots 0 to 18 fill the left column from the top and 19 to 37 the right one. With start 38,
    // disk 57 has slot 19 and lands on row 4 of the right column.
    const int slot = k - start;
    screen.PrintAt(DiskEntry(disks_[static_cast<std::size_t>(k)]), kFirstRow + slot % rows,
                   slot < rows ? kLeftCol : kRightCol);
  }
}

std::string Examine::DiskList() {
  CatalogStore& store = ctx_.store;
  Screen& screen = ctx_.screen;
  ctx_.trap.At(kDiskListLocation);
  store.OpenCatalog();
  store.FirstDisk();
  if (store.current() == 0) screen.ShowMessageAndReturn("No DISKs in catalog");
  disks_ = BrowseList(store, store.current(), kind::kDisk);
  const int count = static_cast<int>(disks_.size());

  int start = 0;  // the disks before this page
  int row = kFirstRow;
  int col = kLeftCol;
  // Every page change goes through here, so the selection begins at the top left, the one cell
  // that is filled on each page.
  auto show_page = [&](int first) {
    start = first;
    DrawDiskList(start);
    row = kFirstRow;
    col = kLeftCol;
  };
  // Up: a row higher, or from the top of the right column to the bottom of the left one.
  auto up = [&] {
    if (row > kFirstRow) {
      --row;
    } else if (col == kRightCol) {
      col = kLeftCol;
      row = kLastRow;
    } else {
      // False at the top left tells the loop below that there is nowhere left to climb, which ends
      // its search for a filled cell.
      return false;
    }
    return true;
  };
  show_page(0);

  for (;;) {
    // The selected name is read back from the screen, so the moves below need not check whether a
    // cell is filled. With 5 disks, Tab from row 4 lands on the empty right column, and the climb
    // goes on to the left one, up to row 8.
    const std::string name = ctx_.pc.video.Text(row, col, kNameWidth);
    if (AllBlanks(name) && up()) continue;  // below the last entry: up to the last filled cell
    screen.SetAttribute(Attr::kReverse);
    screen.PrintAt(name, row, col);
    const Key k = ctx_.pc.ReadKey();
    screen.PrintAt(name, row, col);

    const bool more = start + kDisksPerPage < count;
    if (!k.extended()) {
      if (k.ascii == 'P' || k.ascii == 'p') {
        PrintDiskList();
        DrawDiskListPrompt();
      } else if (k.ascii == key::kEsc) {
        screen.ClearPromptRow();
        return {};
      } else if (k.ascii == key::kTab) {
        col = col == kLeftCol ? kRightCol : kLeftCol;
      } else {
        // Any other ordinary key chooses the disk, not only Enter.
        return name;
      }
      continue;
    }
    switch (k.scan) {
      case key::kShiftTab: col = col == kLeftCol ? kRightCol : kLeftCol; break;
      case key::kUp: up(); break;
      case key::kDown:
        if (row < kLastRow) {
          ++row;
        } else if (col == kLeftCol) {
          col = kRightCol;
          row = kFirstRow;
        } else if (more) {
          show_page(start + kDisksPerPage);
        }
        break;
      case key::kPgDn:
        if (more) show_page(start + kDisksPerPage);
        break;
      case key::kPgUp: {
        const int last_shown = std::min(start + kDisksPerPage, count);
        if (last_shown > kDisksPerPage) {
          // Rounds the last disk shown up to whole pages and goes back two pages from there. With
          // 100 disks on the page starting at 76, last_shown is 100, rounded up to 114, and the
          // new start is 38. On the first page last_shown is at most 38 and nothing happens.
          show_page((last_shown + kDisksPerPage - 1) / kDisksPerPage * kDisksPerPage - 2 * kDisksPerPage);
        }
        break;
      }
      default: break;
    }
  }
}

// The disk is looked up by name because the entries of disks_ no longer have their links.
void Examine::ExamineDisk(const std::string& name) {
  CatalogStore& store = ctx_.store;
  ctx_.trap.At(kChooseDiskLocation);
  // A name no longer in the chain leaves the header current: no first path.
  if (!store.FindDiskByName(name)) ctx_.screen.ShowMessageAndReturn("No FILEs in directory");
  // A copy, since reading the first path below replaces the store's current record.
  const Record disk = store.record();
  disk_name_ = disk.disk_name();
  multi_path_ = disk.child_count() > 1;
  if (disk.first_child() == 0) ctx_.screen.ShowMessageAndReturn("No FILEs in directory");

  store.ReadRecord(disk.first_child());
  // A first path without a successor goes straight to its files, and the paths screen follows only
  // if the disk record counts more than one path.
  if (store.record().next() == 0) {
    FilesScreen(disk.first_child(), "\\root.dir");
    if (!multi_path_) return;
  }
  PathsScreen(disk.first_child());
}

}  // namespace ox5
