// OX5-COPY run headless: the questions, the grid, and the new catalog it writes, checked with
// the catalog checker and compared with the source's chosen disks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "catalog/catalog_check.h"
#include "catalog/long_names.h"
#include "catalog/options.h"
#include "copy/copy_program.h"
#include "platform/pc/headless.h"
#include "tests/support/catalog_tree.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/screen_reference.h"

namespace ox5 {
namespace {

using testing::FixtureCatalog;
using testing::FixtureDisk;
using testing::FixtureEntry;
using testing::FixturePath;
using testing::Layout;

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Four disks, chained out of name order; paths with and without files; descriptions on every
// kind of entry, one longer than ten characters.
FixtureCatalog Source() {
  FixtureCatalog c;
  c.disks = {
      FixtureDisk{
          "ZEBRA",
          4,
          100,
          "Games",
          "The zebra disk",
          {FixturePath{"",
                       0,
                       3000,
                       "",
                       "",
                       {FixtureEntry{"ZED", "COM", 0x20, 1922, 1000, "Tool", "Zebra editor with a long text"},
                        FixtureEntry{"README", "   ", 0x01, 0, 2000, "", ""}}},
           FixturePath{"GAMES", 1, 500, "Fun", "", {FixtureEntry{"PAC", "EXE", 0x20, 3000, 500, "", "Eats dots"}}},
           FixturePath{"EMPTY", 1, 0, "", "", {}},
           FixturePath{"SUB.DIR", 2, 7, "", "", {FixtureEntry{"X", "", 0x22, 40, 7, "", ""}}}}},
      FixtureDisk{"ALPHA",
                  2,
                  300,
                  "",
                  "",
                  {FixturePath{"",
                               0,
                               30,
                               "",
                               "",
                               {FixtureEntry{"A1", "TXT", 0x20, 10, 10, "Text", ""},
                                FixtureEntry{"A2", "TXT", 0x20, 11, 20, "", ""}}}}},
      FixtureDisk{"MIDDLE", 5, 20000, "", "Hard disk", {FixturePath{"", 0, 0, "", "", {}}}},
      FixtureDisk{
          "BETA", 1, 9, "", "", {FixturePath{"", 0, 1, "", "", {FixtureEntry{"B", "BAT", 0x20, 5, 1, "", ""}}}}},
  };
  return c;
}

// The source's disks of the given names, in name order, with descriptions of width D: what
// the copy must hold.
FixtureCatalog Expected(FixtureCatalog c, std::vector<std::string> names, int width) {
  std::vector<FixtureDisk> kept;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    for (const FixtureDisk& d : c.disks)
      if (d.name == name) kept.push_back(d);
  c.disks = kept;
  c.desc_width = width;
  return c;
}

class CopyTest : public ::testing::Test {
 protected:
  CopyTest() {
    drives_.Map('C', root_.string());
    drives_.current_drive = 3;
    Dos dos(drives_);
    Options defaults;
    SaveOptions(dos, defaults);
  }

  HeadlessSession& Start() {
    session_ = std::make_unique<HeadlessSession>(drives_, [](Pc& pc) { return CopyProgram(pc).Run(); });
    session_->RunToInput();
    return *session_;
  }
  // Answers the three questions; the grid or a message follows.
  HeadlessSession& Answer(std::string_view source, std::string_view target, std::string_view width) {
    HeadlessSession& s = Start();
    s.Type(std::string(source) + "\r");
    s.Type(std::string(target) + "\r");
    s.Type(std::string(width) + "\r");
    return s;
  }
  // The grid keys, Esc, then a key at the end prompt that ends the program.
  void FinishGrid(HeadlessSession& s, const std::function<void()>& marks = {}) {
    if (marks) marks();
    s.Type("\x1b");
    ASSERT_EQ(s.Text(25, 29, 27), "Press any key to continue: ") << s.Screen();
    s.Type("x");
    ASSERT_TRUE(s.finished()) << s.Screen();
  }

  std::filesystem::path File(std::string_view name) const { return root_ / name; }

  void ExpectCopyOf(const FixtureCatalog& expected) {
    ReadBackChecked(drives_, "C:NEW");
    const CatalogBytes copy = testing::ReadPair(File("NEW"));  // the two files alone
    const CatalogBytes want = testing::BuildTree(expected, Layout::kCompact).Bytes();
    EXPECT_EQ(RenderTree(copy), RenderTree(want));
    // The copy is written in tree order with no free records: the very bytes of that layout.
    EXPECT_EQ(copy.dta, want.dta);
    EXPECT_EQ(copy.dt2, want.dt2);
  }

  FixtureTree tree_;
  const std::filesystem::path root_ = tree_.root();
  DriveMap drives_;
  std::unique_ptr<HeadlessSession> session_;
};

TEST_F(CopyTest, TitleScreenAsksTheThreeQuestions) {
  HeadlessSession& s = Start();
  EXPECT_EQ(s.Text(1, 29, 18), " O R B I N E X - 5");
  EXPECT_EQ(s.Text(5, 23, 33), std::string(33, '\xCD'));
  EXPECT_EQ(s.Text(7, 27, 27), "Copy All or Part of Catalog");
  EXPECT_EQ(s.Text(8, 27, 27), "     to a New Catalog      ");
  EXPECT_EQ(s.Text(10, 18, 40), "Drive and filename of your OX5 catalog? ");
  EXPECT_EQ(s.Text(12, 33, 14), "          .DTA");
  EXPECT_EQ(s.Attr(12, 33), 0x70);
  s.Type("SRC\r");
  EXPECT_EQ(s.Text(14, 18, 43), "Drive and name to use for the NEW catalog? ");
  s.Type("NEW.XYZ\r");
  EXPECT_EQ(s.Text(18, 18, 47), "What should NEW maximum description length be? ");
  EXPECT_EQ(s.Text(20, 33, 12), "(0 - 49)    ");
  EXPECT_EQ(s.cursor_row(), 20);
  EXPECT_EQ(s.cursor_col(), 43);
}

TEST_F(CopyTest, OptionsAreFoundOnTheDriveTheUserNamesAndGiveTheColours) {
  std::filesystem::remove(File("OX5-PGM.DTA"));
  const auto a = root_ / "a";
  std::filesystem::create_directory(a);
  drives_.Map('A', a.string());
  {
    Dos dos(drives_);
    Options options;
    options[opt::kProgramDrive] = "A:";
    options[opt::kForeground] = " 14";
    options[opt::kBackground] = " 1";
    options[opt::kHighlight] = " 15";
    SaveOptions(dos, options);
  }
  HeadlessSession& s = Start();
  EXPECT_EQ(s.Text(12, 20, 36), "Enter drive containing OX5-PGM.DTA: ");
  s.Type("B\r");  // not there either: said so, and asked again
  EXPECT_EQ(s.Text(12, 20, 36), "Enter drive containing OX5-PGM.DTA: ");
  EXPECT_EQ(s.Text(14, 20, 30), "No OX5-PGM.DTA on drive B:.   ");
  s.Type("A\r");
  EXPECT_EQ(s.Text(1, 29, 18), " O R B I N E X - 5");
  EXPECT_EQ(s.Attr(1, 29), 0x1E);   // yellow on blue
  EXPECT_EQ(s.Attr(12, 33), 0x61);  // reverse: (foreground AND 7) behind, background in front
}

TEST_F(CopyTest, EscAtTheOptionsDriveQuestionEndsTheProgram) {
  std::filesystem::remove(File("OX5-PGM.DTA"));
  HeadlessSession& s = Start();
  EXPECT_EQ(s.Text(12, 20, 36), "Enter drive containing OX5-PGM.DTA: ");
  s.Type("\x1b");
  ASSERT_TRUE(s.finished()) << s.Screen();
  EXPECT_EQ(s.exit_status(), 0);
}

// Catalogs named with their folders make the title longer than its row: it is cut at column 80.
TEST_F(CopyTest, TheTitleOfLongCatalogNamesStaysOnItsRow) {
  std::filesystem::create_directories(File("CATALOGS/ARCHIVE1"));
  testing::WriteFixture(File("CATALOGS/ARCHIVE1/SRC"), Source(), Layout::kCompact);
  HeadlessSession& s = Answer("C:\\CATALOGS\\ARCHIVE1\\SRC", "C:\\CATALOGS\\ARCHIVE1\\NEW", "");
  ASSERT_EQ(s.Text(1, 1, 34), "  ORBINEX 5 - Copy Catalog        ") << s.Screen();
  EXPECT_EQ(s.Text(1, 35, 46), "from 'C:\\CATALOGS\\ARCHIVE1\\SRC.DTA'  to 'C:\\CA");
  EXPECT_EQ(s.Row(2), std::string(80, ' '));
  FinishGrid(s);
}

TEST_F(CopyTest, EmptyAnswersEndTheProgramOrGoBack) {
  HeadlessSession& s = Start();
  s.Type("SRC\r\r");  // no new name: back to the first question
  EXPECT_EQ(s.Text(12, 33, 14), "          .DTA");
  EXPECT_EQ(s.cursor_row(), 12);
  s.Type("\r");
  EXPECT_TRUE(s.finished());
}

TEST_F(CopyTest, CopiesAllDisksInNameOrderWhateverTheSourceOrder) {
  testing::WriteFixture(File("SRC"), Source(), Layout::kScattered);
  ReadBackChecked(drives_, "C:SRC");
  HeadlessSession& s = Answer("SRC", "NEW", "");
  EXPECT_EQ(s.Text(1, 1, 34), "  ORBINEX 5 - Copy Catalog        ");
  EXPECT_EQ(s.Text(1, 35, 28), "from 'SRC.DTA'  to 'NEW.DTA'");
  EXPECT_EQ(s.Attr(1, 1), 0x0F);
  EXPECT_EQ(s.Row(3), PadRight("  Diskname       Diskname       Diskname       Diskname       Diskname", 80));
  const std::string group(14, '\xCD');
  EXPECT_EQ(s.Text(4, 1, 75), group + "\xD8" + group + "\xD8" + group + "\xD8" + group + "\xD8" + group + " ");
  EXPECT_EQ(s.Text(25, 1, 73), "Use cursor keys to position;  S=Select  E=Exclude  ESCape when finished  ");
  EXPECT_EQ(s.Attr(25, 1), 0x70);
  EXPECT_EQ(s.Text(5, 3, 11), "ALPHA      ");
  EXPECT_EQ(s.Text(5, 18, 11), "BETA       ");
  EXPECT_EQ(s.Text(5, 48, 11), "ZEBRA      ");
  FinishGrid(s);
  ExpectCopyOf(Expected(Source(), {"ALPHA", "BETA", "MIDDLE", "ZEBRA"}, 49));
}

TEST_F(CopyTest, MarksChooseTheDisks) {
  struct Case {
    std::string name;
    std::vector<Key> keys;  // the cursor starts on ALPHA; a character moves it one cell on
    std::vector<std::string> copied;
  };
  const Key S = key::Ascii('S'), E = key::Ascii('e'), right = key::Extended(key::kRight),
            left = key::Extended(key::kLeft);
  const Case cases[] = {
      {"only the S disks", {S, right, key::Ascii('s')}, {"ALPHA", "MIDDLE"}},
      {"E excluded", {right, E}, {"ALPHA", "MIDDLE", "ZEBRA"}},
      {"S then E on one disk", {S, S, left, E}, {"ALPHA"}},
      {"every disk excluded", {E, E, E, E}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteFixture(File("SRC"), Source(), Layout::kScattered);
    std::filesystem::remove(File("NEW.DTA"));
    std::filesystem::remove(File("NEW.DT2"));
    HeadlessSession& s = Answer("SRC", "NEW", "");
    FinishGrid(s, [&] {
      for (const Key& k : c.keys) s.Key(k);
      s.RunToInput();
    });
    ExpectCopyOf(Expected(Source(), c.copied, 49));
  }
}

TEST_F(CopyTest, DescriptionsAreCutOrPaddedToTheNewLength) {
  for (auto [from, to, typed] : {std::tuple{49, 10, "10"}, std::tuple{20, 40, "40"}}) {
    SCOPED_TRACE(typed);
    FixtureCatalog source = Source();
    source.desc_width = from;
    testing::WriteFixture(File("SRC"), source, Layout::kScattered);
    std::filesystem::remove(File("NEW.DTA"));
    HeadlessSession& s = Answer("SRC", "NEW", typed);
    FinishGrid(s);
    // The texts as the source holds them, in records of the new length.
    FixtureCatalog held = Source();
    auto cut = [from = static_cast<std::size_t>(from)](std::string& text) {
      text = text.substr(0, std::min(text.size(), from));
    };
    cut(held.header_text);
    for (FixtureDisk& d : held.disks) {
      cut(d.description);
      for (FixturePath& p : d.paths) {
        cut(p.description);
        for (FixtureEntry& f : p.files) cut(f.description);
      }
    }
    ExpectCopyOf(Expected(held, {"ALPHA", "BETA", "MIDDLE", "ZEBRA"}, to));
  }
}

TEST_F(CopyTest, EscWhileCopyingLeavesTheRemainingDisksWithoutPaths) {
  testing::WriteFixture(File("SRC"), Source(), Layout::kScattered);
  HeadlessSession& s = Answer("SRC", "NEW", "");
  s.Keys("\x1b");  // waiting when the copying starts: it stops before the first disk
  FinishGrid(s);
  FixtureCatalog no_paths = Expected(Source(), {"ALPHA", "BETA", "MIDDLE", "ZEBRA"}, 49);
  for (FixtureDisk& d : no_paths.disks) d.paths.clear();
  ExpectCopyOf(no_paths);
}

TEST_F(CopyTest, EndedAtTheGridLeavesNoHalfMadeCatalogButAFinishedCopyStays) {
  testing::WriteFixture(File("SRC"), Source(), Layout::kScattered);
  const CatalogBytes source = testing::ReadPair(File("SRC"));
  HeadlessSession& s = Answer("SRC", "NEW", "");
  ASSERT_EQ(s.Text(25, 1, 28), "Use cursor keys to position;") << s.Screen();
  session_.reset();  // a hang-up at the grid: nothing of the new catalog was written
  EXPECT_EQ(FolderNames(root_), (std::vector<std::string>{"OX5-PGM.DTA", "SRC.DT2", "SRC.DTA"}));
  EXPECT_EQ(testing::ReadPair(File("SRC")).dta, source.dta);
  EXPECT_EQ(testing::ReadPair(File("SRC")).dt2, source.dt2);

  HeadlessSession& again = Answer("SRC", "NEW", "");
  again.Type("\x1b");
  ASSERT_EQ(again.Text(25, 29, 27), "Press any key to continue: ") << again.Screen();
  session_.reset();  // a hang-up at the end prompt: the copy is complete
  ExpectCopyOf(Expected(Source(), {"ALPHA", "BETA", "MIDDLE", "ZEBRA"}, 49));
}

// The names shown while writing are cleared before the end prompt, which stands alone on row
// 25; the grid page's empty second row says what was copied.
TEST_F(CopyTest, TheLastScreenSaysWhatWasCopiedWithTheEndPromptAlone) {
  testing::WriteFixture(File("SRC"), Source(), Layout::kScattered);
  HeadlessSession& s = Answer("SRC", "NEW", "");
  s.Type("\x1b");
  EXPECT_EQ(s.Text(25, 1, 80), std::string(28, ' ') + "Press any key to continue: " + std::string(25, ' '));
  EXPECT_EQ(s.Text(2, 1, 52), "  4 DISKs, 7 paths and 7 FILEs copied to 'NEW.DTA'  ");
  EXPECT_EQ(s.Text(1, 3, 26), "ORBINEX 5 - Copy Catalog  ");
  s.Type("x");
  EXPECT_TRUE(s.finished());
}

TEST_F(CopyTest, SourceWithoutCatalogDescriptionGetsABlankRecordOne) {
  FixtureCatalog source = Source();
  source.header_description = false;
  testing::WriteFixture(File("SRC"), source, Layout::kScattered);
  HeadlessSession& s = Answer("SRC", "NEW", "12");
  FinishGrid(s);
  const CatalogBytes copy = ReadBackChecked(drives_, "C:NEW");
  EXPECT_EQ(Record(std::span<const std::uint8_t, kRecordSize>(copy.dta.data(), kRecordSize)).description_ref(), 1);
  ASSERT_TRUE(copy.dt2);
  const std::vector<std::uint8_t> blank_one(copy.dt2->begin(), copy.dt2->begin() + 27);
  std::vector<std::uint8_t> want(27, ' ');
  want[0] = 'S';
  want[1] = 1;  // owner 1, as the description editor keeps the catalog's own record
  want[2] = want[3] = want[4] = 0;
  EXPECT_EQ(blank_one, want);
  EXPECT_EQ(DescriptionOf(copy, 2).description, PadRight("Hard disk", 12));  // the next in tree order
}

TEST_F(CopyTest, ExistingNewCatalogIsOnlyReplacedWhenTheUserSaysSo) {
  testing::WriteFixture(File("SRC"), Source(), Layout::kScattered);
  std::ofstream(File("NEW.DTA")) << "old catalog";
  std::ofstream(File("NEW.DT2")) << "old descriptions";
  HeadlessSession& s = Answer("SRC", "NEW", "");
  EXPECT_EQ(s.Text(22, 22, 33), "'NEW.DTA' Catalog already exists.");
  EXPECT_EQ(s.Text(23, 32, 14), "Re-use? (Y/N) ");
  s.Type("n");
  EXPECT_EQ(s.Text(25, 29, 27), "Press any key to continue: ");
  EXPECT_EQ(testing::ReadPair(File("NEW")).dta,
            std::vector<std::uint8_t>({'o', 'l', 'd', ' ', 'c', 'a', 't', 'a', 'l', 'o', 'g'}));
  EXPECT_EQ(testing::ReadPair(File("NEW")).dt2->size(), 16u);
  s.Type("\x1b");  // Esc: another copy, and this time "Y"
  s.Type("SRC\rNEW\r\r");
  s.Type("Y");
  FinishGrid(s);
  ExpectCopyOf(Expected(Source(), {"ALPHA", "BETA", "MIDDLE", "ZEBRA"}, 49));
}

// Each long name of a walked catalog by where its entry stands: "disk|path|name.ext" ("" for a path).
std::map<std::string, std::string> LongNamesByPlace(const CatalogBytes& catalog) {
  std::map<std::string, std::string> places;
  const CatalogTree tree = WalkCatalog(catalog);
  for (const auto& disk : tree.disks) {
    for (const auto& path : disk.paths) {
      const std::string at = disk.record.disk_name() + "|" + path.full_path + "|";
      if (!tree.LongNameOf(path.index).empty()) places[at] = tree.LongNameOf(path.index);
      for (const auto& file : path.files) {
        if (!tree.LongNameOf(file.index).empty()) places[at + ShownFileName(file.record)] = tree.LongNameOf(file.index);
      }
    }
  }
  return places;
}

TEST_F(CopyTest, TheLongNamesOfTheCopiedDisksGoWithThemToTheirNewRecords) {
  testing::WriteFixture(File("SRC"), Source(), Layout::kScattered);
  CatalogBytes source = testing::ReadPair(File("SRC"));
  const std::map<std::string, std::string> host_names = {{"GAMES", "My Games"},           {"SUB.DIR", "sub.dir (old)"},
                                                         {"ZED.COM", "Zebra editor.com"}, {"X", "x marks the spot"},
                                                         {"A1.TXT", "alpha one.txt"},     {"B.BAT", "b.bat"}};
  for (const auto& disk : WalkCatalog(source).disks) {
    for (const auto& path : disk.paths) {
      auto add = [&](int index, const Record& r, const std::string& shown) {
        if (const auto at = host_names.find(shown); at != host_names.end())
          source.long_names.Set(index, {r.kind(), RecordNameField(r), r.parent(), at->second});
      };
      add(path.index, path.record, ShownText(path.record.dir_name()));
      for (const auto& file : path.files) {
        add(file.index, file.record, ShownFileName(file.record));
        // Made under another parent: an entry that no longer holds is not carried.
        if (ShownFileName(file.record) == "README")
          source.long_names.Set(file.index, {'F', RecordNameField(file.record), path.index + 1, "read me"});
      }
    }
  }
  ASSERT_EQ(source.long_names.size(), 7u);
  tree_.File("SRC.DTL", FormatLongNames(source.long_names));

  HeadlessSession& s = Answer("SRC", "NEW", "");
  FinishGrid(s, [&] {
    s.Key(key::Extended(key::kRight));
    s.Key(key::Ascii('E'));  // BETA stays behind
    s.RunToInput();
  });
  ExpectCopyOf(Expected(Source(), {"ALPHA", "MIDDLE", "ZEBRA"}, 49));

  // Every entry of the copy holds for the copy's own records, and each stands where its
  // source entry stood.
  CatalogBytes copy = testing::ReadPair(File("NEW"));
  copy.long_names = ParseLongNames(tree_.Read("NEW.DTL"));
  EXPECT_EQ(copy.long_names.size(), 5u);
  EXPECT_EQ(ValidLongNames(copy.long_names, copy.dta).size(), copy.long_names.size());
  std::map<std::string, std::string> carried = LongNamesByPlace(source);
  std::erase_if(carried, [](const auto& place) { return place.first.starts_with("BETA"); });
  EXPECT_EQ(LongNamesByPlace(copy), carried);
}

TEST_F(CopyTest, AReusedNewCatalogStaysUntilTheCopyReplacesIt) {
  const std::string old_names = FormatLongNames({{3, {'F', "PAC     EXE", 2, "pac-man.exe"}}});
  // Re-use: the old files stay when the copy then stops at a damaged source.
  testing::WriteFixture(File("SRC"), Source(), Layout::kCompact);
  CatalogBytes bytes = testing::ReadPair(File("SRC"));
  bytes.dta[13 * kRecordSize + 28] = 3;  // a path's file count that its chain does not bear out
  std::ofstream(File("SRC.DTA"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.dta.data()), static_cast<std::streamsize>(bytes.dta.size()));
  tree_.File("NEW.DTA", "old catalog");
  tree_.File("NEW.DTL", old_names);
  HeadlessSession& s = Answer("SRC", "NEW", "");
  ASSERT_EQ(s.Text(23, 32, 14), "Re-use? (Y/N) ") << s.Screen();
  s.Type("Y");
  EXPECT_EQ(s.Text(12, 21, 20), "Error  211  at line ") << s.Screen();
  EXPECT_EQ(tree_.Read("NEW.DTA"), "old catalog");
  EXPECT_EQ(tree_.Read("NEW.DTL"), old_names);
  s.Type("x");

  // A hang-up at the grid leaves them too...
  testing::WriteFixture(File("SRC"), Source(), Layout::kCompact);
  Answer("SRC", "NEW", "").Type("Y");
  session_.reset();
  EXPECT_EQ(tree_.Read("NEW.DTA"), "old catalog");
  EXPECT_EQ(tree_.Read("NEW.DTL"), old_names);
  // ...and a finished copy of a catalog without long names replaces them by none.
  HeadlessSession& done = Answer("SRC", "NEW", "");
  done.Type("Y");
  FinishGrid(done);
  EXPECT_TRUE(tree_.Exists("NEW.DTA"));
  EXPECT_FALSE(tree_.Exists("NEW.DTL"));
}

TEST_F(CopyTest, NewNameEqualToTheSourceIsRefused) {
  testing::WriteFixture(File("SRC"), Source(), Layout::kScattered);
  const CatalogBytes before = testing::ReadPair(File("SRC"));
  HeadlessSession& s = Start();
  s.Type("SRC\rsrc.dta\r");
  EXPECT_EQ(s.Text(22, 22, 40), "The NEW catalog needs a name of its own.");
  EXPECT_EQ(s.cursor_row(), 16);
  s.Type("NEW\r");
  EXPECT_EQ(s.Text(22, 22, 40), std::string(40, ' '));
  s.Type("\r");
  FinishGrid(s);
  EXPECT_EQ(testing::ReadPair(File("SRC")).dta, before.dta);
  ExpectCopyOf(Expected(Source(), {"ALPHA", "BETA", "MIDDLE", "ZEBRA"}, 49));
}

TEST_F(CopyTest, TheSourceThroughAnotherDriveIsRefused) {
  // Another drive letter for the same folder, or a link to it, still names the source: creating
  // the new files would empty it before it is read.
  testing::WriteFixture(File("SRC"), Source(), Layout::kScattered);
  const CatalogBytes before = testing::ReadPair(File("SRC"));
  std::filesystem::create_directory_symlink(root_, root_ / "LINK");
  drives_.Map('D', (root_ / "LINK").string());
  drives_.Map('E', root_.string());
  for (const char* name : {"D:SRC", "e:src"}) {
    HeadlessSession& s = Start();
    s.Type("SRC\r" + std::string(name) + "\r");
    EXPECT_EQ(s.Text(22, 22, 40), "The NEW catalog needs a name of its own.") << name;
    s.Type("NEW\r\r");
    FinishGrid(s);
    EXPECT_EQ(testing::ReadPair(File("SRC")).dta, before.dta) << name;
    EXPECT_EQ(testing::ReadPair(File("SRC")).dt2, before.dt2) << name;
  }
}

TEST_F(CopyTest, AnswersCanBeCorrectedAsTheyAreTyped) {
  testing::WriteFixture(File("SRC"), Source(), Layout::kScattered);
  HeadlessSession& s = Start();
  s.Type("JUNK");
  EXPECT_EQ(s.Text(12, 33, 4), "JUNK");
  s.Type("\x1b");  // Esc wipes the answer
  EXPECT_EQ(s.Text(12, 33, 14), "          .DTA");
  EXPECT_EQ(s.Attr(12, 33), 0x70);
  EXPECT_EQ(s.cursor_col(), 33);
  s.Keys("SRCX\b");        // Backspace takes back the last character
  s.Extended(key::kLeft);  // extended keys are not part of an answer
  s.Type("\rNEW\r\r");
  EXPECT_EQ(s.Text(1, 35, 28), "from 'SRC.DTA'  to 'NEW.DTA'") << s.Screen();
}

// An empty or 0 answer takes the default: 49 until a catalog was opened, then the width of
// the last source opened. So a source of width 0 copied a second time gives a width-0 copy.
TEST_F(CopyTest, DescriptionLengthDefaultIsTheLastSourceOpened) {
  FixtureCatalog narrow = Source();
  narrow.desc_width = 0;
  testing::WriteFixture(File("SRC"), narrow, Layout::kCompact);
  // What a width-0 source holds: categories, and blanks in place of the descriptions.
  FixtureCatalog held = narrow;
  auto blank = [](std::string& text) { text = text.empty() ? "" : " "; };
  blank(held.header_text);
  for (FixtureDisk& d : held.disks) {
    blank(d.description);
    for (FixturePath& p : d.paths) {
      blank(p.description);
      for (FixtureEntry& f : p.files) blank(f.description);
    }
  }
  HeadlessSession& s = Answer("SRC", "NEW", "0");
  s.Type("\x1b");
  ASSERT_EQ(s.Text(25, 29, 27), "Press any key to continue: ") << s.Screen();
  ExpectCopyOf(Expected(held, {"ALPHA", "BETA", "MIDDLE", "ZEBRA"}, 49));
  s.Type("\x1b");  // Esc at the end prompt: another copy
  s.Type("SRC\rNEW\r\r");
  s.Type("Y");
  FinishGrid(s);
  ExpectCopyOf(Expected(held, {"ALPHA", "BETA", "MIDDLE", "ZEBRA"}, 0));
  EXPECT_EQ(Record(std::span<const std::uint8_t, kRecordSize>(testing::ReadPair(File("NEW")).dta.data(), kRecordSize))
                .desc_record_length(),
            15);
}

TEST_F(CopyTest, DescriptionLengthOutsideTheRangeIsAskedAgain) {
  testing::WriteFixture(File("SRC"), Source(), Layout::kScattered);
  HeadlessSession& s = Answer("SRC", "NEW", "75");
  EXPECT_EQ(s.Text(20, 43, 2), "  ");
  EXPECT_EQ(s.cursor_col(), 43);
  s.Type("Y-+ ");  // a number field: only digits are taken
  EXPECT_EQ(s.Text(20, 43, 2), "  ");
  EXPECT_EQ(s.cursor_col(), 43);
  s.Type("0\r");  // 0: the default, 49 before any catalog was opened
  FinishGrid(s);
  ExpectCopyOf(Expected(Source(), {"ALPHA", "BETA", "MIDDLE", "ZEBRA"}, 49));
}

TEST_F(CopyTest, MessagesLeadBackToTheTitleScreen) {
  testing::WriteFixture(File("EMPTY"), FixtureCatalog{}, Layout::kCompact);
  // A disk count with no disk chain behind it.
  testing::WriteFixture(File("NOCHAIN"), Source(), Layout::kCompact);
  std::vector<std::uint8_t> dta = testing::ReadPair(File("NOCHAIN")).dta;
  dta[3] = dta[4] = 0;  // first_disk
  std::ofstream(File("NOCHAIN.DTA"), std::ios::binary)
      .write(reinterpret_cast<const char*>(dta.data()), static_cast<std::streamsize>(dta.size()));
  // The disk list holds 1000 disks: one more is refused, exactly that many reach the grid.
  auto disks = [](int count) {
    FixtureCatalog c;
    for (int i = 1; i <= count; ++i) c.disks.push_back(FixtureDisk{"D" + std::to_string(i), 4, 1, "", "", {}});
    return c;
  };
  testing::WriteFixture(File("MANY"), disks(kMaxCopyDisks + 1), Layout::kCompact);
  testing::WriteFixture(File("FULL"), disks(kMaxCopyDisks), Layout::kCompact);
  const std::string far = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\NOPE";
  const struct {
    std::string source, message;
    int col;
  } cases[] = {
      {"NOPE", "NOPE.DTA not found.", 30},    {far, far + ".DTA not found.", 23},  // moved left to stay on its row
      {"EMPTY", "No FILEs in directory", 30}, {"NOCHAIN", "No FILEs in directory", 30}, {"MANY", "Too many DISKs", 30},
  };
  HeadlessSession& s = Start();
  for (const auto& [source, message, col] : cases) {
    s.Type(source + "\rNEW\r\r");
    EXPECT_EQ(s.Text(12, col, static_cast<int>(message.size())), message) << s.Screen();
    EXPECT_EQ(s.Row(13), std::string(80, ' ')) << source;
    EXPECT_EQ(s.Attr(12, col), 0x0F);
    EXPECT_EQ(s.Text(25, 29, 27), "Press any key to continue: ");
    s.Type("x");
    EXPECT_EQ(s.Text(10, 18, 40), "Drive and filename of your OX5 catalog? ");
  }
  EXPECT_FALSE(std::filesystem::exists(File("NEW.DTA")));
  s.Type("FULL\rNEW\r\r");
  EXPECT_EQ(s.Text(25, 1, 28), "Use cursor keys to position;") << s.Screen();
}

TEST_F(CopyTest, DamagedSourceEndsTheCopyOnTheErrorScreen) {
  // Indexes in the compact source: 2 ALPHA, 6 ZED, 13 ALPHA's root path, 14 A1.
  struct Case {
    std::string name;
    int index;
    std::function<void(Record&)> damage;
  };
  const Case cases[] = {
      {"file count differs from the chain", 13, [](Record& r) { r.set_child_count(3); }},
      {"link outside the catalog", 14, [](Record& r) { r.set_next(999); }},
      {"file chain loops", 14, [](Record& r) { r.set_next(14); }},
      {"disk chain loops", 2, [](Record& r) { r.set_next(1); }},
      {"description outside the .DT2", 6, [](Record& r) { r.set_description_ref(500); }},
      {"no header", 0, [](Record& r) { r.set_kind('X'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteFixture(File("SRC"), Source(), Layout::kCompact);
    CatalogBytes bytes = testing::ReadPair(File("SRC"));
    Record r(std::span<const std::uint8_t, kRecordSize>(bytes.dta.data() + c.index * kRecordSize, kRecordSize));
    c.damage(r);
    std::copy(r.bytes().begin(), r.bytes().end(), bytes.dta.begin() + c.index * kRecordSize);
    std::ofstream(File("SRC.DTA"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.dta.data()), static_cast<std::streamsize>(bytes.dta.size()));

    HeadlessSession& s = Answer("SRC", "NEW", "");
    EXPECT_EQ(s.Text(12, 21, 20), "Error  211  at line ") << s.Screen();
    EXPECT_NE(s.Row(14).find("The catalog's records do not fit together: a link, a count or a chain."),
              std::string::npos)
        << s.Screen();
    EXPECT_FALSE(std::filesystem::exists(File("NEW.DTA")));
    s.Type("x");
    EXPECT_EQ(s.Text(10, 18, 40), "Drive and filename of your OX5 catalog? ");
  }
}

TEST_F(CopyTest, TheCopyWritesItsOwnLinks) {
  // A disk's parent and a file's children are links of the new tree, not copied from the source.
  testing::WriteFixture(File("SRC"), Source(), Layout::kCompact);
  CatalogBytes bytes = testing::ReadPair(File("SRC"));
  bytes.dta[2 * kRecordSize + 1] = 7;   // ALPHA's parent
  bytes.dta[6 * kRecordSize + 3] = 3;   // ZED's first child
  bytes.dta[6 * kRecordSize + 28] = 2;  // and child count
  std::ofstream(File("SRC.DTA"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.dta.data()), static_cast<std::streamsize>(bytes.dta.size()));
  HeadlessSession& s = Answer("SRC", "NEW", "");
  FinishGrid(s);
  ExpectCopyOf(Expected(Source(), {"ALPHA", "BETA", "MIDDLE", "ZEBRA"}, 49));
}

TEST_F(CopyTest, GridPagesAndScrollsByOneRowOfFive) {
  FixtureCatalog many;
  for (int i = 130; i >= 1; --i) {
    char name[8];
    std::snprintf(name, sizeof name, "D%03d", i);
    many.disks.push_back(FixtureDisk{name, 4, 1, "", "", {FixturePath{"", 0, 0, "", "", {}}}});
  }
  testing::WriteFixture(File("SRC"), many, Layout::kScattered);
  HeadlessSession& s = Answer("SRC", "NEW", "");
  EXPECT_EQ(s.Text(24, 63, 4), "D100");
  for (int i = 0; i < 20; ++i) s.Extended(key::kDown);
  s.RunToInput();
  EXPECT_EQ(s.Text(5, 3, 4), "D006");  // below the last row: on by five disks
  EXPECT_EQ(s.cursor_row(), 5);
  s.Extended(key::kUp);
  s.RunToInput();
  EXPECT_EQ(s.Text(5, 3, 4), "D001");
  s.Extended(key::kPgDn);
  s.Extended(key::kPgDn);  // beyond the last disk: the page stays at 101
  s.RunToInput();
  EXPECT_EQ(s.Text(5, 3, 4), "D101");
  EXPECT_EQ(s.Text(10, 63, 4), "D130");
  EXPECT_EQ(s.Text(11, 3, 4), "    ");
  s.Extended(key::kLeft);  // before the first cell: the row above, which scrolls back by five
  s.RunToInput();
  EXPECT_EQ(s.Text(5, 3, 4), "D096");
  s.Extended(key::kRight);
  s.Keys("s");
  s.RunToInput();
  EXPECT_EQ(s.Text(5, 16, 1), "S");
  EXPECT_EQ(s.Attr(5, 16), 0x0F);
  EXPECT_EQ(s.cursor_col(), 31);
  FinishGrid(s);
  const CatalogBytes pair = testing::ReadPair(File("NEW"));
  const CatalogTree copy = WalkCatalog(pair);
  EXPECT_TRUE(copy.violations.empty());
  ASSERT_EQ(copy.disks.size(), 1u);
  EXPECT_EQ(copy.disks[0].record.disk_name(), "D097       ");
}

// The title screen, the grid of the disks and the end prompt, each compared cell by cell with
// its reference in tests/screens/copy/.
TEST_F(CopyTest, EachScreenEqualsItsReference) {
  testing::WriteFixture(File("SRC"), Source(), Layout::kScattered);
  EXPECT_TRUE(MatchesScreen(Start(), "copy/title", "OX5-COPY: the title screen and its first question"));
  HeadlessSession& s = Answer("SRC", "NEW", "");
  EXPECT_TRUE(MatchesScreen(s, "copy/grid", "OX5-COPY: the disks of SRC to choose from"));
  s.Type("\x1b");
  EXPECT_TRUE(MatchesScreen(s, "copy/done", "OX5-COPY: the copy written, the end prompt"));
}

}  // namespace
}  // namespace ox5
