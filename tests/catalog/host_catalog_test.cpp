#include "catalog/host_catalog.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

// A tool named "café.dta" finds the files beside it in any case, letters beyond ASCII compared
// in the code page's upper case whatever the user's locale.
TEST(HostCatalog, FilesBesideAreFoundInTheCodePagesUpperCase) {
  struct Case {
    const char* catalog;
    const char* beside;
    bool found;
  } cases[] = {
      {"disks.dta", "DISKS.DT2", true},
      {"caf\xC3\xA9.dta", "CAF\xC3\x89.DT2", true},  // é and É
      {"\xC3\xA0.dta", "\xC3\x80.DT2", false},       // à has no capital in the code page
      {"caf\xE9.dta", "CAF\xC9.DT2", false},         // no UTF-8: the bytes stay as they are
  };
  for (const Case& c : cases) {
    FixtureTree tree;
    std::ofstream(tree.Path(c.catalog)) << "";
    std::ofstream(tree.Path(c.beside)) << "";
    const auto found = FileBeside(tree.Path(c.catalog), ".DT2");
    EXPECT_EQ(found ? found->filename().string() : "", c.found ? c.beside : "") << c.beside;
  }
}

}  // namespace
}  // namespace ox5
