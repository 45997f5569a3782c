// A source read by OX5-READ's own disk reading, run headless with the source as drive A:
// and the working copy of the catalog on drive C:, its questions answered as a user reading
// a whole disk answers them: the drive "A:\", the disk name, no new label, "U" for a disk
// already in the catalog, "Q" at the listing's pause, "Y" for the subdirectories, and Esc at
// the drive question when it comes back. Any other screen is a message that ends the read.
#include "tools/add/source_read.h"

#include <chrono>

#include "catalog/catalog_store.h"
#include "catalog/chain_walk.h"
#include "kit/error_trap.h"
#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"
#include "platform/drive/errors.h"
#include "platform/pc/headless.h"
#include "read/disk_reader.h"

namespace ox5 {

namespace {

// The message a screen shows: its rows between the heading and the prompt, trimmed, as UTF-8.
std::string MessageOf(const HeadlessSession& s) {
  std::string text;
  for (int row = 2; row <= 24; ++row) {
    const std::string line = TrimBlanks(s.Row(row));
    if (line.empty()) continue;
    text += (text.empty() ? "" : "; ") + line;
  }
  return Cp437ToUtf8(text.empty() ? TrimBlanks(s.Row(25)) : text);
}

// Whether a row below the heading shows text.
bool ShowsText(const HeadlessSession& s, std::string_view text) {
  for (int row = 2; row <= 25; ++row) {
    if (s.Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// The files of the disk the reading has in the catalog so far (a directory not yet read
// counts what the catalog held for it). The store's cursors and buffer stay as they are: the
// reading goes on from them.
int FilesSoFar(const CatalogStore& store) {
  if (store.current_disk() <= 0) return 0;
  int files = 0;
  try {
    // A damaged chain ends the count where the fault is.
    ChainWalk walk(store, kind::kPath);
    for (int path = store.RecordAt(store.current_disk()).first_child(); walk.Enter(path);) {
      const Record record = store.RecordAt(path);
      if (!walk.Holds(record)) break;
      files += record.child_count();
      path = record.next();
    }
  } catch (const FileError&) {
  }
  return files;
}

// The path in the reading's heading ("Reading Disk: NAME  Path: \GAMES").
std::string HeadingPath(const Video& video) {
  const std::string row = video.Row(1);
  if (row.rfind("Reading", 0) != 0 && row.rfind("Updating", 0) != 0) return {};
  const std::size_t at = row.find("  Path: ");
  return at == std::string::npos ? std::string() : TrimBlanks(row.substr(at + 8));
}

// A disk name no disk of the catalog has, for a disk added beside one of the same name.
std::string FreshName(CatalogStore& catalog) {
  for (int n = 1;; ++n) {
    const std::string name = "~ADD" + std::to_string(n);
    if (!catalog.FindDiskByName(PadRight(name, 11))) return name;
  }
}

}  // namespace

DiskOutcome ReadSource(const SourceRead& read) {
  DiskOutcome outcome;
  outcome.source = read.source;
  const bool image = !std::filesystem::is_directory(read.source);

  DriveMap drives;
  drives.Map('A', std::filesystem::absolute(read.source).string());
  drives.Map('C', read.staging.string());
  drives.current_drive = DriveNumber('C');

  // What the answers learned, read by the program once the reading is over.
  bool named = false;
  bool updated = false;
  std::string wanted_name;  // --new beside a disk of that name: given after the reading
  std::string failure;

  CatalogStore& catalog = *read.catalog;
  auto program = [&](Pc& pc) {
    ReadContext ctx(pc);
    ctx.options[opt::kCatalogName] = "OX5-ADD";
    CatalogStore& staged = ctx.store;
    staged.SetFileNames(std::string(kStagedCatalog), "C:OX5-ADD.DT2");
    staged.OpenCatalog();
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    if (read.progress) {
      pc.AddIdleHook([&](Pc::Idle idle) {
        const auto now = std::chrono::steady_clock::now();
        if (idle != Pc::Idle::kPoll || now - last < std::chrono::milliseconds(100)) return;
        last = now;
        read.progress(FilesSoFar(staged), HeadingPath(pc.video));
      });
    }
    try {
      DiskReader(ctx).ReadDiskScreen();
    } catch (const ReturnToMenu&) {
      if (failure.empty()) failure = "the reading was abandoned";
    } catch (const FileError& e) {
      outcome.catalog_full = e.number() == err::kCatalogFull;
      failure = std::string(ErrorText(e.number()));
      if (!ctx.catalog_full_note.empty()) failure += " " + Cp437ToUtf8(ctx.catalog_full_note);
    }
    if (failure.empty() && !named) failure = "nothing to read: the disk has no entries";
    if (!failure.empty()) return 1;

    const int disk = staged.current_disk();
    if (!wanted_name.empty()) {
      staged.ReadRecord(disk);
      staged.record().set_disk_name(PadRight(wanted_name, 11));
      staged.WriteRecord();
    }
    staged.ReadRecord(disk);
    outcome.disk = TrimBlanks(staged.record().disk_name());
    CountDisk(staged, disk, outcome.files, outcome.paths);
    if (updated) {
      const UpdateCounts counts = CountUpdate(catalog, staged, disk);
      outcome.same = counts.same;
      outcome.chng = counts.chng;
      outcome.dltd = counts.dltd;
      outcome.added = counts.added;
    }
    CarryInto(staged, catalog);
    outcome.status = updated ? DiskOutcome::Status::kUpdated : DiskOutcome::Status::kAdded;
    staged.CloseCatalog();
    return 0;
  };

  HeadlessSession session(drives, program);
  try {
    session.RunToInput();
    bool drive_asked = false;
    for (int answers = 0; !session.finished(); ++answers) {
      if (answers > 100000) throw std::runtime_error("the reading did not end");
      if (ShowsText(session, "DISK not ready")) {
        // Shown with the drive question: the label could not be read.
        if (failure.empty()) {
          failure = image ? "damaged image: DISK not ready (no disk image or archive that can be read)"
                          : "not readable: DISK not ready";
        }
        session.Type("\x1b");
      } else if (session.Text(12, 8, 17) == "Enter drive:\\path") {
        session.Type(drive_asked ? "\x1b" : "A:\\\r");
        drive_asked = true;
      } else if (session.Text(25, 17, 45).find("to quit asking.") != std::string::npos) {
        session.Type("Q");
      } else if (!named && session.Text(25, 11, 40).find("to use same disk name") != std::string::npos) {
        // The field shows the volume label; a disk without one is named by its source.
        const std::string label = TrimBlanks(session.Text(1, 15, 11));
        std::string name = !read.name.empty() ? NameFieldText(read.name)
                           : label.empty()    ? DiskNameOf(read.source)
                                              : label;
        name = TrimBlanks(PadRight(name, 11));
        if (read.new_disk && catalog.FindDiskByName(PadRight(name, 11))) {
          wanted_name = name;
          name = FreshName(catalog);
        }
        session.Type(name == label ? "\r" : name + "\r");
        named = true;
      } else if (session.Text(25, 18, 44) == "Do you want to change the disk label (y/N)? ") {
        session.Type("N");
      } else if (session.Text(24, 20, 41) == "That disk name is already in the catalog.") {
        session.Type("U");
        updated = true;
      } else if (session.Text(25, 16, 40) == "Done.  Add sub-directories in this path?") {
        session.Type("Y");
      } else {
        // A message (a read error, "Out of disk space.", ...): the reading of this source ends.
        if (failure.empty()) failure = (image ? "damaged image: " : "not readable: ") + MessageOf(session);
        session.Type("\x1b");
      }
    }
  } catch (const std::exception& e) {
    if (failure.empty()) failure = e.what();
  }
  if (outcome.status == DiskOutcome::Status::kFailed) outcome.reason = failure;
  return outcome;
}

}  // namespace ox5
