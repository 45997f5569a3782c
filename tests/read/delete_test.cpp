// Deleting a disk or path (main menu item 4).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_check.h"
#include "catalog/catalog_store.h"
#include "platform/codepage/dos_text.h"
#include "read/choosers.h"
#include "read/delete.h"
#include "read/menu_functions.h"
#include "tests/read/two_disks_fixture.h"
#include "tests/support/catalog_files.h"
#include "tests/support/read_session.h"

namespace ox5 {
namespace {

// What a test reads back from the catalog once the program has closed it.
struct CatalogContents {
  HeaderCounters counters;
  std::vector<std::string> disks;  // disk names, blanks trimmed, in chain order
  std::vector<std::string> paths;  // "DISK level NAME" in chain order, for every disk
  int free_list_length = 0;
  bool free_list_all_free = true;
  int desc_in_use = 0;
  int desc_free = 0;
};

CatalogContents ReadBack(ReadSession& rs) {
  Dos dos(rs.drives());
  CatalogStore store(dos, WriteMode::kWriteThrough);
  store.SetFileNames("C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
  store.OpenCatalog();
  CatalogContents view;
  view.counters = store.counters();
  store.ReadRecord(0);
  for (int disk = store.record().first_disk(); disk != 0;) {
    store.ReadRecord(disk);
    const std::string name = TrimRight(store.record().disk_name());
    view.disks.push_back(name);
    const int next_disk = store.record().next();
    for (int path = store.record().first_child(); path != 0;) {
      store.ReadRecord(path);
      view.paths.push_back(name + " " + std::to_string(store.record().level()) + " " +
                           TrimRight(store.record().dir_name()));
      path = store.record().next();
    }
    disk = next_disk;
  }
  for (int free = view.counters.free_head; free != 0 && view.free_list_length <= 1000;) {
    store.ReadRecord(free);
    view.free_list_all_free = view.free_list_all_free && store.record().kind() == kind::kFree;
    ++view.free_list_length;
    free = store.record().next();
  }
  if (std::filesystem::exists(rs.HostDir('C') / "OX5-FILE.DT2")) {
    store.OpenDescriptions();
    for (int n = 1; n <= store.counters().desc_record_count; ++n) {
      store.ReadDescription(n);
      if (store.description().kind() == kind::kDescription) ++view.desc_in_use;
      if (store.description().kind() == kind::kFree) ++view.desc_free;
    }
  }
  store.CloseCatalog();
  return view;
}

// The check of the catalog format finds nothing; every record is either in the tree or on
// the free list, and the counters say so.
void ExpectConsistent(ReadSession& rs, const CatalogContents& view) {
  ReadBackChecked(rs.drives());
  EXPECT_TRUE(view.free_list_all_free);
  EXPECT_EQ(view.free_list_length, view.counters.free_count);
  EXPECT_EQ(static_cast<int>(view.disks.size()), view.counters.disk_count);
  EXPECT_EQ(static_cast<int>(view.paths.size()), view.counters.path_count);
  EXPECT_EQ(view.counters.record_count, 1 + view.counters.disk_count + view.counters.path_count +
                                            view.counters.file_count + view.counters.free_count);
  EXPECT_EQ(std::filesystem::file_size(rs.CatalogFile()), static_cast<std::uintmax_t>(32 * view.counters.record_count));
}

TEST(DeleteDiskOrPath, AWholeDiskGoesWithItsPathsFilesAndFileDescriptions) {
  ReadSession rs;
  fixture::AddTwoDisks(rs);
  rs.StartFunction(DeleteDiskOrPath);
  EXPECT_EQ(rs->Text(12, 18, 34), "1  Delete entire DISK from catalog");
  EXPECT_EQ(rs->Text(13, 18, 38), "2  Delete a sub-directory from catalog");
  EXPECT_EQ(rs->Text(14, 18, 9), "   Select");
  rs->Type("1\r");
  EXPECT_EQ(rs->Text(12, 12, 57), "Delete files in the catalog with disk name of GAMES      ");
  rs->Type("X");  // anything but Y or N asks again
  EXPECT_EQ(rs->Text(13, 32, 15), "Verify - (Y/N) ");
  EXPECT_FALSE(rs.function_done());
  rs->Type("Y");
  ASSERT_TRUE(rs.function_done());
  // 9 files, 6 paths, the disk record.
  EXPECT_EQ(rs->Text(14, 36, 24), "Deleting.........++++++/");
  rs->Type("\r");

  const CatalogContents view = ReadBack(rs);
  ExpectConsistent(rs, view);
  EXPECT_EQ(view.disks, std::vector<std::string>{"WORK"});
  EXPECT_EQ(view.paths, std::vector<std::string>{"WORK 0 "});
  EXPECT_EQ(view.counters.file_count, 1);
  EXPECT_EQ(view.counters.free_count, 16);
  // The three file descriptions are freed; those of the disk, the root and SAVE stay.
  EXPECT_EQ(view.desc_free, 3);
  EXPECT_EQ(view.desc_in_use, 3);
  EXPECT_EQ(view.counters.desc_free_count, 3);
}

TEST(DeleteDiskOrPath, PathsGoWithTheirSubtreeOnly) {
  struct Case {
    std::string typed;
    std::string progress;  // after "Deleting "
    std::vector<std::string> paths_left;
    std::vector<std::string> disks_left;
  } cases[] = {
      {"\\GAMES", "...++", {"GAMES 0 ", "GAMES 1 UTIL", "GAMES 2 SAVE", "GAMES 1 DOCS", "WORK 0 "}, {"GAMES", "WORK"}},
      {"\\UTIL\\SAVE",
       "..+",
       {"GAMES 0 ", "GAMES 1 GAMES", "GAMES 2 SAVE", "GAMES 1 UTIL", "GAMES 1 DOCS", "WORK 0 "},
       {"GAMES", "WORK"}},
      // The last path of the chain: the deletion stops at the end of the chain.
      {"\\DOCS",
       ".+",
       {"GAMES 0 ", "GAMES 1 GAMES", "GAMES 2 SAVE", "GAMES 1 UTIL", "GAMES 2 SAVE", "WORK 0 "},
       {"GAMES", "WORK"}},
      // The root: every path of the disk, and then the disk record.
      {"", ".........++++++/", {"WORK 0 "}, {"WORK"}},
  };
  for (const Case& c : cases) {
    ReadSession rs;
    fixture::AddTwoDisks(rs);
    rs.StartFunction(DeleteDiskOrPath);
    rs->Type("2\r");  // GAMES
    rs->Keys(c.typed);
    rs->Type("\r");
    EXPECT_EQ(rs->Text(13, 12, 58),
              "                and in the subdirectory named " +
                  PadRight(c.typed.substr(c.typed.rfind('\\') == std::string::npos ? 0 : c.typed.rfind('\\') + 1), 12))
        << c.typed;
    rs->Type("Y");
    ASSERT_TRUE(rs.function_done()) << c.typed;
    EXPECT_EQ(rs->Text(15, 20, 9 + static_cast<int>(c.progress.size())), "Deleting " + c.progress) << c.typed;
    rs->Type("\r");
    const CatalogContents view = ReadBack(rs);
    ExpectConsistent(rs, view);
    EXPECT_EQ(view.paths, c.paths_left) << c.typed;
    EXPECT_EQ(view.disks, c.disks_left) << c.typed;
    // One record freed for each progress mark.
    EXPECT_EQ(view.counters.free_count, static_cast<int>(c.progress.size())) << c.typed;
  }
}

TEST(DeleteDiskOrPath, CancelsLeaveTheCatalogUnchanged) {
  struct Case {
    std::string keys;
    bool done;  // back at the menu
  } cases[] = {
      {"\x1b", true},           // Esc at Select
      {"A", true},              // a non-digit selects nothing
      {"3", false},             // above 2 asks again
      {"1\x1b", true},          // Esc in the disk chooser
      {"1\rN", true},           // "N" at the disk verify
      {"1\r\x1b", true},        // Esc at the disk verify
      {"2\r\x1b", true},        // Esc in the path chooser
      {"2\r\\GAMES\rX", true},  // anything but "Y" cancels a path deletion
  };
  for (const Case& c : cases) {
    ReadSession rs;
    fixture::AddTwoDisks(rs);
    const std::uintmax_t size_before = std::filesystem::file_size(rs.CatalogFile());
    rs.StartFunction(DeleteDiskOrPath);
    rs->Type(c.keys);
    EXPECT_EQ(rs.function_done(), c.done) << c.keys;
    if (c.done) rs->Type("\r");
    rs.End();
    const CatalogContents view = ReadBack(rs);
    EXPECT_EQ(view.counters.free_count, 0) << c.keys;
    EXPECT_EQ(view.counters.path_count, 7) << c.keys;
    EXPECT_EQ(std::filesystem::file_size(rs.CatalogFile()), size_before) << c.keys;
  }
}

TEST(DeleteDiskOrPath, ADiskWithoutPathsLosesItsRecordAndAPathOnItIsNotFound) {
  {
    ReadSession rs;
    rs.AddDisk("BARE", {});
    rs.StartFunction(DeleteDiskOrPath);
    rs->Type("1\rY");
    EXPECT_EQ(rs->Text(14, 36, 9), "Deleting/");
    rs->Type("\r");
    const CatalogContents view = ReadBack(rs);
    ExpectConsistent(rs, view);
    EXPECT_TRUE(view.disks.empty());
    EXPECT_EQ(view.counters.free_head, 1);
  }
  {
    ReadSession rs;
    rs.AddDisk("BARE", {});
    rs.StartFunction(DeleteDiskOrPath);
    rs->Type("2\r");
    EXPECT_EQ(rs->Text(15, 20, 23), "Sub-directory not found");
    rs->Type("\r");
    ASSERT_TRUE(rs.function_done());
    rs->Type("\r");
    EXPECT_EQ(ReadBack(rs).disks, std::vector<std::string>{"BARE"});
  }
}

TEST(DeletePathTree, AChainLeadingOutOfTheDiskStopsBeforeDeletingThatRecord) {
  ReadSession rs;
  const int games = rs.AddDisk("GAMES", {{"", 0, {"A.COM"}}, {"DOCS", 1, {"READ.ME"}}});
  const int work = rs.AddDisk("WORK", {{"", 0, {"A.TXT"}}});
  Dos dos(rs.drives());
  CatalogStore store(dos, WriteMode::kWriteThrough);
  store.SetFileNames("C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
  store.OpenCatalog();
  store.ReadRecord(work);
  store.ReadRecord(store.record().first_child());
  const int work_root = store.current();
  const int work_file = store.record().first_child();
  store.ReadRecord(games);
  const int games_root = store.record().first_child();
  store.ReadRecord(games_root);
  const int docs = store.record().next();

  // DOCS's next link damaged twice over: to a file record, and to another disk's path.
  for (int wrong : {work_file, work_root}) {
    store.ReadRecord(docs);
    store.record().set_next(wrong);
    store.WriteRecord();
    store.ReadRecord(wrong);
    const char kind_before = store.record().kind();
    EXPECT_THROW(DeletePathTree(store, games_root, true, {}, {}), FileError) << wrong;
    store.ReadRecord(wrong);
    EXPECT_EQ(store.record().kind(), kind_before) << wrong;
  }
  store.CloseCatalog();
}

TEST(DeletePathTree, APathChainInACircleStopsBeforeAnyPathIsDeleted) {
  ReadSession rs;
  const int games = rs.AddDisk("GAMES", {{"", 0, {"A.COM"}}, {"DOCS", 1, {"READ.ME", "B.TXT"}}});
  Dos dos(rs.drives());
  CatalogStore store(dos, WriteMode::kWriteThrough);
  store.SetFileNames("C:OX5-FILE.DTA", "C:OX5-FILE.DT2");
  store.OpenCatalog();
  store.ReadRecord(games);
  const int root = store.record().first_child();
  store.ReadRecord(root);
  const int docs = store.record().next();
  store.ReadRecord(docs);
  store.record().set_next(root);  // DOCS leads back to the root
  store.WriteRecord();
  const int paths_before = store.counters().path_count;

  // The walk goes round until it has taken more steps than the catalog holds records; each
  // file is deleted (and marked) once however often its path comes round.
  int files = 0;
  int paths = 0;
  try {
    DeletePathTree(
        store, root, true, [&] { ++files; }, [&] { ++paths; });
    ADD_FAILURE() << "the circle was not refused";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), err::kCatalogDamaged);
  }
  EXPECT_EQ(files, 3);
  EXPECT_EQ(paths, 0);
  EXPECT_EQ(store.counters().path_count, paths_before);
  for (const int path : {root, docs}) {
    store.ReadRecord(path);
    EXPECT_EQ(store.record().kind(), kind::kPath) << path;
  }
  store.CloseCatalog();
}

TEST(DeleteDiskOrPath, TheChooserForgetsADeletedDisk) {
  ReadSession rs;
  fixture::AddTwoDisks(rs);
  rs.ToMainMenu();
  rs->Type("41");
  rs->Extended(key::kDown);
  rs->Type("\rY");  // WORK deleted; the chooser remembered it
  ASSERT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  rs->Type("41");
  EXPECT_EQ(rs->Text(12, 42, 5), "GAMES");
}

}  // namespace
}  // namespace ox5
