// OX5-COPY from a catalog left half saved with its journal beside it: the copy is that of the
// catalog as of its last commit, byte for byte, and the source's files stay as they were.
#include <gtest/gtest.h>

#include <string>

#include "catalog/options.h"
#include "copy/copy_program.h"
#include "platform/pc/headless.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/left_journal.h"

namespace ox5 {
namespace {

// Copies C:source to C:target with the default width and every disk.
void Copy(const DriveMap& drives, std::string_view source, std::string_view target) {
  HeadlessSession s(drives, [](Pc& pc) { return CopyProgram(pc).Run(); });
  s.RunToInput();
  s.Type(std::string(source) + "\r");
  s.Type(std::string(target) + "\r");
  s.Type("\r");
  s.Type("\x1b");  // the grid: every disk
  ASSERT_EQ(s.Text(25, 29, 27), "Press any key to continue: ") << s.Screen();
  s.Type("x");
  ASSERT_TRUE(s.finished()) << s.Screen();
}

TEST(CopyLeftJournal, TheSourceIsCopiedAsOfItsLastCommit) {
  CatalogBuilder builder;
  builder.Describe(0, "Header", "SRC.DTA catalog header record.");
  const int root = builder.AddPath(builder.AddDisk("WORK"), "", 0);
  const int report = builder.AddFile(root, "REPORT", "DOC", 1234);
  const int sheet = builder.AddFile(root, "SHEET", "WKS", 99);
  const LeftJournal left = MakeLeftJournal(builder, report, sheet);

  FixtureTree tree;
  WriteCatalogFiles(tree.Path("SRC"), left.left);
  WriteCatalogFiles(tree.Path("WANT"), left.committed);
  const DriveMap drives = tree.Drives();
  Dos dos(drives);
  Options defaults;
  SaveOptions(dos, defaults);
  Copy(drives, "SRC", "NEW");
  Copy(drives, "WANT", "NEWWANT");

  const CatalogBytes copy = ReadCatalogFiles(dos, "C:NEW.DTA", "C:NEW.DT2");
  const CatalogBytes want = ReadCatalogFiles(dos, "C:NEWWANT.DTA", "C:NEWWANT.DT2");
  EXPECT_EQ(Violations(copy), "");
  EXPECT_NE(RenderTree(copy).find("FILE \"ADDED.TXT\" size 4321"), std::string::npos) << RenderTree(copy);
  EXPECT_EQ(copy.dta, want.dta);
  EXPECT_EQ(copy.dt2, want.dt2);
  const CatalogBytes source = ReadCatalogFiles(dos, "C:SRC.DTA", "C:SRC.DT2");
  EXPECT_EQ(source.dta, left.left.dta);
  EXPECT_EQ(source.dt2, left.left.dt2);
  EXPECT_EQ(source.journal, left.left.journal);
}

}  // namespace
}  // namespace ox5
