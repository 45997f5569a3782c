#include "catalog/catalog_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "catalog/catalog_check.h"
#include "platform/pc/headless.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

constexpr const char* kDta = "C:CAT.DTA";
constexpr const char* kDt2 = "C:CAT.DT2";

void WriteHostFile(Dos& dos, const char* dos_path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(dos.HostPath(dos_path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class CatalogStoreTest : public ::testing::Test {
 protected:
  CatalogStoreTest() : dos_(tree_.Drives()) {
    CreateCatalogFile(dos_, kDta);
    store_.SetFileNames(kDta, kDt2);
    store_.OpenCatalog();
  }

  std::vector<std::uint8_t> FileBytes(const char* dos_path) {
    std::ifstream in(dos_.HostPath(dos_path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  Record RecordOnDisk(int i) {
    const auto bytes = FileBytes(kDta);
    EXPECT_GE(bytes.size(), static_cast<std::size_t>(i + 1) * kRecordSize);
    return Record(std::span<const std::uint8_t, kRecordSize>(bytes.data() + i * kRecordSize, kRecordSize));
  }
  CatalogBytes Files() { return ReadCatalogFiles(dos_, kDta, kDt2); }
  std::string Violations() { return ox5::Violations(Files()); }

  // A file record in path_, after last_file_ (the one added before).
  int AddFile(std::string_view name, std::string_view ext, double size) {
    last_file_ = store_.AddFile(path_, last_file_, name, ext);
    Record& r = store_.record();
    r.set_file_size(size);
    r.set_attributes(0x20);
    store_.WriteRecord();
    return last_file_;
  }
  // Finds or adds the path, which the files added next go into.
  int Path(std::string_view name, int level, int start) {
    if (!store_.FindPath(name, level, start)) store_.AddPath(name, level);
    path_ = store_.current_path();
    last_file_ = 0;
    return path_;
  }

  FixtureTree tree_;
  Dos dos_;
  CatalogStore store_{dos_};
  int path_ = 0;
  int last_file_ = 0;
};

// A catalog that another program (here another store) has open is refused until it is closed.
TEST_F(CatalogStoreTest, ACatalogOpenElsewhereIsRefusedUntilClosed) {
  CatalogStore second(dos_);
  second.SetFileNames(kDta, kDt2);
  try {
    second.OpenCatalog();
    ADD_FAILURE() << "a catalog in use was opened";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), err::kCatalogInUse);
  }
  store_.CloseCatalog();
  second.OpenCatalog();
  second.CloseCatalog();
  store_.OpenCatalog();
}

TEST_F(CatalogStoreTest, ANewCatalogIsOneHeaderRecord) {
  EXPECT_EQ(FileBytes(kDta), (std::vector<std::uint8_t>{'H', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                        0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(store_.counters().record_count, 1);
  EXPECT_EQ(store_.counters().desc_record_length, 64);  // 0 in the header stands for 64
  store_.CloseCatalog();
  EXPECT_EQ(RecordOnDisk(0).desc_record_length(), 64);  // written back at close
  EXPECT_EQ(Violations(), "");
}

TEST_F(CatalogStoreTest, BuildsTheSameBytesAsTheBuilder) {
  ASSERT_FALSE(store_.FindDiskByName("GAMES"));
  store_.AddDisk("GAMES", 5, 320);
  const int root = Path("", 0, 0);
  AddFile("PACMAN", "COM", 12345);
  AddFile("README", "", 1000);
  const int util = Path("UTIL", 1, root);
  Path("SUB.DIR", 2, util);
  AddFile("TOOL", "EXE", 70000);
  ASSERT_FALSE(store_.FindDiskByName("WORK"));
  store_.AddDisk("WORK", 4, 12);
  Path("", 0, 0);
  store_.CloseCatalog();

  CatalogBuilder b;
  const int games = b.AddDisk("GAMES", 5, 320);
  const int b_root = b.AddPath(games, "", 0);
  b.AddFile(b_root, "PACMAN", "COM", 12345);
  b.AddFile(b_root, "README", "", 1000);
  b.AddPath(games, "UTIL", 1);
  const int b_sub = b.AddPath(games, "SUB.DIR", 2);
  b.AddFile(b_sub, "TOOL", "EXE", 70000);
  b.AddPath(b.AddDisk("WORK", 4, 12), "", 0);
  EXPECT_EQ(FileBytes(kDta), b.Bytes().dta);
  EXPECT_EQ(Violations(), "");
}

TEST_F(CatalogStoreTest, FindsDisksByTheirPaddedName) {
  store_.FindDiskByName("A");
  store_.AddDisk("A", 5, 0);
  store_.FindDiskByName("B");
  store_.AddDisk("B", 5, 0);
  EXPECT_TRUE(store_.FindDiskByName("A"));
  EXPECT_EQ(store_.current(), 1);
  EXPECT_TRUE(store_.FindDiskByName("B          "));
  EXPECT_EQ(store_.current(), 2);
  EXPECT_EQ(store_.current_disk(), 2);
  EXPECT_FALSE(store_.FindDiskByName("a"));  // exact bytes
  EXPECT_EQ(store_.current(), 0);
  EXPECT_EQ(store_.prev(), 2);  // the last disk, so that AddDisk appends
}

TEST_F(CatalogStoreTest, DeletingTheOnlyDiskEmptiesTheHeader) {
  store_.FindDiskByName("ONLY");
  store_.AddDisk("ONLY", 5, 0);
  store_.ReadAndDelete(1);
  store_.CloseCatalog();
  const Record header = RecordOnDisk(0);
  EXPECT_EQ(header.first_disk(), 0);
  EXPECT_EQ(header.disk_count(), 0);
  EXPECT_EQ(header.free_head(), 1);
  EXPECT_EQ(header.free_count(), 1);
  EXPECT_EQ(RecordOnDisk(1).kind(), kind::kFree);
  EXPECT_EQ(Violations(), "");
}

TEST_F(CatalogStoreTest, DeletingTheFirstOfAChainPromotesItsSuccessor) {
  store_.FindDiskByName("D");
  store_.AddDisk("D", 5, 0);
  Path("", 0, 0);
  const int first = AddFile("ONE", "", 1);
  const int second = AddFile("TWO", "", 2);
  store_.ReadAndDelete(first);
  store_.ReadRecord(second);
  EXPECT_EQ(store_.record().prev(), 0);
  store_.ReadRecord(store_.current_path());
  EXPECT_EQ(store_.record().first_child(), second);
  EXPECT_EQ(store_.record().child_count(), 1);
  store_.CloseCatalog();
  EXPECT_EQ(Violations(), "");
}

TEST_F(CatalogStoreTest, TheFreeListIsAStack) {
  store_.FindDiskByName("D");
  store_.AddDisk("D", 5, 0);
  Path("", 0, 0);
  const int a = AddFile("A", "", 1);
  const int b = AddFile("B", "", 1);
  AddFile("C", "", 1);
  store_.ReadAndDelete(a);
  store_.ReadAndDelete(b);
  store_.AllocateRecord();
  EXPECT_EQ(store_.current(), b);
  EXPECT_EQ(store_.record().bytes(), Record().bytes());  // reused as zero bytes
  store_.AllocateRecord();
  EXPECT_EQ(store_.current(), a);
  store_.AllocateRecord();
  EXPECT_EQ(store_.current(), 6);  // then the file grows
  EXPECT_EQ(store_.counters().free_count, 0);
  EXPECT_EQ(store_.counters().record_count, 7);
}

TEST_F(CatalogStoreTest, FindPathLooksOnlyInsideTheStartsSubtree) {
  store_.FindDiskByName("D");
  store_.AddDisk("D", 5, 0);
  const int root = Path("", 0, 0);
  const int a = Path("A", 1, root);
  Path("X", 2, a);
  const int b = Path("B", 1, root);
  Path("Y", 2, b);
  const int c = Path("C", 1, root);

  EXPECT_FALSE(store_.FindPath("X", 2, b));  // X lies under A only
  EXPECT_EQ(store_.prev(), b + 1);           // the end of B's subtree (Y)
  store_.AddPath("X", 2);
  EXPECT_TRUE(store_.FindPath("X", 2, a));
  EXPECT_EQ(store_.current_path(), a + 1);
  EXPECT_TRUE(store_.FindPath("", 5, c));  // the root, whatever level is asked
  EXPECT_EQ(store_.current_path(), root);
  EXPECT_FALSE(store_.FindPath("Z", 2, c));
  EXPECT_EQ(store_.prev(), c);  // an empty subtree: the start itself
  store_.CloseCatalog();

  EXPECT_EQ(Violations(), "");
  const std::string tree = RenderTree(Files());
  EXPECT_NE(tree.find("  PATH \"\\B\\Y\" files 0 bytes 0\n  PATH \"\\B\\X\" files 0 bytes 0\n  PATH \"\\C\""),
            std::string::npos)
      << tree;
}

TEST_F(CatalogStoreTest, FindPathOnADiskWithoutPaths) {
  store_.FindDiskByName("D");
  store_.AddDisk("D", 5, 0);
  EXPECT_FALSE(store_.FindPath("", 0, 0));
  EXPECT_EQ(store_.prev(), 0);
  EXPECT_EQ(store_.current_path(), 0);
}

TEST_F(CatalogStoreTest, AMissingRootIsLookedForInTheWholeChain) {
  store_.FindDiskByName("D");
  store_.AddDisk("D", 5, 0);
  const int a = Path("A", 1, 0);
  const int last = Path("B", 1, a);
  EXPECT_FALSE(store_.FindPath("            ", 3, last));
  EXPECT_EQ(store_.prev(), last);  // the last path record of the disk
  EXPECT_EQ(store_.current_path(), 0);
}

TEST_F(CatalogStoreTest, ACommitGoesIntoTheJournalAndASaveIntoTheCatalogFile) {
  store_.FindDiskByName("D");
  store_.AddDisk("D", 5, 0);
  Path("", 0, 0);
  for (int i = 0; i < 12; ++i) AddFile("F" + std::to_string(i), "", i);  // records 3-14
  store_.Flush();
  EXPECT_EQ(FileBytes(kDta).size(), 32u) << "the catalog file waits for the save";
  ASSERT_TRUE(Files().journal);
  EXPECT_EQ(Violations(), "");  // the pair as the next open would leave it

  store_.ReadRecord(3);  // in a cache slot: its only copy in write-back mode
  store_.record().set_file_name("CHANGED");
  store_.WriteRecord();
  store_.ReadRecord(12);
  store_.record().set_file_name("CHANGED");
  store_.WriteRecord();
  store_.Flush();
  const CatalogBytes committed = AfterJournal(Files());
  ASSERT_EQ(committed.dta.size(), 15u * kRecordSize);
  for (const int i : {3, 12}) {
    const Record r(std::span<const std::uint8_t, kRecordSize>(committed.dta.data() + i * kRecordSize, kRecordSize));
    EXPECT_EQ(r.file_name(), "CHANGED ") << i;
  }

  store_.Save();
  EXPECT_FALSE(Files().journal);
  EXPECT_EQ(FileBytes(kDta), committed.dta);
  EXPECT_EQ(RecordOnDisk(0).record_count(), 15);
  EXPECT_EQ(Violations(), "");
}

// The catalog as the next open leaves it, from the given .DTA bytes and journal bytes.
std::vector<std::uint8_t> OpenedFrom(Dos& dos, const std::vector<std::uint8_t>& dta,
                                     const std::vector<std::uint8_t>& journal, bool& notice) {
  WriteHostFile(dos, "C:K.DTA", dta);
  WriteHostFile(dos, "C:K.DTJ", journal);
  {
    CatalogStore store(dos);
    store.SetFileNames("C:K.DTA", "C:K.DT2");
    store.OpenCatalog();
    notice = store.TakeUncleanNotice();
    EXPECT_FALSE(store.TakeUncleanNotice()) << "the notice is given once";
    EXPECT_FALSE(dos.Exists("C:K.DTJ")) << "the open saves what the journal holds";
    store.CloseCatalog();
  }
  std::ifstream in(dos.HostPath("C:K.DTA"), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Journals written by any build must open in any other: a frame's layout and its seal, the
// CRC-32 of zip and PNG (the value below is Python's zlib.crc32 of the same 177 bytes).
TEST(CatalogJournal, AFrameIsSealedWithTheStandardCrc32) {
  std::vector<std::uint8_t> a(32), b(64, 0x41), c(32);
  for (std::size_t i = 0; i < 32; ++i) {
    a[i] = static_cast<std::uint8_t>(i);
    c[i] = static_cast<std::uint8_t>(100 + i);
  }
  const std::vector<JournalEntry> entries = {{JournalEntry::File::kCatalog, 32, a},
                                             {JournalEntry::File::kDescriptions, 192, b},
                                             {JournalEntry::File::kCatalog, 0, c}};
  const std::vector<std::uint8_t> frame = EncodeJournalFrame(0x12345678, 1, entries);
  ASSERT_EQ(frame.size(), 16u + 3 * 11 + 32 + 64 + 32 + 4);
  EXPECT_EQ(std::vector<std::uint8_t>(frame.end() - 4, frame.end()),
            (std::vector<std::uint8_t>{0xca, 0xf3, 0xf4, 0xdb}));
  int read_back = 0;
  EXPECT_EQ(ReadJournal(frame, [&](const JournalEntry&) { ++read_back; }).frames, 1);
  EXPECT_EQ(read_back, 3);
}

TEST_F(CatalogStoreTest, AJournalCutAtAnyByteOpensAsOfItsLastWholeCommit) {
  store_.FindDiskByName("A");
  store_.AddDisk("A", 5, 0);
  Path("", 0, 0);
  store_.Save();
  const auto saved = FileBytes(kDta);
  AddFile("ONE", "", 1);
  store_.Flush();
  const auto first_length = FileBytes("C:CAT.DTJ").size();
  const auto first = AfterJournal(Files()).dta;
  AddFile("TWO", "", 2);
  store_.ReadRecord(1);  // a cache slot changes too
  store_.record().set_free_kb(7);
  store_.WriteRecord();
  store_.Flush();
  const auto journal = FileBytes("C:CAT.DTJ");
  const auto second = AfterJournal(Files()).dta;
  ASSERT_NE(first, saved);
  ASSERT_NE(second, first);

  for (std::size_t cut = 0; cut <= journal.size(); ++cut) {
    bool notice = false;
    const std::vector<std::uint8_t> part(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(cut));
    const auto opened = OpenedFrom(dos_, saved, part, notice);
    const auto& expected = cut == journal.size() ? second : cut >= first_length ? first : saved;
    ASSERT_EQ(opened, expected) << "journal cut after byte " << cut;
    EXPECT_TRUE(notice);
  }
  // A byte of the second frame changed: that commit fails its check, the first stands.
  auto damaged = journal;
  damaged[first_length + 30] ^= 0x01;
  bool notice = false;
  EXPECT_EQ(OpenedFrom(dos_, saved, damaged, notice), first);
  // The save into the catalog file cut at any record: the journal completes it.
  for (std::size_t records = 0; records <= second.size() / kRecordSize; ++records) {
    auto mixed = second;
    mixed.resize(std::max(saved.size(), records * kRecordSize));
    std::copy(saved.begin() + static_cast<std::ptrdiff_t>(std::min(saved.size(), records * kRecordSize)), saved.end(),
              mixed.begin() + static_cast<std::ptrdiff_t>(std::min(saved.size(), records * kRecordSize)));
    EXPECT_EQ(OpenedFrom(dos_, mixed, journal, notice), second) << records << " records saved";
  }
}

// The root of a disk read kept before the walk: the catalog file waits for the Save at the
// end, and a kill at the question or during the walk finds the catalog as of its last commit.
TEST_F(CatalogStoreTest, ACommitKeptDurablyWaitsInTheJournalForTheSave) {
  store_.FindDiskByName("D");
  store_.AddDisk("D", 5, 0);
  const int root = Path("", 0, 0);
  const int file = AddFile("ROOT", "", 1);
  store_.SetLongName(file, "Root file.text");
  const auto empty = FileBytes(kDta);
  store_.CommitDurably();
  EXPECT_EQ(FileBytes(kDta), empty) << "the catalog file waits for the save";
  EXPECT_TRUE(LoadLongNames(dos_, kDta).Contains(file)) << "the long names are saved with the commit";
  const auto rooted = AfterJournal(Files()).dta;
  ASSERT_NE(rooted, empty);
  bool notice = false;
  EXPECT_EQ(OpenedFrom(dos_, empty, FileBytes("C:CAT.DTJ"), notice), rooted) << "killed at the question";

  store_.ReadRecord(root);
  Path("SUB", 1, root);
  for (int i = 0; i < 12; ++i) AddFile("F" + std::to_string(i), "", i);
  store_.Flush();  // a commit at a poll of the walk: a second frame in the same journal
  const auto walked = AfterJournal(Files()).dta;
  ASSERT_NE(walked, rooted);
  EXPECT_EQ(OpenedFrom(dos_, empty, FileBytes("C:CAT.DTJ"), notice), walked) << "killed during the walk";
  EXPECT_EQ(FileBytes(kDta), empty);

  store_.Save();
  EXPECT_FALSE(Files().journal);
  EXPECT_EQ(FileBytes(kDta), walked);
  EXPECT_EQ(Violations(), "");
  store_.CloseCatalog();
  EXPECT_EQ(FileBytes(kDta), walked) << "the close has nothing left to write";
}

TEST_F(CatalogStoreTest, CommitsInBetweenLeaveTheSameFilesAfterClose) {
  // The same changes, once with a commit after every step and once with none before the close.
  auto build = [&](const char* dta, const char* dt2, bool commit_each) {
    CatalogStore store(dos_);
    CreateCatalogFile(dos_, dta);
    store.SetFileNames(dta, dt2);
    store.OpenCatalog();
    auto step = [&] {
      if (commit_each) store.Flush();
    };
    for (const char* disk : {"ONE", "TWO"}) {
      store.FindDiskByName(disk);
      store.AddDisk(disk, 5, 100);
      step();
      store.FindPath("", 0, 0);
      store.AddPath("", 0);
      step();
    }
    store.OpenDescriptions();
    store.description().set_kind(kind::kDescription);
    store.description().set_category("GAMES");
    store.WriteDescription(1);
    step();
    store.ReadAndDelete(1);
    step();
    store.CloseCatalog();
    return std::pair{FileBytes(dta), FileBytes(dt2)};
  };
  EXPECT_EQ(build("C:A.DTA", "C:A.DT2", true), build("C:B.DTA", "C:B.DT2", false));
  EXPECT_FALSE(dos_.Exists("C:A.DTJ"));
}

TEST_F(CatalogStoreTest, ClosingInWriteBackWritesOnlyTheFilledSlots) {
  CatalogBuilder b;
  const int root = b.AddPath(b.AddDisk("D"), "", 0);
  for (int i = 0; i < 12; ++i) b.AddFile(root, "F" + std::to_string(i), "", i);  // records 3-14
  b.header().set_desc_record_length(64);
  std::vector<std::uint8_t> expected = b.Bytes().dta;
  store_.CloseCatalog();
  WriteHostFile(dos_, kDta, expected);

  store_.OpenCatalog();
  store_.ReadRecord(3);
  store_.record().set_file_name("CHANGED");
  store_.WriteRecord();
  store_.ReadRecord(14);  // read only
  store_.Flush();
  EXPECT_EQ(FileBytes(kDta), expected);  // nothing before the close
  store_.CloseCatalog();
  b.record(3).set_file_name("CHANGED");
  expected = b.Bytes().dta;
  EXPECT_EQ(FileBytes(kDta), expected);  // slots 1, 2 and 4-10 were never filled: untouched
}

// A look at another record (the progress of a read) leaves the walk where it was: the
// current record, its unwritten changes in the buffer, and the cursors.
TEST_F(CatalogStoreTest, RecordAtLeavesTheCursorsAndTheBuffer) {
  store_.FindDiskByName("D");
  const int disk = store_.AddDisk("D", 5, 0);
  const int root = Path("", 0, 0);
  const int file = AddFile("ONE", "", 1);
  store_.record().set_file_size(99);  // not written yet
  EXPECT_EQ(store_.RecordAt(disk).disk_name(), "D          ");
  EXPECT_EQ(store_.RecordAt(root).first_child(), file);
  EXPECT_EQ(store_.current(), file);
  EXPECT_EQ(store_.current_disk(), disk);
  EXPECT_EQ(store_.current_path(), root);
  EXPECT_EQ(store_.record().file_size(), 99);
  try {
    store_.RecordAt(store_.counters().record_count);
    ADD_FAILURE() << "a record past the end";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), err::kCatalogDamaged);
  }
}

TEST_F(CatalogStoreTest, TheHeaderPlaceholderIsNotStored) {
  store_.FindDiskByName("A");
  store_.AddDisk("A", 5, 0);
  store_.NextSibling();  // past the only disk: the header stands in
  EXPECT_EQ(store_.current(), 0);
  EXPECT_EQ(store_.record().kind(), kind::kHeader);
  EXPECT_EQ(store_.record().first_disk(), 1);
  store_.record().set_next(7);
  store_.WriteUnlessHeader();
  store_.ReadRecord(0);
  EXPECT_EQ(store_.record().next(), 0);
  store_.CloseCatalog();
  EXPECT_EQ(Violations(), "");
}

TEST_F(CatalogStoreTest, DeletingNeverLowersAChildCountBelowZero) {
  CatalogBuilder b;
  const int root = b.AddPath(b.AddDisk("D"), "", 0);
  const int file = b.AddFile(root, "F", "", 1);
  b.record(root).set_child_count(0);  // already wrong
  store_.CloseCatalog();
  WriteHostFile(dos_, kDta, b.Bytes().dta);
  store_.OpenCatalog();
  store_.ReadAndDelete(file);
  store_.ReadRecord(root);
  EXPECT_EQ(store_.record().child_count(), 0);
  EXPECT_EQ(store_.record().first_child(), 0);
  EXPECT_EQ(store_.counters().file_count, 0);
}

// The chain, not a wrong child_count, decides whether a new record heads it: a count that
// is too low must not cut the chain off behind the new record, one that is too high must not
// leave the new record outside the chain.
TEST_F(CatalogStoreTest, AWrongChildCountNeitherLosesTheChainNorTheNewRecord) {
  struct Case {
    const char* name;
    bool disk;      // add a disk to an empty disk chain, else a file after the last of two
    int bad_count;  // the child_count the parent holds before the insert
  };
  for (const Case c : {Case{"file chain counted 0", false, 0}, Case{"disk chain counted 3", true, 3}}) {
    CatalogBuilder b;
    const int disk = b.AddDisk("D");
    const int root = b.AddPath(disk, "", 0);
    const int one = b.AddFile(root, "ONE", "", 1);
    const int two = b.AddFile(root, "TWO", "", 2);
    const int chain_owner = c.disk ? 0 : root;
    b.record(chain_owner).set_child_count(c.bad_count);
    if (c.disk) {  // the disk chain lost its head: its old disk is on no chain any more
      b.header().set_first_disk(0);
      b.header().set_desc_record_length(64);
    }
    store_.CloseCatalog();
    WriteHostFile(dos_, kDta, b.Bytes().dta);
    store_.OpenCatalog();

    int added = 0;
    if (c.disk) {
      ASSERT_FALSE(store_.FindDiskByName("NEW")) << c.name;
      store_.AddDisk("NEW", 5, 0);
      added = store_.current();
    } else {
      path_ = root;
      last_file_ = two;
      added = AddFile("NEW", "", 3);
    }
    store_.ReadRecord(chain_owner);
    std::vector<int> chain;
    for (int i = store_.record().first_child(); i != 0 && chain.size() < 10; i = store_.record().next()) {
      chain.push_back(i);
      store_.ReadRecord(i);
    }
    const std::vector<int> expected = c.disk ? std::vector<int>{added} : std::vector<int>{one, two, added};
    EXPECT_EQ(chain, expected) << c.name;
  }
}

TEST_F(CatalogStoreTest, WriteThroughPutsEveryRecordOnDisk) {
  store_.set_write_mode(WriteMode::kWriteThrough);
  store_.FindDiskByName("D");
  store_.AddDisk("D", 5, 0);
  store_.Save();
  EXPECT_EQ(RecordOnDisk(1).disk_name(), "D          ");
  EXPECT_EQ(RecordOnDisk(0).first_disk(), 1);
}

TEST_F(CatalogStoreTest, DeletingTheFilesOfAPathFreesTheirDescriptions) {
  store_.FindDiskByName("D");
  store_.AddDisk("D", 5, 0);
  Path("", 0, 0);
  const int first = AddFile("A", "", 1);
  AddFile("B", "", 1);
  const int third = AddFile("C", "", 1);
  // Descriptions 1 and 2 for the first and third file.
  for (const int owner : {first, third}) {
    const int n = store_.counters().desc_record_count + 1;
    store_.OpenDescriptions();
    DescriptionRecord& d = store_.description();
    d = DescriptionRecord(64);
    d.set_kind(kind::kDescription);
    d.set_owner(owner + 1);
    d.set_category("CAT");
    store_.WriteDescription(n);
    store_.counters().desc_record_count = n;
    store_.ReadRecord(owner);
    store_.record().set_description_ref(n);
    store_.WriteRecord();
  }
  int marks = 0;
  store_.DeleteFilesOfPath(path_, [&marks] { ++marks; });
  EXPECT_EQ(marks, 3);
  EXPECT_EQ(store_.counters().file_count, 0);
  EXPECT_EQ(store_.counters().desc_free_head, 2);
  EXPECT_EQ(store_.counters().desc_free_count, 2);
  store_.CloseCatalog();

  const auto dt2 = FileBytes(kDt2);
  ASSERT_EQ(dt2.size(), 128u);
  EXPECT_EQ(dt2[64], 'D');
  EXPECT_EQ(dt2[64 + 3], 1);  // next_free of 2 is 1
  EXPECT_EQ(dt2[127], 'D');
  EXPECT_EQ(Violations(), "");
}

TEST_F(CatalogStoreTest, DeletingTheFilesOfAPathStopsAtAFileOfAnotherPath) {
  CatalogBuilder b;
  const int disk = b.AddDisk("D");
  const int root = b.AddPath(disk, "", 0);
  b.AddFile(root, "ONE", "", 1);
  const int two = b.AddFile(root, "TWO", "", 2);
  const int sub = b.AddPath(disk, "SUB", 1);
  const int three = b.AddFile(sub, "THREE", "", 3);
  b.record(two).set_next(three);  // the root's chain runs on into the chain of SUB
  b.header().set_desc_record_length(64);
  store_.CloseCatalog();
  WriteHostFile(dos_, kDta, b.Bytes().dta);
  store_.OpenCatalog();

  try {
    store_.DeleteFilesOfPath(root);
    ADD_FAILURE() << "went on into another path's files";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), err::kCatalogDamaged);
  }
  store_.ReadRecord(three);
  EXPECT_EQ(store_.record().kind(), kind::kFile);
  store_.ReadRecord(sub);
  EXPECT_EQ(store_.record().first_child(), three);
  EXPECT_EQ(store_.record().child_count(), 1);
  // ONE is gone; TWO, whose next does not link back to it, stays, so that the root's chain
  // is not made to start in the chain of SUB.
  store_.ReadRecord(root);
  EXPECT_EQ(store_.record().first_child(), two);
  EXPECT_EQ(store_.counters().file_count, 2);
}

TEST_F(CatalogStoreTest, ARecordWhoseNeighboursDoNotLinkBackIsNotDeleted) {
  // Two paths of two files each; one link of FIRST is damaged so that it names a record of
  // the other chain. Unlinking FIRST would cut or join that chain and lose its files.
  struct Case {
    const char* what;
    void (*damage)(CatalogBuilder&, int first, int second, int other_first, int other_second);
    bool delete_second;
  } cases[] = {
      {"prev names a record of another chain",
       [](CatalogBuilder& b, int, int second, int other_first, int) { b.record(second).set_prev(other_first); }, true},
      {"next names a record of another chain",
       [](CatalogBuilder& b, int first, int, int, int other_second) { b.record(first).set_next(other_second); }, false},
      {"first of a chain whose parent names another path",
       [](CatalogBuilder& b, int first, int, int other_first, int) {
         b.record(first).set_parent(b.record(other_first).parent());
       },
       false},
  };
  for (const Case& c : cases) {
    CatalogBuilder b;
    const int disk = b.AddDisk("D");
    const int root = b.AddPath(disk, "", 0);
    const int first = b.AddFile(root, "ONE", "", 1);
    const int second = b.AddFile(root, "TWO", "", 2);
    const int sub = b.AddPath(disk, "SUB", 1);
    const int other_first = b.AddFile(sub, "THREE", "", 3);
    const int other_second = b.AddFile(sub, "FOUR", "", 4);
    c.damage(b, first, second, other_first, other_second);
    store_.CloseCatalog();
    const CatalogBytes before = b.Bytes();
    WriteHostFile(dos_, kDta, before.dta);
    store_.OpenCatalog();

    try {
      store_.ReadAndDelete(c.delete_second ? second : first);
      ADD_FAILURE() << c.what << ": deleted";
    } catch (const FileError& e) {
      EXPECT_EQ(e.number(), err::kCatalogDamaged) << c.what;
    }
    store_.CloseCatalog();
    EXPECT_EQ(FileBytes(kDta), before.dta) << c.what;
    store_.OpenCatalog();
  }
}

TEST_F(CatalogStoreTest, FindPathNeverGivesARecordThatIsNoPathOfTheDisk) {
  // Disk A's root leads on into disk B's path "SUB", or into a file whose name bytes read
  // as "SUB" at level 1: either must be a damaged catalog, not A's "\SUB".
  for (const bool into_file : {false, true}) {
    CatalogBuilder b;
    const int a = b.AddDisk("A");
    const int root_a = b.AddPath(a, "", 0);
    const int disk_b = b.AddDisk("B");
    const int root_b = b.AddPath(disk_b, "", 0);
    const int sub_b = b.AddPath(disk_b, "SUB", 1);
    const int file = b.AddFile(root_b, "SUB", "", 1);
    b.record(file).bytes()[21] = 1;  // the level byte of a path record
    b.record(root_a).set_next(into_file ? file : sub_b);
    store_.CloseCatalog();
    WriteHostFile(dos_, kDta, b.Bytes().dta);
    store_.OpenCatalog();

    store_.SelectDisk(a);
    for (const int start : {root_a, 0}) {
      const int level = start == 0 ? 0 : 1;
      try {
        const bool found = store_.FindPath(start == 0 ? "NONE" : "SUB", level, start);
        ADD_FAILURE() << (into_file ? "file" : "path of disk B") << ", start " << start << ": found " << found << " at "
                      << store_.current_path();
      } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::kCatalogDamaged);
      }
    }
  }
}

TEST_F(CatalogStoreTest, FindDiskByNameNeverGivesARecordThatIsNoDisk) {
  // The disk chain runs on into a path whose name bytes read as the disk name "SUB": looking
  // the name up must neither give the path as a disk (WriteDiskFields would turn it into one)
  // nor leave it as the last disk for AddDisk to insert after.
  CatalogBuilder b;
  const int disk = b.AddDisk("A");
  b.AddPath(disk, "", 0);
  const int sub = b.AddPath(disk, "SUB", 1);
  b.record(disk).set_next(sub);
  store_.CloseCatalog();
  const CatalogBytes before = b.Bytes();
  WriteHostFile(dos_, kDta, before.dta);
  store_.OpenCatalog();
  for (const char* name : {"SUB", "OTHER"}) {
    try {
      const bool found = store_.FindDiskByName(name);
      ADD_FAILURE() << name << ": found " << found << " at " << store_.current() << ", prev " << store_.prev();
    } catch (const FileError& e) {
      EXPECT_EQ(e.number(), err::kCatalogDamaged) << name;
    }
  }
}

TEST_F(CatalogStoreTest, ADamagedDescriptionReferenceIsNeverFreedTwice) {
  store_.FindDiskByName("D");
  store_.AddDisk("D", 5, 0);
  Path("", 0, 0);
  std::vector<int> files;
  for (const char* name : {"A", "B", "C"}) files.push_back(AddFile(name, "", 1));
  store_.OpenDescriptions();
  store_.description() = DescriptionRecord(64);
  store_.description().set_kind(kind::kDescription);
  store_.WriteDescription(1);
  // A and B share description 1; C names a record the file does not have.
  for (const auto& [file, ref] : {std::pair{files[0], 1}, std::pair{files[1], 1}, std::pair{files[2], 40}}) {
    store_.ReadRecord(file);
    store_.record().set_description_ref(ref);
    store_.WriteRecord();
  }
  store_.DeleteFilesOfPath(path_);
  EXPECT_EQ(store_.counters().desc_free_head, 1);
  EXPECT_EQ(store_.counters().desc_free_count, 1);
  store_.ReadDescription(1);
  EXPECT_EQ(store_.description().next_free(), 0);  // not a chain into itself
  store_.Save();
  EXPECT_EQ(FileBytes(kDt2).size(), 64u);
}

TEST_F(CatalogStoreTest, TheDescriptionCountFollowsTheFileLength) {
  store_.CloseCatalog();
  std::ofstream(dos_.HostPath(kDt2), std::ios::binary) << std::string(64 * 3 + 32, 'S');
  store_.OpenCatalog();
  store_.OpenDescriptions();
  EXPECT_EQ(store_.counters().desc_record_count, 4);  // 3.5 records, rounded
}

TEST_F(CatalogStoreTest, ANewDescriptionTakesTheLastFreedRecordElseGrowsTheFile) {
  auto write_new = [this](const char* category) {
    const int n = store_.AllocateDescription();
    DescriptionRecord& d = store_.description();
    d = DescriptionRecord(64);
    d.set_kind(kind::kDescription);
    d.set_owner(1);
    d.set_category(category);
    store_.WriteDescription(n);
    return n;
  };
  EXPECT_EQ(write_new("ONE"), 1);
  EXPECT_EQ(write_new("TWO"), 2);
  EXPECT_EQ(write_new("THREE"), 3);
  EXPECT_EQ(store_.counters().desc_record_count, 3);
  store_.FreeDescription(1);
  store_.FreeDescription(3);
  EXPECT_EQ(write_new("FOUR"), 3);  // the free list is a stack
  EXPECT_EQ(store_.counters().desc_free_head, 1);
  EXPECT_EQ(store_.counters().desc_free_count, 1);
  EXPECT_EQ(write_new("FIVE"), 1);
  EXPECT_EQ(store_.counters().desc_free_head, 0);
  EXPECT_EQ(store_.counters().desc_free_count, 0);
  EXPECT_EQ(write_new("SIX"), 4);
  EXPECT_EQ(store_.counters().desc_record_count, 4);
  store_.Save();
  EXPECT_EQ(FileBytes(kDt2).size(), 4u * 64);
}

TEST_F(CatalogStoreTest, AFreeListHeadInUseIsNeverHandedOut) {
  store_.OpenDescriptions();
  store_.description() = DescriptionRecord(64);
  store_.description().set_kind(kind::kDescription);
  store_.description().set_owner(5);
  store_.WriteDescription(1);
  store_.counters().desc_record_count = 1;
  store_.counters().desc_free_head = 1;  // damaged: record 1 is in use
  store_.counters().desc_free_count = 1;
  try {
    store_.AllocateDescription();
    ADD_FAILURE() << "a record in use was handed out";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), err::kCatalogDamaged);
  }
  EXPECT_EQ(store_.counters().desc_free_head, 1);
  EXPECT_EQ(store_.counters().desc_free_count, 1);
}

TEST_F(CatalogStoreTest, TheDescriptionCountersReachTheHeaderAtEverySave) {
  for (int k = 0; k < 3; ++k) {
    const int n = store_.AllocateDescription();
    store_.description() = DescriptionRecord(64);
    store_.description().set_kind(kind::kDescription);
    store_.WriteDescription(n);
  }
  store_.FreeDescription(2);
  store_.Save();
  const Record header = RecordOnDisk(0);
  EXPECT_EQ(header.desc_free_head(), 2);
  EXPECT_EQ(header.desc_free_count(), 1);
  EXPECT_EQ(header.desc_record_count(), 3);
  EXPECT_EQ(FileBytes(kDt2).size(), 3u * 64);
}

TEST_F(CatalogStoreTest, TheIdleHookCommitsBeforeEveryKeyWait) {
  store_.CloseCatalog();
  {
    HeadlessSession session(tree_.Drives(), [&](Pc& pc) {
      CatalogStore store(pc);
      store.SetFileNames(kDta, kDt2);
      store.OpenCatalog();
      for (int i = 0; i < 12; ++i) store.AllocateRecord();
      store.record().set_kind(kind::kFile);
      store.WriteRecord();  // record 12, beyond the cache
      pc.ReadKey();
      return 0;
    });
    session.RunToInput();
    const CatalogBytes committed = AfterJournal(Files());
    ASSERT_EQ(committed.dta.size(), 13u * kRecordSize);
    EXPECT_EQ(committed.dta[12 * kRecordSize], kind::kFile);
    EXPECT_EQ(committed.dta[1], 13);  // record_count, with the header in the same commit
  }                                   // the program is ended at its key wait: the catalog is closed on the way out
  EXPECT_EQ(RecordOnDisk(0).record_count(), 13);
  EXPECT_FALSE(Files().journal);
}

// A poll (a disk read polls at every directory) commits only once kPollCommitInterval has
// passed since the last commit; a key wait always does.
TEST_F(CatalogStoreTest, APollCommitsOnlyOnceTheIntervalHasPassed) {
  store_.CloseCatalog();
  using Clock = std::chrono::steady_clock;
  const std::size_t before = Files().dta.size();
  bool soon_committed = true, later_committed = false, soon_in_time = false;
  HeadlessSession session(tree_.Drives(), [&](Pc& pc) {
    CatalogStore store(pc);
    store.SetFileNames(kDta, kDt2);
    const Clock::time_point opened = Clock::now();
    store.OpenCatalog();
    store.AllocateRecord();
    pc.KeyWaiting();
    soon_in_time = Clock::now() - opened < kPollCommitInterval;
    soon_committed = Files().journal.has_value();
    std::this_thread::sleep_for(kPollCommitInterval);
    pc.KeyWaiting();
    later_committed = AfterJournal(Files()).dta.size() == before + kRecordSize;
    store.AllocateRecord();  // just after that commit: only the key wait commits it
    pc.KeyWaiting();
    pc.ReadKey();
    return 0;
  });
  session.RunToInput();
  if (soon_in_time) {  // a machine slowed past the interval makes that poll commit
    EXPECT_FALSE(soon_committed) << "a poll right after the open";
  }
  EXPECT_TRUE(later_committed);
  EXPECT_EQ(AfterJournal(Files()).dta.size(), before + 2 * kRecordSize) << "the key wait commits";
}

TEST_F(CatalogStoreTest, AFailedCommitLeavesTheLastCommitAndNothingToWriteAtClose) {
  store_.CloseCatalog();
  const auto before = FileBytes(kDta);
  tree_.ReadOnly("CAT.DTA");
  store_.OpenCatalog();  // records can be read; every write fails with 70
  for (int i = 0; i < 12; ++i) store_.AllocateRecord();
  auto error_of = [](const std::function<void()>& step) {
    try {
      step();
    } catch (const FileError& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(error_of([&] { store_.Flush(); }), err::kWriteProtected);
  EXPECT_EQ(store_.counters().record_count, 1) << "the changes since the last commit are dropped";
  EXPECT_EQ(error_of([&] { store_.Flush(); }), 0);  // the error screen's key wait
  EXPECT_EQ(error_of([&] { store_.CloseCatalog(); }), 0) << "nothing changed: nothing written";
  EXPECT_EQ(FileBytes(kDta), before);
  EXPECT_FALSE(dos_.Exists("C:CAT.DTJ"));
  tree_.ReadOnly("CAT.DTA", false);
}

struct DamageCase {
  const char* name;
  std::function<void(CatalogBuilder&)> damage;
  std::function<void(CatalogStore&)> operation;
};

TEST(CatalogStoreDamage, ADamagedCatalogGivesAClearErrorAndNoWriteOutsideTheFile) {
  const DamageCase cases[] = {
      {"disk chain in a circle", [](CatalogBuilder& b) { b.record(2).set_next(1); },
       [](CatalogStore& s) { s.FindDiskByName("NONE"); }},
      {"disk link outside the file", [](CatalogBuilder& b) { b.record(2).set_next(400); },
       [](CatalogStore& s) { s.FindDiskByName("NONE"); }},
      {"negative link", [](CatalogBuilder& b) { b.header().set_first_disk(-3); },
       [](CatalogStore& s) { s.FirstDisk(); }},
      {"path chain in a circle", [](CatalogBuilder& b) { b.record(4).set_next(3); },
       [](CatalogStore& s) {
         s.FindDiskByName("B");
         s.FindPath("NONE", 0, 0);
       }},
      {"file chain in a circle", [](CatalogBuilder& b) { b.record(6).set_next(5); },
       [](CatalogStore& s) { s.DeleteFilesOfPath(3); }},
      {"free list names a live record", [](CatalogBuilder& b) { b.header().set_free_head(3); },
       [](CatalogStore& s) { s.AllocateRecord(); }},
      {"read past record_count", [](CatalogBuilder&) {}, [](CatalogStore& s) { s.ReadRecord(7); }},
      {"insert after a link outside the file", [](CatalogBuilder&) {}, [](CatalogStore& s) { s.InsertAfter(0, 900); }},
      {"a path without a current disk", [](CatalogBuilder&) {},
       [](CatalogStore& s) {
         s.SelectDisk(0);
         s.AddPath("LOST", 1);
       }},
      {"deleting a free record again", [](CatalogBuilder& b) { b.record(6).set_kind(kind::kFree); },
       [](CatalogStore& s) { s.ReadAndDelete(6); }},
      {"insert under a free parent",
       [](CatalogBuilder& b) {
         b.record(4).set_kind(kind::kFree);
         b.header().set_free_head(4);
       },
       [](CatalogStore& s) {
         s.InsertAfter(4, 0);  // reused as the new record, 4 would become its own child
       }},
  };
  for (const auto& c : cases) {
    FixtureTree tree;
    Dos dos(tree.Drives());
    CatalogBuilder b;
    const int disk_a = b.AddDisk("A");
    const int disk_b = b.AddDisk("B");
    const int root = b.AddPath(disk_b, "", 0);
    b.AddPath(disk_b, "SUB", 1);
    b.AddFile(root, "X", "", 1);
    b.AddFile(root, "Y", "", 1);
    ASSERT_EQ(disk_a + disk_b, 3);
    c.damage(b);
    const auto before = b.Bytes().dta;
    {
      std::ofstream out(dos.HostPath(kDta), std::ios::binary);
      out.write(reinterpret_cast<const char*>(before.data()), static_cast<std::streamsize>(before.size()));
    }
    CatalogStore store(dos);
    store.SetFileNames(kDta, kDt2);
    store.OpenCatalog();
    try {
      c.operation(store);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.number(), err::kCatalogDamaged) << c.name << ": " << e.what();
    }
    store.CloseCatalog();
    EXPECT_EQ(ReadCatalogFiles(dos, kDta, kDt2).dta.size(), before.size()) << c.name;
  }
}

TEST(CatalogStoreDamage, OpeningAFileThatIsNoCatalogIsRefused) {
  FixtureTree tree;
  Dos dos(tree.Drives());
  std::ofstream(dos.HostPath("C:TEXT.DTA"), std::ios::binary) << "This is a text file, not a catalog.";
  CatalogStore store(dos);
  store.SetFileNames("C:TEXT.DTA", "C:TEXT.DT2");
  try {
    store.OpenCatalog();
    ADD_FAILURE() << "opened";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), err::kCatalogDamaged);
  }
  EXPECT_FALSE(store.is_open());
}

TEST(CatalogStoreFull, RefusesTheRecordAfter32767BeforeWritingAnything) {
  FixtureTree tree;
  Dos dos(tree.Drives());
  CatalogBuilder b;
  const int disk = b.AddDisk("BIG");
  const int root = b.AddPath(disk, "", 0);
  while (b.record_count() < kMaxRecords - 1) b.AddFile(root, "F", "", 1);
  const auto bytes = b.Bytes().dta;
  {
    std::ofstream out(dos.HostPath(kDta), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  CatalogStore store(dos);
  store.SetFileNames(kDta, kDt2);
  store.OpenCatalog();
  store.SelectDisk(disk);
  const int last = store.InsertAfter(root, kMaxRecords - 2);  // record 32766, the last one there is room for
  store.record().set_kind(kind::kFile);
  store.WriteRecord();
  ++store.counters().file_count;
  EXPECT_EQ(store.counters().record_count, kMaxRecords);

  const HeaderCounters counters = store.counters();
  for (const auto& attempt : std::vector<std::function<void()>>{
           [&] { store.AllocateRecord(); }, [&] { store.InsertAfter(root, last); }, [&] { store.AddPath("NEW", 1); }}) {
    try {
      attempt();
      ADD_FAILURE() << "a record past 32,767";
    } catch (const FileError& e) {
      EXPECT_EQ(e.number(), err::kCatalogFull);
    }
    EXPECT_EQ(store.counters().record_count, counters.record_count);
    EXPECT_EQ(store.counters().path_count, counters.path_count);
  }
  store.CloseCatalog();
  const CatalogBytes files = ReadCatalogFiles(dos, kDta, kDt2);
  EXPECT_EQ(files.dta.size(), std::size_t{kMaxRecords} * kRecordSize);
  EXPECT_EQ(Violations(files), "");

  // A freed record can still be used.
  store.OpenCatalog();
  store.ReadAndDelete(kMaxRecords - 1);
  store.AllocateRecord();
  EXPECT_EQ(store.current(), kMaxRecords - 1);
}

}  // namespace
}  // namespace ox5
