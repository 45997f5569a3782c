// Renaming (Alt-N) and removing (Alt-K) entries leave no host name behind that belonged to
// the entry before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalog/catalog_store.h"
#include "tests/cat/cat_fixture.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;
constexpr std::uint8_t kAltN = 49, kAltK = 37;

std::string EntryIndexes(const LongNames& names) {
  std::string out;
  for (const auto& [index, entry] : names) out += std::to_string(index) + " ";
  return out;
}

TEST(LongNamesCat, RenameAndKillLeaveNoStaleName) {
  Fixture f;
  CatSession cs(f.builder);
  LongNames names;
  names.Set(f.report, {kind::kFile, "REPORT  DOC", f.work_root, "Quarterly report.doc"});
  names.Set(f.sheet, {kind::kFile, "SHEET   WKS", f.work_root, "sheet.wks"});
  names.Set(f.games, {kind::kPath, "GAMES       ", f.work, "Games"});
  names.Set(f.pacman, {kind::kFile, "PACMAN  COM", f.games, "Pac Man.com"});
  std::ofstream(cs.HostDir('C') / "OX5-FILE.DTL") << FormatLongNames(names);
  cs.Restart();  // the catalog opened with its long names
  auto& s = cs.session();
  Dos dos(s.pc().dos.drives());  // the program's drives, for reading the files back

  Forward(s, 2);  // REPORT.DOC
  s.Extended(kAltK);
  s.Type("n");
  EXPECT_TEXT(s, 14, 1, "SHEET   .WKS");
  // The deletion is saved: the file beside the catalog no longer names it.
  EXPECT_EQ(EntryIndexes(LoadLongNames(dos, "C:OX5-FILE.DTA")),
            std::to_string(f.sheet) + " " + std::to_string(f.games) + " " + std::to_string(f.pacman) + " ");

  fs::create_directories(cs.HostDir('A') / "GAMES");
  std::ofstream(cs.HostDir('A') / "GAMES" / "PACMAN.COM") << "pac";
  Forward(s, 3);  // PACMAN.COM
  s.Extended(kAltN);
  s.Type("PAC.EXE\ra");
  EXPECT_TEXT(s, 14, 1, "PAC     .EXE");
  cs.End();

  EXPECT_EQ(EntryIndexes(LoadLongNames(dos, "C:OX5-FILE.DTA")),
            std::to_string(f.sheet) + " " + std::to_string(f.games) + " ");
  CatalogStore store(dos);
  store.SetFileNames("C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
  store.OpenCatalog();
  EXPECT_EQ(store.LongNameOf(f.pacman), std::nullopt);
  EXPECT_EQ(store.LongNameOf(f.report), std::nullopt);
  ASSERT_TRUE(store.LongNameOf(f.sheet).has_value());
  EXPECT_EQ(*store.LongNameOf(f.sheet), "sheet.wks");
  ASSERT_TRUE(store.LongNameOf(f.games).has_value());
  EXPECT_EQ(*store.LongNameOf(f.games), "Games");
}

}  // namespace
}  // namespace ox5
