// ox5-add run in-process on disks made at test time (FAT images, an ISO 9660 image, a host
// folder), its catalogs compared byte for byte with those OX5-READ makes from the same disks
// in a headless session, and its failures: damaged images, the catalog lock, a full catalog.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "catalog/catalog_check.h"
#include "catalog/catalog_store.h"
#include "catalog/host_catalog.h"
#include "catalog/options.h"
#include "platform/pc/headless.h"
#include "read/read_program.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fat_images.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/read_session.h"
#include "tools/add/add_tool.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

struct AddRun {
  int status = 0;
  std::string out, err;
};

// Arguments that do not parse never reach RunAdd: they give status 2 with the parser's message as
// the error output.
AddRun Add(const std::vector<std::string>& args) {
  std::string error;
  const auto request = ParseAddArguments(args, error);
  if (!request) return {2, "", error};
  std::ostringstream out, err;
  const int status = RunAdd(*request, out, err, 0);
  return {status, out.str(), err.str()};
}

// The disks every test reads: three FAT images (one without a label), an ISO image with
// Joliet and Rock Ridge names, and a folder with long names.
struct Disks {
  // Holds the files that sources points to, so the paths are good only while this Disks lives.
  FixtureTree tree;
  std::vector<fs::path> sources;
  std::vector<std::string> names;  // the disk names they get
  Disks() {
    // Size and label of each image; an empty label makes an image without one.
    const std::vector<std::pair<int, std::string>> images = {{360, "GAMES"}, {720, ""}, {1440, "TOOLS"}};
    for (std::size_t i = 0; i < images.size(); ++i) {
      const fs::path image = tree.Path("image" + std::to_string(i) + ".img");
      MakeImage(image, images[i].first, images[i].second);
      FillImage(image, tree.Path("scratch" + std::to_string(i)));
      sources.push_back(image);
      // The image without a label is the one at index 1, so its disk name comes from its file
      // name, image1.img.
      names.push_back(images[i].second.empty() ? "IMAGE1" : images[i].second);
    }
    tree.File("cd/readme.txt", "cd");
    tree.File("cd/Docs/A Long Manual.html", "<html>");
    // The times are set after the files are written, since writing would change them, and before
    // the image is made, so that it takes them over.
    tree.Modified("cd/readme.txt", 1994, 5, 1, 12);
    tree.Modified("cd/Docs/A Long Manual.html", 1994, 5, 2, 12);
    // Needs xorriso on the machine running the tests.
    RunCommand("cd " + Quote(tree.Path("cd").string()) + " && xorriso -as mkisofs -quiet -R -J -V SHAREWARE_1994 -o " +
               Quote(tree.Path("shareware.iso").string()) + " . 2>&1");
    sources.push_back(tree.Path("shareware.iso"));
    // The volume label SHAREWARE_1994 has 14 characters, and a disk name keeps the first 11.
    names.push_back("SHAREWARE_1");
    tree.File("My Stick/README.TXT", "hello");
    tree.File("My Stick/a long name.text", "x");
    tree.File("My Stick/Photos 2019/beach day.jpeg", "jpeg");
    tree.File("My Stick/Photos 2019/OLD.JPG", "old");
    tree.Modified("My Stick/README.TXT", 1985, 3, 1, 12);
    sources.push_back(tree.Path("My Stick"));
    names.push_back("MY STICK");
  }
  // The catalog comes first, then the sources in their order; a test puts options in front.
  std::vector<std::string> Args(const std::string& catalog) const {
    std::vector<std::string> args = {catalog};
    for (const fs::path& s : sources) args.push_back(s.string());
    return args;
  }
};

// OX5-READ, headless, reading each source in turn as drive A: into the catalog OX5-FILE of the
// folder c (made with its options file on the first call).
void ReadWithOx5Read(const fs::path& c, const fs::path& source, const std::string& name) {
  DriveMap drives;
  drives.Map('A', source.string());
  drives.Map('C', c.string());
  drives.current_drive = DriveNumber('C');
  {
    Dos dos(drives);
    // Made only when absent, so later calls for the same folder add to or update the same catalog.
    // The block ends this Dos before the session opens the files.
    if (!dos.Exists("C:OX5-PGM.DTA")) {
      Options defaults;
      SaveOptions(dos, defaults);
      CreateCatalogFile(dos, "C:OX5-FILE.DTA");
    }
  }
  HeadlessSession s(drives, [](Pc& pc) { return ReadProgram(pc).Run(); });
  s.RunToInput();
  s.Type("Y");  // the configuration is right
  // Chooses the menu function that asks for a drive, where ReadWholeDisk takes over.
  s.Type("1");
  ReadWholeDisk(s, "A:\\", name);
  // Escape leaves the drive question; the prompt checked next shows that the menu is back and the
  // read is over. A failed ASSERT leaves only this helper, not the test that called it.
  s.Type("\x1b");
  ASSERT_EQ(s.Text(19, 22, 30), "Press #, first letter or Fkey.") << s.Screen();
}

// A catalog's .DTA with the free space of the disks read from host folders blanked: the host
// changes it between two reads.
std::vector<std::uint8_t> MaskedCatalog(const fs::path& dta, const std::vector<std::string>& folder_disks) {
  std::vector<std::uint8_t> bytes = FileBytes(dta);
  // Starts after record 0, which holds the catalog's own settings and no disk, and stops before a
  // last piece shorter than a record.
  for (std::size_t at = kRecordSize; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    Record r;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize, r.bytes().begin());
    if (r.kind() != kind::kDisk) continue;
    for (const std::string& name : folder_disks) {
      // Disk names are stored padded with blanks to 11 characters, so "MY STICK" is compared as
      // "MY STICK" and three blanks. Only the four bytes at offset 24 of the named disks are
      // zeroed; the free space of the image disks is still compared.
      if (r.disk_name() == (name + std::string(11, ' ')).substr(0, 11))
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at) + 24, 4, 0);
    }
  }
  return bytes;
}

// The catalog's tree, checked clean; it points into bytes, which the caller keeps while it
// uses the tree.
CatalogTree TreeOf(const fs::path& dta, CatalogBytes& bytes) {
  std::string error;
  auto read = ReadHostCatalog(dta, error);
  // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. After a
  // failed read the caller gets an empty tree, and its check of the disk count fails.
  EXPECT_TRUE(read) << error;
  if (!read) return {};
  // Moved into the caller's storage before the walk, so that the tree points to bytes that outlive
  // this function.
  bytes = std::move(*read);
  EXPECT_EQ(Violations(bytes), "");
  return WalkCatalog(bytes);
}

// One run over all five sources is set against five separate sessions of OX5-READ, each adding one
// disk to the reference catalog.
TEST(AddTool, ManyDisksIntoANewCatalogAreTheRecordsOx5ReadMakes) {
  Disks disks;
  FixtureTree c, reference;
  std::vector<std::string> args = {"--create"};
  for (const std::string& a : disks.Args((c.root() / "DISKS.DTA").string())) args.push_back(a);
  const AddRun run = Add(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The sessions take the sources in the order of the run; another order would place the records
  // differently and the byte comparison would fail.
  for (std::size_t i = 0; i < disks.sources.size(); ++i) {
    EXPECT_NE(run.out.find(disks.sources[i].string() + ": disk " + disks.names[i] + " added: files "),
              std::string::npos)
        << run.out;
    ReadWithOx5Read(reference.root(), disks.sources[i], disks.names[i]);
  }
  EXPECT_FALSE(fs::exists(c.root() / "DISKS.DTJ"));
  EXPECT_EQ(MaskedCatalog(c.root() / "DISKS.DTA", {"MY STICK"}),
            MaskedCatalog(reference.root() / "OX5-FILE.DTA", {"MY STICK"}));
  // The long names as OX5-READ keeps them.
  EXPECT_EQ(FileBytes(c.root() / "DISKS.DTL"), FileBytes(reference.root() / "OX5-FILE.DTL"));
  CatalogBytes bytes;
  const CatalogTree tree = TreeOf(c.root() / "DISKS.DTA", bytes);
  ASSERT_EQ(tree.disks.size(), 5u);
  bool long_name = false;
  // Disk 4 is the folder, the last source; the flag stays set once any of its files has the long
  // name.
  for (const auto& path : tree.disks[4].paths) {
    for (const auto& file : path.files) long_name |= tree.LongNameOf(file.index) == "beach day.jpeg";
  }
  EXPECT_TRUE(long_name);
  // No working copy stays behind.
  for (const auto& entry : fs::directory_iterator(c.root()))
    EXPECT_EQ(entry.path().filename().string().find(".ox5-add"), std::string::npos);
}

// A description for a file of the catalog, as OX5-CAT saves one.
void Describe(const fs::path& dta, const std::string& file_name) {
  DriveMap drives;
  drives.Map('C', dta.parent_path().string());
  Dos dos(drives);
  CatalogStore store(dos);
  const std::string name = dta.filename().string();
  // Cutting the last four characters turns DISKS.DTA into DISKS and then DISKS.DT2, so the
  // catalog's name needs a three-letter extension.
  store.SetFileNames("C:" + name, "C:" + name.substr(0, name.size() - 4) + ".DT2");
  store.OpenCatalog();
  // Record 0 is skipped, and the count includes it: with a count of 5 the loop looks at records 1
  // to 4.
  for (int i = 1; i < store.counters().record_count; ++i) {
    store.ReadRecord(i);
    if (store.record().kind() != kind::kFile || store.record().file_name() != file_name) continue;
    store.OpenDescriptions();
    // Descriptions are numbered from 1, so the first one in a new catalog is number 1, the value a
    // later test looks for.
    const int n = store.counters().desc_record_count + 1;
    DescriptionRecord& d = store.description();
    d.Fill(' ');
    d.set_kind(kind::kDescription);
    // The owner is stored one higher than the record index: the file in record 3 is written as
    // owner 4.
    d.set_owner(i + 1);
    d.set_next_free(0);
    d.set_category("KEEP");
    d.set_description("kept across updates");
    store.WriteDescription(n);
    store.counters().desc_record_count = n;
    // WriteRecord takes no index, so the file's record is made the current one again before its
    // link to the description is set and written.
    store.ReadRecord(i);
    store.record().set_description_ref(n);
    store.WriteRecord();
    break;
  }
  store.CloseCatalog();
}

// Both catalogs go through the same steps: a first read, a description, the same changes to the
// folder, and a second read. Any difference in how the two programs update then shows in the
// bytes.
TEST(AddTool, ARunAgainUpdatesAsOx5ReadDoesAndKeepsDescriptions) {
  FixtureTree tree, c, reference;
  tree.File("stick/README.TXT", "hello");
  tree.File("stick/KEEP.TXT", "keep");
  tree.File("stick/GONE.TXT", "gone");
  tree.File("stick/SUB/DEEP.DAT", "deep");
  const fs::path stick = tree.Path("stick");
  const fs::path dta = c.root() / "DISKS.DTA";
  ASSERT_EQ(Add({"--create", dta.string(), stick.string()}).status, 0);
  ReadWithOx5Read(reference.root(), stick, "STICK");
  // Described before the second read, since the update has to carry the link over to the file's
  // record.
  Describe(dta, "KEEP    ");
  Describe(reference.root() / "OX5-FILE.DTA", "KEEP    ");

  fs::remove(tree.Path("stick/GONE.TXT"));
  tree.File("stick/README.TXT", "hello again");
  tree.File("stick/NEW.TXT", "new");
  tree.File("stick/SUB/NEWER.DAT", "newer");
  const AddRun run = Add({"--json", dta.string(), stick.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // KEEP.TXT and DEEP.DAT are the same, README.TXT has grown, GONE.TXT is deleted, and NEW.TXT and
  // NEWER.DAT are new. That leaves 2 + 1 + 2 = 5 files in 2 paths, the root and SUB.
  EXPECT_EQ(run.out, "{\"source\":" + JsonString(stick.string()) +
                         ",\"status\":\"updated\",\"disk\":\"STICK\",\"files\":5,\"paths\":2,"
                         "\"same\":2,\"chng\":1,\"dltd\":1,\"new\":2}\n");
  ReadWithOx5Read(reference.root(), stick, "STICK");
  EXPECT_EQ(MaskedCatalog(dta, {"STICK"}), MaskedCatalog(reference.root() / "OX5-FILE.DTA", {"STICK"}));
  EXPECT_EQ(FileBytes(c.root() / "DISKS.DT2"), FileBytes(reference.root() / "OX5-FILE.DT2"));
  CatalogBytes bytes;
  const CatalogTree after = TreeOf(dta, bytes);
  bool described = false;
  for (const auto& path : after.disks[0].paths) {
    for (const auto& file : path.files) {
      // Reference 1 is the single description written by Describe.
      if (file.record.file_name() == "KEEP    ") described = file.record.description_ref() == 1;
    }
  }
  EXPECT_TRUE(described);
}

TEST(AddTool, AFailingSourceLeavesTheCatalogAsItWasAndTheOthersAreRead) {
  Disks disks;
  // A damaged subdirectory: the root reads, the walk meets the damage after the disk is added.
  const fs::path looped = disks.tree.Path("looped.img");
  MakeImage(looped, 360, "LOOPED");
  FillImage(looped, disks.tree.Path("scratch-looped"));
  LoopRootEntryChain(looped, "GAMES      ");
  disks.tree.File("garbage.img", std::string(4096, 'x'));
  disks.tree.Dir("empty");
  FixtureTree c;
  const fs::path dta = c.root() / "DISKS.DTA";
  // The four failing sources stand between two good ones, so the last disk shows that the run goes
  // on after each kind of failure.
  const AddRun run = Add({"--create", dta.string(), disks.sources[0].string(), looped.string(),
                          disks.tree.Path("garbage.img").string(), disks.tree.Path("missing").string(),
                          disks.tree.Path("empty").string(), disks.sources[4].string()});
  // Status 1 tells of sources that could not be read while the catalog itself was usable; 2 is for
  // a run refused as a whole.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(looped.string() +
                         ": not read: damaged image: *** Error 31 reading directory ***; Filespec=A:\\GAMES\\*.*"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("garbage.img: not read: damaged image: DISK not ready"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("missing: not read: not found"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("empty: not read: nothing to read: the disk has no entries"), std::string::npos) << run.err;
  CatalogBytes bytes;
  const CatalogTree tree = TreeOf(dta, bytes);
  ASSERT_EQ(tree.disks.size(), 2u);
  EXPECT_EQ(tree.disks[0].record.disk_name(), "GAMES      ");
  EXPECT_EQ(tree.disks[1].record.disk_name(), "MY STICK   ");

  // The same two disks read alone make the same catalog: nothing of the others stayed.
  FixtureTree alone;
  ASSERT_EQ(
      Add({"--create", (alone.root() / "DISKS.DTA").string(), disks.sources[0].string(), disks.sources[4].string()})
          .status,
      0);
  EXPECT_EQ(MaskedCatalog(dta, {"MY STICK"}), MaskedCatalog(alone.root() / "DISKS.DTA", {"MY STICK"}));
}

// The store opened here stays open to the end of the test, so the catalog is in use while Add
// runs, although both are in one process.
TEST(AddTool, ACatalogOpenInAProgramIsRefusedAsTheProgramsRefuseIt) {
  FixtureTree tree;
  tree.File("stick/README.TXT", "hello");
  const fs::path dta = tree.root() / "DISKS.DTA";
  ASSERT_EQ(Add({"--create", dta.string(), tree.Path("stick").string()}).status, 0);
  const std::vector<std::uint8_t> before = FileBytes(dta);
  Dos dos(tree.Drives());
  CatalogStore holder(dos);
  holder.SetFileNames("C:DISKS.DTA", "C:DISKS.DT2");
  holder.OpenCatalog();
  const AddRun run = Add({dta.string(), tree.Path("stick").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "ox5-add: " + dta.string() + ": Catalog in use by another program.\n");
  // A refused run must not have touched a byte.
  EXPECT_EQ(FileBytes(dta), before);
}

TEST(AddTool, AFullCatalogStopsWithWhereAndWhatWasKept) {
  FixtureTree tree;
  tree.File("small/ONE.TXT", "1");
  // Too many for the space left: BIG needs at least 33 records, for the disk, two paths and thirty
  // files. The catalog is filled to ten below the limit and the small disk takes three of those,
  // so the room runs out among the files of DIR.
  for (int i = 0; i < 30; ++i) tree.File("big/DIR/F" + std::to_string(i) + ".TXT", "x");
  tree.File("after/TWO.TXT", "2");
  // A catalog with room for the small disk (disk, root path, one file) and a few more.
  CatalogBuilder builder;
  const int disk = builder.AddDisk("FILLER");
  const int path = builder.AddPath(disk, "            ", 0);
  while (builder.record_count() < kMaxRecords - 10) builder.AddFile(path, "FILL", "DAT");
  const fs::path dta = tree.root() / "DISKS.DTA";
  {
    // The block closes the stream, so the whole file is on disk before Add opens it.
    std::ofstream out(dta, std::ios::binary);
    const CatalogBytes bytes = builder.Bytes();
    out.write(reinterpret_cast<const char*>(bytes.dta.data()), static_cast<std::streamsize>(bytes.dta.size()));
  }
  const AddRun run =
      Add({dta.string(), tree.Path("small").string(), tree.Path("big").string(), tree.Path("after").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(tree.Path("big").string() + ": not read: Catalog full"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("The read stopped in \\DIR of disk BIG"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(tree.Path("after").string() + ": not read: the catalog is full"), std::string::npos)
      << run.err;
  // The disk read before is the small one and the source not read is "after"; the one that filled
  // the catalog is counted in neither number.
  EXPECT_NE(run.err.find("the catalog is full: the reading stopped in " + tree.Path("big").string() +
                         "; the catalog keeps what it held before that source; read before it in this run: 1 disks; "
                         "not read after it: 1 sources"),
            std::string::npos)
      << run.err;
  CatalogBytes bytes;
  const CatalogTree after = TreeOf(dta, bytes);
  // FILLER and SMALL remain: the part of BIG already added has been taken out again.
  ASSERT_EQ(after.disks.size(), 2u);
  EXPECT_EQ(after.disks[1].record.disk_name(), "SMALL      ");
}

TEST(AddTool, NamesNewDisksAndCatalogOptions) {
  FixtureTree tree;
  tree.File("stick/README.TXT", "hello");
  const std::string stick = tree.Path("stick").string();
  const fs::path dta = tree.root() / "NEW.DTA";
  // Without --create a missing catalog is an error, and no file may be left behind by the attempt.
  const AddRun missing = Add({dta.string(), stick});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no such catalog (--create makes a new one)"), std::string::npos);
  EXPECT_FALSE(fs::exists(dta));

  // The catalog is given without its extension and becomes NEW.DTA; the length of 40 is looked up
  // again at the end of the test.
  ASSERT_EQ(
      Add({"--create", "--desc-length", "40", (tree.root() / "NEW").string(), "--name", "backup 1", stick}).status, 0);
  // The catalog is the same file by its DOS name in any case: never made anew.
  const std::vector<std::uint8_t> made = FileBytes(dta);
  // Status 1 comes from the missing source, so the catalog itself was found and opened. The check
  // for new.dta needs a host file system that tells upper and lower case apart.
  const AddRun lower = Add({"--create", (tree.root() / "new.dta").string(), tree.Path("missing").string()});
  EXPECT_EQ(lower.status, 1);
  EXPECT_EQ(FileBytes(dta), made);
  EXPECT_FALSE(fs::exists(tree.root() / "new.dta"));
  // With --new a second disk of the same name is added; without it, the next run finds the name in
  // any case and updates.
  ASSERT_EQ(Add({"--new", dta.string(), stick, "--name", "BACKUP 1"}).status, 0);
  const AddRun again = Add({dta.string(), stick, "--name", "backup 1"});
  EXPECT_NE(again.out.find("disk BACKUP 1 updated"), std::string::npos) << again.out;
  CatalogBytes bytes;
  const CatalogTree catalog = TreeOf(dta, bytes);
  // Three runs read the folder, but only the first two added a disk.
  ASSERT_EQ(catalog.disks.size(), 2u);
  EXPECT_EQ(catalog.disks[0].record.disk_name(), "BACKUP 1   ");
  EXPECT_EQ(catalog.disks[1].record.disk_name(), "BACKUP 1   ");
  // Record 0 keeps the length chosen when the catalog was made, through all the later runs.
  EXPECT_EQ(ImageRecord(bytes.dta, 0).desc_record_length(), 40);
}

TEST(AddTool, CommandLineErrors) {
  // In order: nothing at all, no source, one name for two sources, a length without --create, a
  // length of 14, a length that is no number, an unknown option, a blank name, and --help beside a
  // catalog.
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"CAT.DTA"},
      {"--name", "X", "CAT.DTA", "a", "b"},
      {"--desc-length", "40", "CAT.DTA", "a"},
      {"--create", "--desc-length", "14", "CAT.DTA", "a"},
      {"--create", "--desc-length", "x", "CAT.DTA", "a"},
      {"--frobnicate", "CAT.DTA", "a"},
      {"--name", " ", "CAT.DTA", "a"},
      {"--help", "CAT.DTA"},
  };
  for (const auto& args : wrong) {
    std::string error;
    EXPECT_FALSE(ParseAddArguments(args, error)) << ::testing::PrintToString(args);
    EXPECT_NE(error, "");
  }
  std::string error;
  const auto request = ParseAddArguments({"cats/music", "a", "b"}, error);
  ASSERT_TRUE(request);
  // The missing extension is added; the folder and the case of the name stay as typed.
  EXPECT_EQ(request->catalog, "cats/music.DTA");
  EXPECT_EQ(request->sources, (std::vector<std::string>{"a", "b"}));
}

TEST(AddTool, DiskNamesFromSources) {
  // The last part of the path is used, without its last extension, in upper case and cut to 11
  // characters. Each character outside ASCII gives one underscore however many bytes it has: the
  // last case is 8 bytes but 4 letters. A leading dot does not start an extension.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/images/games.img", "GAMES"},
      {"shareware-collection-1994.iso", "SHAREWARE-C"},
      {"/mnt/My Stick/", "MY STICK"},
      {"disk.tar.gz", "DISK.TAR"},
      {"caf\xc3\xa9.zip", "CAF_"},
      {".hidden", ".HIDDEN"},
      {"\xd0\xb4\xd0\xb8\xd1\x81\xd0\xba", "____"},
  };
  for (const auto& [source, name] : cases) EXPECT_EQ(DiskNameOf(source), name) << source;
  // A folder keeps its dot.
  FixtureTree tree;
  // The folder has to exist, as by its name alone ".11" would be dropped like an extension.
  tree.Dir("python3.11");
  EXPECT_EQ(DiskNameOf(tree.Path("python3.11").string()), "PYTHON3.11");
}

}  // namespace
}  // namespace ox5
