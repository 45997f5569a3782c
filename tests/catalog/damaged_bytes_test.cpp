// Catalogs with random damage: every byte pattern opens, walks, changes and closes with at most
// a catalog error, never a crash, an endless walk or a write past the records the file covers;
// the checker reads the same bytes without failing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "catalog/catalog_check.h"
#include "catalog/catalog_store.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

constexpr const char* kDta = "C:CAT.DTA";
constexpr const char* kDt2 = "C:CAT.DT2";
constexpr int kRounds = 300;

// Two disks, pre-order paths, files, descriptions and a free record: every kind of chain.
CatalogBytes SampleCatalog() {
  CatalogBuilder b;
  const int a = b.AddDisk("A", 5, 100);
  const int root = b.AddPath(a, "", 0, 30);
  b.AddFile(root, "ONE", "COM", 10, 1922);
  const int two = b.AddFile(root, "TWO", "", 20);
  const int sub = b.AddPath(a, "SUB", 1);
  b.AddPath(a, "DEEP.DIR", 2);
  b.AddFile(sub, "THREE", "TXT", 5);
  const int disk_b = b.AddDisk("B", 4, 12);
  const int root_b = b.AddPath(disk_b, "", 0);
  const int four = b.AddFile(root_b, "FOUR", "EXE", 40);
  const int spare = b.AddFile(root_b, "SPARE", "", 0);
  b.Describe(0, "Header", "the catalog");
  b.Describe(two, "GAMES", "a game");
  b.Describe(four, "TOOLS", "a tool");
  // SPARE is taken out of its chain and freed.
  b.record(four).set_next(0);
  b.record(root_b).set_child_count(1);
  b.record(spare).set_kind(kind::kFree);
  b.header().set_free_head(spare);
  b.header().set_free_count(1);
  b.header().set_file_count(b.header().file_count() - 1);
  b.header().set_desc_record_length(64);
  return b.Bytes();
}

void Mutate(std::mt19937& rng, CatalogBytes& c) {
  auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  const int changes = 1 + static_cast<int>(pick(6));
  for (int k = 0; k < changes; ++k) {
    const int records = static_cast<int>(c.dta.size() / kRecordSize);
    const std::size_t what = pick(6);
    if (records == 0 && what < 4) continue;
    switch (what) {
      case 0:  // any byte of the .DTA
        c.dta[pick(c.dta.size())] = static_cast<std::uint8_t>(pick(256));
        break;
      case 1:
      case 2: {  // a link or counter field to a small index, in range or just past it
        constexpr int kFields[] = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 28, 30};
        const std::size_t at = pick(static_cast<std::size_t>(records)) * kRecordSize +
                               static_cast<std::size_t>(kFields[pick(std::size(kFields))]);
        const int value = static_cast<int>(pick(static_cast<std::size_t>(records) + 4)) - 2;
        if (at + 1 < c.dta.size()) {
          c.dta[at] = static_cast<std::uint8_t>(value & 0xFF);
          c.dta[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
        }
        break;
      }
      case 3:  // a kind byte
        c.dta[pick(static_cast<std::size_t>(records)) * kRecordSize] = static_cast<std::uint8_t>("HVPFD\0X"[pick(7)]);
        break;
      case 4:  // the .DTA cut short or grown by a part of a record
        if (pick(2) == 0) {
          c.dta.resize(pick(c.dta.size() + 1));
        } else {
          c.dta.resize(c.dta.size() + 1 + pick(40), static_cast<std::uint8_t>(pick(256)));
        }
        break;
      case 5:  // the .DT2: a byte, its length, or gone
        if (!c.dt2) break;
        if (pick(3) == 0) {
          c.dt2->resize(pick(c.dt2->size() + 40), 'S');  // often not a whole number of records
        } else if (pick(8) == 0) {
          c.dt2.reset();
        } else if (!c.dt2->empty()) {
          (*c.dt2)[pick(c.dt2->size())] = static_cast<std::uint8_t>("SD\1\0"[pick(4)]);
        }
        break;
    }
  }
}

std::uint64_t FileSize(Dos& dos, const char* path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(dos.HostPath(path), error);
  return error ? 0 : size;
}

void WriteFile(Dos& dos, const char* path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(dos.HostPath(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs one step; a catalog error is an allowed outcome, any other failure is not.
template <typename Step>
void Try(const char* name, int round, Step step) {
  try {
    step();
  } catch (const FileError& e) {
    EXPECT_TRUE(e.number() == err::kCatalogDamaged || e.number() == err::kCatalogFull)
        << "round " << round << ", " << name << ": error " << e.number() << " " << e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "round " << round << ", " << name << ": " << e.what();
  }
}

// Every walk a program makes over an open catalog, each chain bounded by the test itself
// where the walk is the caller's (NextSibling).
void WalkAndChange(CatalogStore& s, int round) {
  const int limit = s.counters().record_count + 1;
  std::vector<int> disks, paths;
  Try("disk chain", round, [&] {
    s.FirstDisk();
    for (int k = 0; s.current() != 0 && k < limit; ++k) {
      disks.push_back(s.current());
      s.NextSibling();
    }
  });
  for (const int d : disks) {
    Try("path chain", round, [&] {
      s.SelectDisk(d);
      s.ReadRecord(d);
      for (int p = s.record().first_child(), k = 0; p != 0 && k < limit; ++k) {
        s.ReadRecord(p);
        paths.push_back(p);
        const int next_path = s.record().next();
        for (int f = s.record().first_child(), j = 0; f != 0 && j < limit; ++j) {
          s.ReadRecord(f);
          if (s.record().description_ref() > 0) s.ReadDescription(s.record().description_ref());
          f = s.record().next();
        }
        p = next_path;
      }
    });
    Try("find path", round, [&] {
      s.SelectDisk(d);
      s.FindPath("NOWHERE", 0, d);  // the whole path chain
      if (!s.FindPath("", 0, d)) s.AddPath("", 0);
      if (!s.FindPath("NEW", 1, s.current_path())) s.AddPath("NEW", 1);  // the root's subtree
      if (!s.FindPath("NEWER", 2, s.current_path())) s.AddPath("NEWER", 2);
    });
  }
  Try("find disk", round, [&] {
    if (!s.FindDiskByName("NEW DISK")) s.AddDisk("NEW DISK", 5, 1);
    s.FindPath("", 0, 0);
    s.AddPath("", 0);
  });
  for (const int p : paths) {
    Try("delete files", round, [&] { s.DeleteFilesOfPath(p); });
  }
  for (int i = 1; i < std::min(limit, 12); i += 3) Try("delete", round, [&] { s.ReadAndDelete(i); });
  Try("allocate", round, [&] { s.AllocateRecord(); });
}

TEST(DamagedCatalogBytes, OpenWalkChangeAndCloseWithoutACrash) {
  const CatalogBytes sample = SampleCatalog();
  ASSERT_EQ(Violations(sample), "");
  std::mt19937 rng(20261230);
  for (int round = 0; round < kRounds; ++round) {
    CatalogBytes bytes = sample;
    Mutate(rng, bytes);
    (void)CheckCatalog(bytes);
    (void)RenderTree(bytes);
    (void)RenderJson(bytes);

    FixtureTree tree;
    Dos dos(tree.Drives());
    WriteFile(dos, kDta, bytes.dta);
    if (bytes.dt2) WriteFile(dos, kDt2, *bytes.dt2);
    for (const WriteMode mode : {WriteMode::kWriteBack, WriteMode::kWriteThrough}) {
      const std::uint64_t dta_before = FileSize(dos, kDta);
      const std::uint64_t dt2_before = FileSize(dos, kDt2);
      CatalogStore store(dos, mode);
      store.SetFileNames(kDta, kDt2);
      bool opened = false;
      Try("open", round, [&] {
        store.OpenCatalog();
        opened = true;
      });
      if (!opened) continue;
      WalkAndChange(store, round);
      // The file may grow only by the records the catalog counts.
      const std::uint64_t counted = std::uint64_t(store.counters().record_count) * kRecordSize;
      const int length = store.counters().desc_record_length;  // a damaged one may be negative
      const auto l = static_cast<std::uint64_t>(std::max(length, 0));
      Try("close", round, [&] { store.CloseCatalog(); });
      EXPECT_LE(FileSize(dos, kDta), std::max(dta_before, counted)) << "round " << round;
      EXPECT_LE(FileSize(dos, kDta), std::uint64_t{kMaxRecords} * kRecordSize) << "round " << round;
      if (l > 0) {
        EXPECT_LE(FileSize(dos, kDt2), (dt2_before + l - 1) / l * l) << "round " << round;
      }
    }
    (void)CheckCatalog(ReadCatalogFiles(dos, kDta, kDt2));
  }
}

}  // namespace
}  // namespace ox5
