#pragma once
// A headless OX5-SORT for screen tests: drives A:, C: and W: on temporary folders, the
// options file and a catalog OX5-FILE built with CatalogBuilder on C:.
//
//   CatalogBuilder c;  ...
//   SortSession s(c, {{opt::kFieldsToPrint, "15"}});
//   s.Answer({"1", "\r", "\r", "\r", "\r"});  // one field's keys at a time
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalog/catalog_check.h"
#include "catalog/options.h"
#include "platform/pc/headless.h"
#include "sort/sort_program.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {

class SortSession {
 public:
  using OptionLines = std::vector<std::pair<int, std::string>>;

  // More drives (a disk image as a drive letter) mapped before the program starts.
  using DriveSetup = std::function<void(FixtureTree&, DriveMap&)>;

  explicit SortSession(const CatalogBuilder& catalog, const OptionLines& options = {}, std::string printer = {},
                       const DriveSetup& more_drives = {}) {
    drives_ = tree_.Drives({{'A', "a"}, {'C', "c"}, {'W', "w"}});
    drives_.printer = std::move(printer);
    if (more_drives) more_drives(tree_, drives_);
    Dos dos(drives_);
    Options o;
    for (const auto& [line, value] : options) o[line] = value;
    SaveOptions(dos, o);
    const CatalogBytes bytes = catalog.Bytes();
    WriteCatalogFiles(tree_.Path("c/OX5-FILE"), bytes);
    session_ = std::make_unique<HeadlessSession>(drives_, [](Pc& pc) { return SortProgram(pc).Run(); });
    session_->RunToInput();
  }

  HeadlessSession* operator->() { return session_.get(); }
  HeadlessSession& session() { return *session_; }
  FixtureTree& tree() { return tree_; }

  // Each text is typed into its own field: the sort's line editor drops a key typed ahead of
  // a field.
  void Answer(std::initializer_list<std::string_view> fields) {
    for (std::string_view keys : fields) session_->Type(keys);
  }

  // From the main menu through the range prompts and the catalog questions to the end of
  // the sort (the press-a-key prompt before the output menu).
  void SortBy(char choice, std::string_view start = "", std::string_view end = "") {
    Answer({std::string(1, choice), std::string(start) + "\r", std::string(end) + "\r", "\r", "\r"});
  }

  // From the end of the sort: the report into W:OUT.TXT, group mode g, settings accepted.
  std::string ReportToFile(char group) {
    Answer({"\r", "3", std::string(1, group), "W", "OUT.TXT\r", "\r"});
    return tree_.Read("w/OUT.TXT");
  }

  // Ends the program as a termination signal would; the folders stay.
  void End() { session_.reset(); }

  CatalogBytes Catalog() {
    Dos dos(drives_);
    return ReadCatalogFiles(dos, "C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
  }

  // The files of a folder ("w"), by host name.
  std::vector<std::string> FilesIn(std::string_view folder) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(tree_.Path(folder))) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }

 private:
  FixtureTree tree_;
  DriveMap drives_;
  std::unique_ptr<HeadlessSession> session_;
};

}  // namespace ox5
