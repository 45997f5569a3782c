/*
 * Runs the read program without a real screen on drive folders of a temporary tree. The
 * constructor lays out the drives, the options file and an empty catalog before it makes the
 * session. AddDisk collects entries in catalog_ and writes them out to C:, and Start, ToMainMenu
 * or StartFunction then bring the session to a point where it waits for keys. ReadWholeDisk is
 * separate and answers the questions of one disk read by what stands on the screen.
 */
#include "tests/support/read_session.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "catalog/catalog_store.h"
#include "catalog/options.h"
#include "kit/error_trap.h"
#include "kit/screen.h"
#include "read/read_program.h"
#include "tests/support/catalog_files.h"

namespace ox5 {

ReadSession::ReadSession(ReadSessionSetup setup) : setup_(std::move(setup)) {
  DriveMap& drives = drives_;
  for (char letter : setup_.drives) {
    // A folder given for A: is mapped as it is; other letters get a folder of their own in the
    // tree, named by the letter. HostDir follows the same rule.
    if (letter == 'A' && !setup_.folder_a.empty()) {
      drives.Map(letter, setup_.folder_a.string());
      continue;
    }
    const auto dir = tree_.root() / std::string(1, letter);
    std::filesystem::create_directory(dir);
    drives.Map(letter, dir.string());
  }
  // front() needs at least one letter in setup_.drives.
  drives.current_drive = DriveNumber(setup_.drives.find('C') != std::string::npos ? 'C' : setup_.drives.front());
  {
    // The block ends this Dos before the session starts on the same drives.
    Dos dos(drives);
    if (setup_.options_file) {
      Options defaults;
      SaveOptions(dos, defaults);
    }
    if (setup_.catalog) CreateCatalogFile(dos, "C:OX5-FILE.DTA");
  }
  session_ = std::make_unique<HeadlessSession>(
      drives, [](Pc& pc) { return ReadProgram(pc).Run(); }, setup_.program_dir);
}

// The program ends before its folders go: the session is declared after the tree.
ReadSession::~ReadSession() = default;

std::filesystem::path ReadSession::HostDir(char drive) const {
  if (drive == 'A' && !setup_.folder_a.empty()) return setup_.folder_a;
  return tree_.root() / std::string(1, drive);
}

namespace {
// "*NAME" -> "NAME", and whether it asked for a description.
bool Described(std::string_view& name) {
  if (name.empty() || name[0] != '*') return false;
  name.remove_prefix(1);
  return true;
}
}  // namespace

int ReadSession::AddDisk(std::string_view name, const std::vector<TestPath>& paths) {
  // Adds one disk, path or file by its name, described when the name asks for it.
  auto add = [this](std::string_view entry_name, const std::function<int(std::string_view)>& entry) {
    // This comes first because it strips the star from entry_name, which must not get into the
    // catalog.
    const bool described = Described(entry_name);
    const int index = entry(entry_name);
    if (described) catalog_.Describe(index, "TEST", "described by the test");
    return index;
  };
  const int disk = add(name, [this](std::string_view n) { return catalog_.AddDisk(n, 5, 1000); });
  for (const TestPath& test_path : paths) {
    // An empty name is the disk's root and gets level 0, whatever level the test gave.
    const int path = add(
        test_path.name, [&](std::string_view n) { return catalog_.AddPath(disk, n, n.empty() ? 0 : test_path.level); });
    for (std::string_view file : test_path.files) {
      add(file, [&](std::string_view n) {
        // The name is split at its first dot: PACMAN.COM gives PACMAN and COM. Without a dot, npos
        // as the length takes the whole name and the extension is empty.
        const std::size_t dot = n.find('.');
        return catalog_.AddFile(path, n.substr(0, dot),
                                dot == std::string_view::npos ? std::string_view() : n.substr(dot + 1), 100, 0, 0);
      });
    }
  }
  // The files are written from all of catalog_, so disks of earlier calls stay in them.
  WriteCatalogFiles(HostDir('C') / "OX5-FILE", catalog_.Bytes());
  return disk;
}

std::filesystem::path ReadSession::CatalogFile() const { return HostDir('C') / "OX5-FILE.DTA"; }

void ReadSession::Start() { session_->RunToInput(); }

void ReadSession::Restart() {
  // Ends the old session first; the assignment alone would build the new one while the old still
  // existed.
  session_.reset();
  session_ = std::make_unique<HeadlessSession>(
      drives_, [](Pc& pc) { return ReadProgram(pc).Run(); }, setup_.program_dir);
  ToMainMenu();
}

void ReadSession::StartFunction(std::function<void(ReadContext&)> function) {
  // The lambda gets its own copy of this handle, so it can report the end without reaching into
  // the ReadSession.
  auto done = function_done_;
  session_ = std::make_unique<HeadlessSession>(
      drives_,
      [function = std::move(function), done](Pc& pc) {
        ReadContext ctx(pc);
        ctx.options = LoadOptions(pc.dos, [] { return std::string("X"); });
        const std::string drive = ctx.data_drive();
        CatalogStore& store = ctx.store;
        store.SetFileNames(drive + ctx.options[opt::kCatalogName] + ".DTA",
                           drive + ctx.options[opt::kCatalogName] + ".DT2");
        store.OpenCatalog();
        try {
          // A return to the menu counts as a normal end, so the flag is set after it as well;
          // another exception leaves it unset.
          function(ctx);
        } catch (const ReturnToMenu&) {
        }
        *done = true;
        // Waiting for a key keeps the final screen up for the test to look at. The catalog is
        // closed only after that key.
        pc.ReadKey();
        store.CloseCatalog();
        return 0;
      },
      setup_.program_dir);
  session_->RunToInput();
}

void ReadSession::ToMainMenu() {
  Start();
  // The keys depend on the setup, because the questions about options and a new catalog come up
  // only when the constructor did not make those files.
  if (!setup_.options_file) session_->Type("X");
  if (!setup_.catalog) {
    // Up to "Is this a new catalog?", "Y", confirm "Y", then "All the above correct?".
    session_->Extended(key::kUp);
    session_->Type("YY");
  }
  session_->Type("Y");
  if (session_->Text(19, 22, 30) != "Press #, first letter or Fkey.") {
    // ADD_FAILURE marks the test as failed but lets it run on.
    ADD_FAILURE() << "the main menu did not show:\n" << session_->Screen();
  }
}

// Starts at the drive prompt and ends when that prompt shows again. Each round recognises one
// question by its text at a fixed place on the screen and types the answer. The result is true
// when the disk was already in the catalog and was updated.
bool ReadWholeDisk(HeadlessSession& s, const std::string& drive, const std::string& name) {
  s.Type(drive + "\r");
  // With no name given, the name question is answered with Enter from the start. Otherwise the
  // name is typed once and later questions keep it with Enter.
  bool named = name.empty();
  bool updated = false;
  // The limit turns a question that keeps coming back into an error instead of an endless loop.
  for (int answers = 0; answers < 1000; ++answers) {
    if (s.Text(12, 8, 17) == "Enter drive:\\path") return updated;
    if (s.Text(25, 17, 45).find("to quit asking.") != std::string::npos) {
      s.Type("Q");
    } else if (s.Text(25, 11, 40).find("to use same disk name") != std::string::npos) {
      s.Type(named ? "\r" : name + "\r");
      named = true;
    } else if (s.Text(25, 18, 44) == "Do you want to change the disk label (y/N)? ") {
      s.Type("N");
    } else if (s.Text(24, 20, 41) == "That disk name is already in the catalog.") {
      s.Type("U");
      updated = true;
    } else if (s.Text(25, 16, 40) == "Done.  Add sub-directories in this path?") {
      s.Type("Y");
    } else {
      throw std::runtime_error("unexpected screen while reading a disk:\n" + s.Screen());
    }
  }
  throw std::runtime_error("the read of the disk did not end:\n" + s.Screen());
}

}  // namespace ox5
