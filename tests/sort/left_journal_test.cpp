// OX5-SORT on a catalog left half saved with its journal beside it: a sorted report opens it
// for changes (the disk chain is put in name order) and so applies and saves the journal first,
// as every program that changes a catalog does; a comparison that copies nothing reads both
// catalogs as of their last commit in memory and leaves their files alone.
#include <gtest/gtest.h>

#include <string>

#include "tests/sort/compare_session.h"
#include "tests/sort/sort_session.h"
#include "tests/support/left_journal.h"

namespace ox5 {
namespace {

struct Left {
  CatalogBuilder builder;
  LeftJournal journal;
  Left() {
    builder.Describe(0, "Header", "");
    const int root = builder.AddPath(builder.AddDisk("WORK"), "", 0);
    const int report = builder.AddFile(root, "REPORT", "DOC", 1234);
    const int sheet = builder.AddFile(root, "SHEET", "WKS", 99);
    journal = MakeLeftJournal(builder, report, sheet);
  }
};

bool Holds(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

TEST(SortLeftJournal, ASortedReportListsTheLastCommitAndSavesIt) {
  Left left;
  SortSession s(left.builder, {{opt::kFieldsToPrint, "1234567"}});
  WriteCatalogFiles(s.tree().Path("c/OX5-FILE"), left.journal.left);  // before the catalog is opened
  s.SortBy('1');
  const std::string report = s.ReportToFile('1');
  EXPECT_TRUE(Holds(report, "ADDED   .TXT")) << report;
  EXPECT_TRUE(Holds(report, "described in the last commit")) << report;
  const CatalogBytes files = s.Catalog();
  EXPECT_FALSE(files.journal) << "the open saves the journal into the files";
  EXPECT_EQ(files.dta, left.journal.committed.dta);
  EXPECT_EQ(files.dt2, left.journal.committed.dt2);
}

TEST(SortLeftJournal, AComparisonReadsTheLastCommitAndWritesNothing) {
  Left left;
  CatalogBuilder second;
  second.AddFile(second.AddPath(second.AddDisk("OTHER"), "", 0), "SHEET", "WKS", 99);
  CompareSession s(left.builder, second);
  WriteCatalogFiles(s.tree().Path("c/OX5-FILE"), left.journal.left);
  s.ChooseCatalogs("N");
  s.Answer({"3", "W", "OUT.TXT\r", "\r"});
  const std::string report = s.tree().Read("w/OUT.TXT");
  EXPECT_TRUE(Holds(report, "ADDED   .TXT  WORK             4,321")) << report;
  const CatalogBytes files = s.Catalog("OX5-FILE");
  EXPECT_EQ(files.dta, left.journal.left.dta);
  EXPECT_EQ(files.dt2, left.journal.left.dt2);
  EXPECT_EQ(files.journal, left.journal.left.journal);
}

}  // namespace
}  // namespace ox5
