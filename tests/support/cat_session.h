#pragma once
// A headless OX5-CAT for screen tests: drives mapped to fresh temporary folders, the default
// options file and a catalog built by the test on C:.
//
//   CatalogBuilder b;
//   const int disk = b.AddDisk("WORK");
//   ...
//   CatSession cs(b);        // writes C:OX5-FILE.DTA (and .DT2) and starts the program
//   cs->Type("30\r");        // the description length
//   EXPECT_EQ(cs->Text(14, 1, 4), "WORK");
//   EXPECT_TRUE(cs.Clean());
#include <filesystem>
#include <optional>
#include <string>

#include "catalog/catalog_check.h"
#include "catalog/options.h"
#include "platform/pc/headless.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {

struct CatSessionSetup {
  std::string drives = "AC";  // each letter mapped to its own temporary folder; C: current
  bool options_file = true;   // write OX5-PGM.DTA on C: (from options)
  Options options{};
  std::string program_dir = {};  // where sibling programs are looked for
  // The catalog is checked when the session ends: a test of a damaged catalog says false.
  bool expect_clean = true;
};

class CatSession {
 public:
  // Writes the catalog (when given) as C:OX5-FILE.DTA/.DT2 and runs the program to its first
  // key wait.
  explicit CatSession(const std::optional<CatalogBuilder>& catalog, CatSessionSetup setup = {});
  ~CatSession();  // ends the program; the catalog must then be clean (see expect_clean)
  CatSession(const CatSession&) = delete;
  CatSession& operator=(const CatSession&) = delete;

  HeadlessSession& session() { return *session_; }
  HeadlessSession* operator->() { return session_.get(); }
  std::filesystem::path HostDir(char drive) const { return tree_.root() / std::string(1, drive); }

  // Ends the program as a termination signal would; the folders stay until the session goes.
  void End() { session_.reset(); }
  // Ends the program (when it runs) and starts it again on the same drives.
  void Restart();

  // The catalog pair C:name as it is on disk now, and what the checker finds wrong with it
  // (as text, empty when clean).
  CatalogBytes Catalog(const std::string& name = "OX5-FILE") const;
  std::string Violations(const std::string& name = "OX5-FILE") const;

 private:
  FixtureTree tree_;  // a folder for each drive letter
  DriveMap drives_;
  std::string program_dir_;
  bool expect_clean_ = true;
  std::unique_ptr<HeadlessSession> session_;
};

// Writes a catalog pair as host files dir/name.DTA and dir/name.DT2 (when it has one).
void WriteCatalog(const std::filesystem::path& dir, const std::string& name, const CatalogBytes& bytes);

}  // namespace ox5
