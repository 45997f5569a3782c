/*
 * Sets up temporary folders as DOS drives, puts the options and the catalog there, and runs the
 * program on them headless. The files must be in place before Restart, which runs the program up
 * to its first wait for input. Ending the session stops the program first and then checks the
 * catalog it left.
 */
#include "tests/support/cat_session.h"

#include <gtest/gtest.h>

#include <fstream>

#include "cat/cat_program.h"
#include "tests/support/catalog_files.h"

namespace ox5 {

void WriteCatalog(const std::filesystem::path& dir, const std::string& name, const CatalogBytes& bytes) {
  WriteCatalogFiles(dir / name, bytes);
}

CatSession::CatSession(const std::optional<CatalogBuilder>& catalog, CatSessionSetup setup) {
  for (char letter : setup.drives) {
    const auto dir = tree_.root() / std::string(1, letter);
    std::filesystem::create_directory(dir);
    drives_.Map(letter, dir.string());
  }
  drives_.current_drive = DriveNumber(setup.drives.find('C') != std::string::npos ? 'C' : setup.drives.front());
  if (setup.options_file) {
    Dos dos(drives_);
    SaveOptions(dos, setup.options);
  }
  // A catalog needs C among the setup's drives, since only mapped letters get a folder.
  if (catalog) WriteCatalog(HostDir('C'), "OX5-FILE", catalog->Bytes());
  program_dir_ = setup.program_dir;
  expect_clean_ = setup.expect_clean;
  Restart();
}

void CatSession::Restart() {
  // The old program must be gone before the new one is made; assigning alone would build the
  // second while the first still held the drives.
  session_.reset();
  session_ = std::make_unique<HeadlessSession>(
      drives_, [](Pc& pc) { return CatProgram(pc).Run(); }, program_dir_);
  session_->RunToInput();
}

CatSession::~CatSession() {
  session_.reset();  // the program ends before its folders go with the tree
  // A test that leaves no catalog on C: has nothing to check.
  if (expect_clean_ && std::filesystem::exists(HostDir('C') / "OX5-FILE.DTA")) {
    const std::string violations = Violations();
    if (!violations.empty()) ADD_FAILURE() << "the catalog is not clean:\n" << violations;
  }
}

CatalogBytes CatSession::Catalog(const std::string& name) const {
  Dos dos(drives_);
  return ReadCatalogFiles(dos, "C:" + name + ".DTA", "C:" + name + ".DT2");
}

std::string CatSession::Violations(const std::string& name) const { return ox5::Violations(Catalog(name)); }

}  // namespace ox5
