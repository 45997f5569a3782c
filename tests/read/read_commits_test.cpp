// The path read before the subdirectory question is kept in the journal on the device, and the
// catalog file is written once, when the read ends: after the walk, or right after the question
// when no walk follows. A program killed at the question or during the walk leaves the journal,
// which holds the catalog as of that commit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "catalog/catalog_check.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

long FileLines(const CatalogBytes& catalog) {
  const std::string tree = RenderTree(catalog);
  long count = 0;
  for (std::size_t at = tree.find("FILE \""); at != std::string::npos; at = tree.find("FILE \"", at + 1)) ++count;
  return count;
}

TEST(ReadCommits, ThePathReadWaitsInTheJournalUntilTheReadEnds) {
  const struct {
    const char* answer;
    long files;  // in the catalog file at the drive question
  } answers[] = {{"Y", 2}, {"n", 1}, {"\x1b", 1}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.answer);
    ReadSession rs;
    std::ofstream(rs.HostDir('A') / "A.TXT") << "a";
    fs::create_directory(rs.HostDir('A') / "SUB");
    std::ofstream(rs.HostDir('A') / "SUB" / "B.TXT") << "b";
    rs.ToMainMenu();
    const std::string empty = FileText(rs.CatalogFile());
    const fs::path journal = rs.HostDir('C') / "OX5-FILE.DTJ";
    Dos dos(rs.drives());

    rs->Type("1A:\\\rNEW\rN");
    ASSERT_EQ(rs->Text(25, 16, 40), "Done.  Add sub-directories in this path?") << rs->Screen();
    EXPECT_EQ(FileText(rs.CatalogFile()), empty) << "the catalog file waits for the end of the read";
    ASSERT_TRUE(fs::exists(journal));
    const CatalogBytes committed = ReadCommittedCatalog(dos, "C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
    EXPECT_EQ(committed.journal_frames, 1);
    EXPECT_EQ(FileLines(committed), 1) << "the journal holds the root's file";
    EXPECT_TRUE(CheckCatalog(committed).empty());

    rs->Type(a.answer);
    ASSERT_EQ(rs->Text(12, 8, 17), "Enter drive:\\path") << rs->Screen();
    EXPECT_FALSE(fs::exists(journal)) << "the read ends with a save";
    const CatalogBytes files = ReadCatalogFiles(dos, "C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
    EXPECT_EQ(FileLines(files), a.files);
    EXPECT_TRUE(CheckCatalog(files).empty());
  }
}

}  // namespace
}  // namespace ox5
