#pragma once
// A headless OX5-READ for screen tests, on drives mapped to fresh temporary folders.
//
//   ReadSession rs;                       // C: is a temporary folder, the options file is there
//   WriteFile(rs.HostDir('A') / "A.TXT");  // prepare drives before the program starts
//   rs.ToMainMenu();                       // configuration screen confirmed, catalog created
//   rs->Type("5");
//   EXPECT_EQ(rs->Text(12, 30, 19), "No DISKs in catalog");
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/headless.h"

namespace ox5 {

struct ReadSessionSetup {
  std::string drives = "AC";    // each letter mapped to its own temporary folder; C: current
  bool options_file = true;     // write the default OX5-PGM.DTA on C: (else the program asks)
  bool catalog = true;          // create an empty catalog OX5-FILE on C:
  std::string program_dir = {}; // where sibling programs are looked for ("" : none)
};

class ReadSession {
 public:
  explicit ReadSession(ReadSessionSetup setup = {});
  ~ReadSession();  // ends the program (the catalog is closed), removes the folders
  ReadSession(const ReadSession&) = delete;
  ReadSession& operator=(const ReadSession&) = delete;

  HeadlessSession& session() { return *session_; }
  HeadlessSession* operator->() { return session_.get(); }

  // The host folder of a mapped drive letter.
  std::filesystem::path HostDir(char drive) const;

  // Runs the program to its first key wait: the configuration screen, or the options drive
  // question when there is no options file.
  void Start();
  // Start, then answer the configuration screen so that the main menu shows: "Y" at
  // "All the above correct?" (with no catalog, "Y" to both create questions first).
  void ToMainMenu();

  // The catalog as tests read it back ("C:OX5-FILE.DTA" on the host).
  std::filesystem::path CatalogFile() const;

 private:
  ReadSessionSetup setup_;
  std::filesystem::path root_;
  std::unique_ptr<HeadlessSession> session_;
};

// Makes a fresh, empty temporary folder (removed by the caller).
std::filesystem::path MakeTempFolder(std::string_view prefix);

}  // namespace ox5
