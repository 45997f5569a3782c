#pragma once
// A headless OX5-READ for screen tests, on drives mapped to fresh temporary folders.
//
//   ReadSession rs;                       // C: is a temporary folder, the options file is there
//   WriteFile(rs.HostDir('A') / "A.TXT");  // prepare drives before the program starts
//   rs.ToMainMenu();                       // configuration screen confirmed, catalog created
//   rs->Type("5");
//   EXPECT_EQ(rs->Text(12, 30, 19), "No DISKs in catalog");
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/headless.h"
#include "read/context.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {

// One path of a disk added by ReadSession::AddDisk, in the chain's pre-order.
// A name beginning with "*" (disk, path or file) gets a description record; the "*" is not
// part of the name.
struct TestPath {
  std::string name;  // "" (or "*") for the root
  int level = 0;
  std::vector<std::string> files;  // "NAME.EXT"
};

struct ReadSessionSetup {
  std::string drives = "AC";            // each letter mapped to its own temporary folder; C: current
  bool options_file = true;             // write the default OX5-PGM.DTA on C: (else the program asks)
  bool catalog = true;                  // create an empty catalog OX5-FILE on C:
  std::string program_dir = {};         // where sibling programs are looked for ("" : none)
  std::filesystem::path folder_a = {};  // a folder of the caller's as drive A: ("" : a fresh one)
};

class ReadSession {
 public:
  explicit ReadSession(ReadSessionSetup setup = {});
  ~ReadSession();  // ends the program (the catalog is closed), removes the folders
  ReadSession(const ReadSession&) = delete;
  ReadSession& operator=(const ReadSession&) = delete;

  HeadlessSession& session() { return *session_; }
  HeadlessSession* operator->() { return session_.get(); }

  // The host folder of a mapped drive letter (folder_a for A: when given).
  std::filesystem::path HostDir(char drive) const;

  // Runs the program to its first key wait: the configuration screen, or the options drive
  // question when there is no options file.
  void Start();
  // Runs one menu function alone on the catalog OX5-FILE of C: (no configuration screen, no
  // menu), in place of the program. When the function returns (or throws ReturnToMenu) the
  // session waits for one more key, so the screen it left can be read; that key closes the
  // catalog and ends the session.
  void StartFunction(std::function<void(ReadContext&)> function);
  // Whether the function of StartFunction has returned or left for the menu.
  bool function_done() const { return *function_done_; }

  // Start, then answer the configuration screen so that the main menu shows: "Y" at
  // "All the above correct?" (with no catalog, "Y" to both create questions first).
  void ToMainMenu();

  // Ends the program (when it runs) and starts it again on the same drives, to the main menu.
  void Restart();

  // Adds a disk with its paths and files (100 bytes each, no date, no attributes) to the
  // catalog the session builds with CatalogBuilder, after the disks added before, and writes
  // that catalog as OX5-FILE on C: (before Start); returns the disk's record index.
  int AddDisk(std::string_view name, const std::vector<TestPath>& paths);

  // Ends the program as a termination signal would (a pending key read throws Terminated);
  // the folders stay until the ReadSession goes.
  void End() { session_.reset(); }

  // The drive map of the session (for reading its files back with a Dos of the test's own).
  const DriveMap& drives() const { return drives_; }

  // The catalog as tests read it back ("C:OX5-FILE.DTA" on the host).
  std::filesystem::path CatalogFile() const;

 private:
  ReadSessionSetup setup_;
  FixtureTree tree_;  // a folder for each drive letter
  DriveMap drives_;
  CatalogBuilder catalog_;  // the disks of AddDisk
  std::unique_ptr<HeadlessSession> session_;
  std::shared_ptr<bool> function_done_ = std::make_shared<bool>(false);
};

// The answers of a user reading a whole disk, from OX5-READ's drive question: `drive` typed,
// the disk named `name` (Enter keeps the name shown when it is empty), the label left as it
// is, a disk of that name already in the catalog updated, the pause switched off and every
// subdirectory read, until the drive question shows again. Returns whether the read was an
// update; a screen that none of these answers fits throws std::runtime_error with the screen.
bool ReadWholeDisk(HeadlessSession& s, const std::string& drive = "A:\\", const std::string& name = "");

}  // namespace ox5
