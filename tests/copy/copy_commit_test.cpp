// A copy into a catalog that already exists, ended as by a kill at every write point of its
// commit, on a disk that fills up and under a file-size limit: the folder holds the old
// catalog or the whole new one, never a mixture, never a temporary file once settled.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "catalog/catalog_check.h"
#include "catalog/catalog_store.h"
#include "catalog/catalog_writer.h"
#include "catalog/long_names.h"
#include "catalog/options.h"
#include "copy/copy_program.h"
#include "platform/pc/headless.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_tree.h"
#include "tests/support/fat_images.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/full_catalog.h"
#include "tests/support/write_points.h"

namespace ox5 {
namespace {

using testing::FolderFiles;
using testing::PointRun;

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The full catalog of 32,767 records (a megabyte) as SRC, with its own description.
void WriteFullSource(const std::filesystem::path& folder) {
  CatalogBuilder b = FullCatalog();
  b.Describe(0, "Header", "The full catalog");
  const CatalogBytes bytes = b.Bytes();
  WriteBytes(folder / "SRC.DTA", bytes.dta);
  WriteBytes(folder / "SRC.DT2", *bytes.dt2);
}

// Two disks with descriptions and a long-named directory.
void WriteSource(const std::filesystem::path& folder) {
  CatalogBuilder b;
  b.Describe(0, "Header", "The source catalog");
  const int one = b.AddDisk("DISK1");
  b.AddPath(one, "", 0);
  const int games = b.AddPath(one, "GAMES", 1);
  b.Describe(b.AddFile(games, "PAC", "EXE", 4000), "Fun", "Eats dots");
  b.AddFile(games, "README", "TXT", 10);
  const int two = b.AddDisk("DISK2");
  b.Describe(b.AddFile(b.AddPath(two, "", 0), "NOTES", "TXT", 100), "", "My notes");
  const CatalogBytes bytes = b.Bytes();
  WriteBytes(folder / "SRC.DTA", bytes.dta);
  WriteBytes(folder / "SRC.DT2", *bytes.dt2);
  const Record& dir = b.record(games);
  std::ofstream(folder / "SRC.DTL") << FormatLongNames(
      {{games, {'P', RecordNameField(dir), dir.parent(), "My Games"}}});
}

// The catalog the copy replaces: its pair, its long names and a journal left beside it.
void WriteOldTarget(const std::filesystem::path& base) {
  CatalogBuilder b;
  b.AddFile(b.AddPath(b.AddDisk("OLDDISK"), "", 0), "OLD", "DAT", 1);
  b.Describe(0, "Old", "The old catalog");
  const CatalogBytes bytes = b.Bytes();
  WriteBytes(base.string() + ".DTA", bytes.dta);
  WriteBytes(base.string() + ".DT2", *bytes.dt2);
  std::ofstream(base.string() + ".DTL") << FormatLongNames({{3, {'F', "OLD     DAT", 2, "old data.dat"}}});
  std::ofstream(base.string() + ".DTJ") << "a journal of the old catalog";
}

class CopyCommitTest : public ::testing::Test {
 protected:
  CopyCommitTest() {
    drives_.Map('C', root_.string());
    drives_.current_drive = 3;
    Dos dos(drives_);
    Options defaults;
    SaveOptions(dos, defaults);
  }

  // The whole copy as the user makes it, "Y" to re-using the new name; throws when a screen
  // is not the one expected.
  void Copy(const std::string& target, std::string_view last_screen = "Press any key to continue: ") {
    HeadlessSession s(drives_, [](Pc& pc) { return CopyProgram(pc).Run(); });
    s.RunToInput();
    s.Type("SRC\r");
    s.Type(target + "\r");
    s.Type("\r");
    if (s.Text(23, 32, 14) == "Re-use? (Y/N) ") s.Type("Y");
    if (s.Text(25, 1, 28) != "Use cursor keys to position;") throw std::runtime_error(s.Screen());
    s.Type("\x1b");
    const int row = last_screen.starts_with("Press") ? 25 : 12;
    const int col = last_screen.starts_with("Press") ? 29 : 21;
    if (s.Text(row, col, static_cast<int>(last_screen.size())) != last_screen) throw std::runtime_error(s.Screen());
    s.Type("x");
  }

  FixtureTree tree_;
  const std::filesystem::path root_ = tree_.root();
  DriveMap drives_;
};

// The names of a folder's files, for the messages (their bytes would fill pages).
std::string Names(const FolderFiles& files) {
  std::string names;
  for (const auto& [name, bytes] : files) names += name + " (" + std::to_string(bytes.size()) + ") ";
  return names;
}

// Both halves of a pair as a reader finds them.
std::pair<std::string, std::string> Pair(const FolderFiles& files) {
  auto file = [&](const char* name) { return files.count(name) ? files.at(name) : "(none)"; };
  return {file("NEW.DTA"), file("NEW.DT2")};
}

TEST_F(CopyCommitTest, EndedAtEveryWritePointTheOldCatalogOrTheWholeNewOneIsLeft) {
  WriteSource(root_);
  const auto prepare = [&] {
    for (const char* ext : {".DTA", ".DT2", ".DTL", ".DTJ"})
      std::filesystem::remove(root_ / ("NEW" + std::string(ext)));
    WriteOldTarget(root_ / "NEW");
  };
  prepare();
  const FolderFiles old = testing::ReadFolder(root_);
  ASSERT_EQ(testing::RunEndedAtWritePoint([&] { Copy("NEW"); }, 0), PointRun::kFinished);
  const FolderFiles copied = testing::ReadFolder(root_);
  ReadBackChecked(drives_, "C:NEW");
  EXPECT_EQ(copied.count("NEW.DTJ"), 0u);  // the old catalog's journal went with it
  ASSERT_EQ(copied.count("NEW.DTL"), 1u);
  EXPECT_NE(copied.at("NEW.DTL").find("My Games"), std::string::npos);

  int kept_old = 0, got_new = 0, points = 0;
  for (int point = 1; point < 40; ++point) {
    SCOPED_TRACE("ended at write point " + std::to_string(point));
    prepare();
    const PointRun run = testing::RunEndedAtWritePoint([&] { Copy("NEW"); }, point);
    if (run == PointRun::kFinished) break;
    ASSERT_EQ(run, PointRun::kEnded);
    points = point;
    // A reader meanwhile finds the old pair, the new pair or no catalog at all.
    const FolderFiles left = testing::ReadFolder(root_);
    if (left.count("NEW.DTA")) {
      EXPECT_TRUE(Pair(left) == Pair(old) || Pair(left) == Pair(copied));
    }
    if (Pair(left) == Pair(old)) {
      EXPECT_EQ(left.at("NEW.DTL"), old.at("NEW.DTL"));
    }
    // Settled by the next copy, or by the next program that opens the catalog: one that finds
    // the old catalog beside a committed new one opens the new one.
    Dos dos(drives_);
    if (left.count("NEW.$TA") && left.count("NEW.DTA")) {
      CatalogStore store(dos);
      store.SetFileNames("C:NEW.DTA", "C:NEW.DT2");
      store.OpenCatalog();
      // What it opened is the catalog now in place: the new one wherever it was committed.
      EXPECT_EQ(store.counters().record_count * kRecordSize,
                static_cast<int>(testing::ReadFolder(root_).at("NEW.DTA").size()));
      store.CloseCatalog();
    } else {
      SettleCatalogInstall(dos, "NEW");
    }
    const FolderFiles settled = testing::ReadFolder(root_);
    if (left.count("NEW.$TA")) {
      EXPECT_TRUE(settled == copied) << Names(settled);
    }
    if (settled == old) {
      ++kept_old;
    } else {
      EXPECT_TRUE(settled == copied) << Names(settled);
      ++got_new;
    }
  }
  EXPECT_GE(points, 8);
  EXPECT_GT(kept_old, 0);
  EXPECT_GT(got_new, 0);
}

TEST_F(CopyCommitTest, OnAFullImageTheOldCatalogStaysAndACopyThatFitsReplacesIt) {
  // A full catalog of a megabyte onto a floppy image with room for a third of it.
  WriteFullSource(root_);
  const std::filesystem::path image = tree_.Path("floppy.img");
  MakeImage(image, 720, "TARGET");
  WriteOldTarget(tree_.Path("OLD"));
  for (const char* ext : {".DTA", ".DT2", ".DTL"})
    Mtools("mcopy", image, tree_.Path("OLD" + std::string(ext)).string() + " ::/NEW" + ext);
  drives_.Map('A', image.string());
  const std::vector<std::string> before = MtoolsFiles(image);

  Copy("A:NEW", "Error  61  at line");
  EXPECT_EQ(MtoolsFiles(image), before);
  EXPECT_EQ(FsckImage(image), "");
  Dos dos(drives_);
  for (const char* ext : {".DTA", ".DT2", ".DTL"}) {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(tree_.Path("OLD" + std::string(ext))));
    dos.Open("A:NEW" + std::string(ext), OpenMode::kInput).ReadAt(0, bytes);
    EXPECT_EQ(Text(bytes), tree_.Read("OLD" + std::string(ext))) << ext;
  }

  // A copy that fits replaces the old catalog on the image as on a folder.
  WriteSource(root_);
  Copy("A:NEW");
  EXPECT_EQ(FsckImage(image), "");
  const std::filesystem::path out = tree_.Path("out");
  std::filesystem::create_directory(out);
  Mtools("mcopy", image, "::/NEW.* " + out.string());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(out)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"NEW.DT2", "NEW.DTA", "NEW.DTL"}));
  ReadBackChecked(drives_, "A:NEW");  // the long names beside it checked too
  EXPECT_NE(tree_.Read("out/NEW.DTL").find("My Games"), std::string::npos);
}

TEST_F(CopyCommitTest, AFileSizeLimitIsAFullDiskNotTheEndOfTheProgram) {
  WriteFullSource(root_);
  const FolderFiles before = testing::ReadFolder(root_);
  const PointRun run = testing::RunEndedAtWritePoint(
      [&] {
        const rlimit limit{256 * 1024, 256 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        TreatFileSizeLimitAsDiskFull();
        Copy("NEW", "Error  61  at line");
      },
      0);
  EXPECT_EQ(run, PointRun::kFinished);  // not ended by SIGXFSZ
  const FolderFiles after = testing::ReadFolder(root_);
  EXPECT_TRUE(after == before) << Names(after);
}

TEST_F(CopyCommitTest, ACatalogInUseByAnotherProgramIsNotReplaced) {
  WriteSource(root_);
  WriteOldTarget(root_ / "NEW");
  Dos other(drives_);
  CatalogStore in_use(other);
  in_use.SetFileNames("C:NEW.DTA", "C:NEW.DT2");
  in_use.OpenCatalog();  // its open deletes the journal, which holds no sound frame
  const FolderFiles before = testing::ReadFolder(root_);
  Copy("NEW", "Error  212  at line");
  const FolderFiles after = testing::ReadFolder(root_);
  EXPECT_TRUE(after == before) << Names(after);
  in_use.CloseCatalog();
}

}  // namespace
}  // namespace ox5
