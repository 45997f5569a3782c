#pragma once
// A headless OX5-SORT with two catalogs to compare: OX5-FILE and SECOND on C:, drive D: the
// same folder as C: (one catalog reached by two names), A: and the work drive W: of their own.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/catalog_check.h"
#include "catalog/options.h"
#include "platform/pc/headless.h"
#include "sort/sort_program.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {

class CompareSession {
 public:
  CompareSession(const CatalogBuilder& first, const CatalogBuilder& second) {
    drives_ = tree_.Drives({{'A', "a"}, {'C', "c"}, {'D', "c"}, {'W', "w"}});
    Dos dos(drives_);
    Options options;
    SaveOptions(dos, options);
    Put("c/OX5-FILE", first.Bytes());
    Put("c/SECOND", second.Bytes());
    session_ = std::make_unique<HeadlessSession>(drives_, [](Pc& pc) { return SortProgram(pc).Run(); });
    session_->RunToInput();
  }

  HeadlessSession* operator->() { return session_.get(); }
  FixtureTree& tree() { return tree_; }

  // Each text is typed into its own field.
  void Answer(std::initializer_list<std::string_view> fields) {
    for (std::string_view keys : fields) session_->Type(keys);
  }

  // From the main menu to the output menu: both names, the copy answer and the work drive.
  void ChooseCatalogs(std::string_view copy) { Answer({"7", "OX5-FILE\r", "SECOND\r", copy, "W"}); }

  // The bytes of catalog "OX5-FILE" or "SECOND" on C: as the next open leaves them.
  CatalogBytes Catalog(std::string_view name) {
    Dos dos(drives_);
    const std::string base = "C:" + std::string(name);
    return ReadCatalogFiles(dos, base + ".DTA", base + ".DT2");
  }

  void Put(std::string_view base, const CatalogBytes& bytes) { WriteCatalogFiles(tree_.Path(base), bytes); }

 private:
  FixtureTree tree_;
  DriveMap drives_;
  std::unique_ptr<HeadlessSession> session_;
};

}  // namespace ox5
