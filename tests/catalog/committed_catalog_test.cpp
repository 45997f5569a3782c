// Readers that do not change a catalog take it as of its last commit: a journal left beside
// the pair, after a save that was cut off, is applied in memory and nothing is written.
#include <gtest/gtest.h>

#include "catalog/catalog_view.h"
#include "catalog/host_catalog.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/left_journal.h"

namespace ox5 {
namespace {

struct HalfSaved {
  CatalogBuilder builder;
  int described = 0, last = 0, root = 0;
  LeftJournal journal;
  FixtureTree tree;
  HalfSaved() {
    builder.Describe(0, "Header", "CAT.DTA catalog header record.");
    const int disk = builder.AddDisk("WORK");
    root = builder.AddPath(disk, "", 0);
    described = builder.AddFile(root, "REPORT", "DOC", 1234);
    last = builder.AddFile(root, "SHEET", "WKS", 99);
    journal = MakeLeftJournal(builder, described, last);
    WriteCatalogFiles(tree.Path("CAT"), journal.left);
  }
};

TEST(CommittedCatalog, TheFixtureIsAHalfStateThatOnlyItsJournalMakesWhole) {
  HalfSaved h;
  CatalogBytes files = h.journal.left;
  files.journal.reset();
  EXPECT_FALSE(CheckCatalog(files).empty()) << "the .DTA names a description the .DT2 lacks";
  const CatalogBytes after = AfterJournal(h.journal.left);
  EXPECT_EQ(after.dta, h.journal.committed.dta);
  EXPECT_EQ(after.dt2, h.journal.committed.dt2);
}

// The DOS and host readers give the bytes of the last commit, say that a journal was applied,
// and leave every file as it was.
TEST(CommittedCatalog, TheDosAndHostReadersApplyTheJournalAndWriteNothing) {
  HalfSaved h;
  Dos dos(h.tree.Drives());
  std::string error;
  const std::optional<CatalogBytes> host = ReadHostCatalog(h.tree.Path("CAT.DTA"), error);
  ASSERT_TRUE(host) << error;
  for (const CatalogBytes& read : {ReadCommittedCatalog(dos, "C:CAT.DTA", "C:CAT.DT2"), *host}) {
    EXPECT_EQ(read.dta, h.journal.committed.dta);
    EXPECT_EQ(read.dt2, h.journal.committed.dt2);
    EXPECT_FALSE(read.journal);
    EXPECT_EQ(read.journal_frames, 1);
    EXPECT_EQ(Violations(read), "");
  }
  const CatalogBytes files = ReadCatalogFiles(dos, "C:CAT.DTA", "C:CAT.DT2");
  EXPECT_EQ(files.dta, h.journal.left.dta);
  EXPECT_EQ(files.dt2, h.journal.left.dt2);
  EXPECT_EQ(files.journal, h.journal.left.journal);

  // Without a journal nothing is applied and none is reported.
  std::filesystem::remove(h.tree.Path("CAT.DTJ"));
  EXPECT_FALSE(ReadCommittedCatalog(dos, "C:CAT.DTA", "C:CAT.DT2").journal_frames);
}

// The source of a copy and the sides of a comparison: the described file names a description
// that is there, and the added file is in its path's chain.
TEST(CommittedCatalog, AViewSeesTheLastCommit) {
  HalfSaved h;
  Dos dos(h.tree.Drives());
  CatalogView view;
  view.Open(dos, "C:CAT.DTA", "C:CAT.DT2");
  EXPECT_NO_THROW(view.CheckTree());
  const int ref = view.At(h.described).description_ref();
  ASSERT_EQ(ref, 2);
  EXPECT_EQ(view.ReadDescription(ref).category().substr(0, kLeftCategory.size()), kLeftCategory);
  EXPECT_EQ(view.Files(view.At(h.root)), (std::vector<int>{h.described, h.last, h.journal.added}));
  EXPECT_EQ(view.header().file_count(), 3);
  EXPECT_EQ(h.tree.Read("CAT.DTA"), std::string(h.journal.left.dta.begin(), h.journal.left.dta.end()));
  EXPECT_TRUE(h.tree.Exists("CAT.DTJ"));
}

// A .DTA longer than any catalog: a reader holds only the records a link can reach, or refuses it.
TEST(CommittedCatalog, AFileLongerThanAnyCatalogIsHeldOnlyAsFarAsALinkReaches) {
  HalfSaved h;
  std::filesystem::remove(h.tree.Path("CAT.DTJ"));
  std::filesystem::resize_file(h.tree.Path("CAT.DTA"), std::uint64_t{1} << 30);  // sparse
  Dos dos(h.tree.Drives());
  const CatalogBytes read = ReadCommittedCatalog(dos, "C:CAT.DTA", "C:CAT.DT2");
  EXPECT_EQ(read.dta.size(), kMaxCatalogBytes);
  EXPECT_EQ(read.dta_length, std::uint64_t{1} << 30);
  const std::vector<Violation> violations = CheckCatalog(read);
  ASSERT_FALSE(violations.empty());
  EXPECT_EQ(ViolationText(violations.front()),
            "record 0: file length 1073741824 is more than a catalog can hold (32767 records of 32 bytes); only "
            "those records were read");
  try {
    ReadCommittedCatalog(dos, "C:CAT.DTA", "C:CAT.DT2", LargeCatalogFile::kRefused);
    ADD_FAILURE() << "a file longer than any catalog was read";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), err::kCatalogDamaged);
  }
}

}  // namespace
}  // namespace ox5
