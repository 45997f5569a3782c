// The disk chooser and the path chooser.
#include "read/choosers.h"

#include <string>
#include <vector>

#include "catalog/chain_walk.h"
#include "platform/codepage/dos_text.h"

namespace ox5 {

namespace {
constexpr int kDiskFieldCode = 211;  // upper case, 11 characters
constexpr int kPathFieldCode = 264;  // upper case, 64 characters

bool Pressed(const EditResult& r, std::uint8_t scan) { return r.special && r.ending_key == scan; }

bool IsDisk(CatalogStore& store, int index) {
  if (index < 1 || index >= store.counters().record_count) return false;
  store.ReadRecord(index);
  return store.record().kind() == kind::kDisk;
}

// The disk to open the chooser on: the one offered last time, else the last disk when known,
// else the first. A remembered record that is no longer a disk (deleted since) is forgotten:
// its next link belongs to the free list, not to the disk chain.
int StartDisk(CatalogStore& store, ChooserMemory& memory) {
  if (!IsDisk(store, memory.last_disk)) memory.last_disk = 0;
  int disk = memory.remembered_disk;
  if (disk < 1 || disk >= store.counters().record_count) disk = memory.last_disk;
  if (disk != 0 && !IsDisk(store, disk)) disk = 0;
  if (disk == 0) {
    disk = store.FirstDisk();
    if (!IsDisk(store, disk)) throw FileError(err::kCatalogDamaged, "first disk");
  }
  memory.remembered_disk = disk;
  return disk;
}

}  // namespace

int ChooseDisk(ReadContext& ctx) {
  Screen& screen = ctx.screen;
  CatalogStore& store = ctx.store;
  ChooserMemory& memory = ctx.chooser;

  screen.ExpandBox(7, 19, 12, 40);
  store.OpenCatalog();
  if (store.counters().disk_count == 0) screen.ShowMessageAndReturn("No DISKs in catalog");
  screen.PrintAt("Enter name or use cursor keys to scroll names.", 14, 17);
  screen.PrintAt("Disk name:  ", 12, 30);

  int disk = StartDisk(store, memory);
  for (;;) {
    store.ReadRecord(disk);
    const std::string shown_name = store.record().disk_name();
    screen.Locate(12, 42);
    const EditResult r = screen.EditLine(kDiskFieldCode, shown_name);
    if (r.ending_key == key::kEsc) return kChooserEscaped;

    if (Pressed(r, key::kDown)) {
      store.ReadRecord(disk);
      const int next = store.NextSibling();
      if (next == 0) {
        memory.last_disk = disk;
        disk = store.FirstDisk();
      } else {
        disk = next;
      }
      memory.remembered_disk = disk;
      continue;
    }
    if (Pressed(r, key::kUp)) {
      store.ReadRecord(disk);
      const int prev = store.record().prev();
      if (prev != 0) {
        disk = prev;
      } else {
        disk = memory.last_disk != 0 ? memory.last_disk : store.FirstDisk();
      }
      memory.remembered_disk = disk;
      continue;
    }

    const std::string wanted = PadRight(r.text, 11);
    int chosen = 0;
    if (wanted == shown_name) {
      chosen = disk;
    } else {
      chosen = store.FindDiskByName(wanted);
    }
    if (chosen == 0) {
      screen.SetAttribute(Attr::kHighlight);
      screen.PrintAt("NO MATCH.", 16, 36);
      screen.ErrorTone();
      continue;
    }
    store.SelectDisk(chosen);
    memory.remembered_disk = chosen;
    store.ReadRecord(chosen);
    memory.shown_disk_name = store.record().disk_name();
    return chosen;
  }
}

namespace {
// The path text of a path record: "\" + name for every level from 1 to its level, each name
// being the directory that holds it, found by walking the disk's chain from its first path.
std::string PathText(CatalogStore& store, int first_path, int target) {
  std::vector<std::string> names;  // names[level - 1]
  ChainWalk walk(store, kind::kPath);
  for (int index = first_path; walk.Read(store, index); index = store.record().next()) {
    const int level = store.record().level();
    if (level >= 1) {
      names.resize(static_cast<std::size_t>(level));
      names[static_cast<std::size_t>(level - 1)] = UpToBlank(store.record().dir_name());
    }
    if (index == target) {
      std::string text;
      for (int l = 0; l < level; ++l) text += "\\" + names[static_cast<std::size_t>(l)];
      return text;
    }
  }
  if (walk.damaged()) throw FileError(err::kCatalogDamaged, "path chain");
  return {};
}

// Looks the typed path up component by component from the root; the path record, or 0.
int LookUpPath(CatalogStore& store, int first_path, std::string remaining) {
  // A closing "\" ends the path; it does not name the root again.
  if (remaining.size() > 1 && remaining.back() == '\\') remaining.pop_back();
  int level = 0;
  int start = first_path;
  for (;;) {
    ++level;
    std::string component;
    if (remaining.empty() || remaining[0] != '\\') {
      component = remaining;
      remaining.clear();
    } else {
      const std::size_t end = remaining.find('\\', 1);
      component = remaining.substr(1, end == std::string::npos ? std::string::npos : end - 1);
      remaining = end == std::string::npos ? std::string() : remaining.substr(end);
    }
    if (AllBlanks(component)) level = 0;
    const int found = store.FindPath(component, level, start);
    if (found == 0 || remaining.empty()) return found;
    start = found;
  }
}
}  // namespace

int ChoosePath(ReadContext& ctx) {
  Screen& screen = ctx.screen;
  CatalogStore& store = ctx.store;

  store.ReadRecord(store.current_disk());
  const int first_path = store.record().first_child();
  if (first_path == 0) {
    store.SelectPath(0);
    return 0;
  }
  int shown = first_path;
  std::string text;
  for (;;) {
    screen.PrintAt("Path name: ", 13, 3);
    screen.Locate(13, 14);
    const EditResult r = screen.EditLine(kPathFieldCode, text);
    if (r.ending_key == key::kEsc) return kChooserEscaped;

    if (Pressed(r, key::kUp) || Pressed(r, key::kDown)) {
      store.ReadRecord(shown);
      int reached = 0;
      if (Pressed(r, key::kUp)) {
        reached = store.record().prev();
      } else {
        reached = store.NextSibling();
      }
      shown = reached != 0 ? reached : first_path;
      text = reached != 0 ? PathText(store, first_path, shown) : std::string();
      continue;
    }

    const int found = LookUpPath(store, first_path, r.text);
    if (found != 0) {
      store.SelectPath(found);
      store.ReadRecord(found);
      return found;
    }
    text = r.text;
  }
}

}  // namespace ox5
