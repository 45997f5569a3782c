// OX5-CAT's screens a user sees most, each compared cell by cell with its reference in
// tests/screens/cat/. The catalog lies on a floppy image, so that the free space the screens
// show is the same on every machine.
#include <gtest/gtest.h>

#include <functional>

#include "cat/cat_program.h"
#include "tests/cat/cat_fixture.h"
#include "tests/support/fat_images.h"
#include "tests/support/screen_reference.h"

namespace ox5 {
namespace {

constexpr std::uint8_t kAltC = 46;

// A 1.44M floppy image as drive B:, the data drive, holding the catalog; C: (a folder) holds
// the options file with two categories.
struct FloppySession {
  FixtureTree tree;
  DriveMap drives;
  std::unique_ptr<HeadlessSession> session;

  explicit FloppySession(const CatalogBuilder& catalog) {
    const auto image = tree.Path("floppy.img");
    MakeImage(image, 1440, "CATALOG");
    tree.Dir("c");
    drives.Map('C', tree.Path("c").string());
    drives.Map('B', image.string());
    drives.current_drive = 3;
    Dos dos(drives);
    Options options = WithCategories({"Games", "Letters"});
    options[opt::kDataDrive] = "B:";
    SaveOptions(dos, options);
    const CatalogBytes bytes = catalog.Bytes();
    auto put = [&dos](const std::string& path, const std::vector<std::uint8_t>& data) {
      DosFile file = dos.Open(path, OpenMode::kOutput);
      file.WriteAt(0, data);
      file.Close();
    };
    put("B:OX5-FILE.DTA", bytes.dta);
    if (bytes.dt2) put("B:OX5-FILE.DT2", *bytes.dt2);
    session = std::make_unique<HeadlessSession>(drives, [](Pc& pc) { return CatProgram(pc).Run(); });
    session->RunToInput();
  }
};

struct ScreenCase {
  const char* name;
  const char* title;
  bool fresh;                                   // a catalog without its header description
  std::function<void(HeadlessSession&)> steps;  // from the program's first key wait
};

TEST(CatWholeScreens, EachScreenEqualsItsReference) {
  const ScreenCase cases[] = {
      {"cat/description_length", "OX5-CAT: a new catalog, the description length question", true,
       [](HeadlessSession&) {}},
      {"cat/browse_header", "OX5-CAT: the entry screen at the catalog's header record", false, [](HeadlessSession&) {}},
      {"cat/browse_disk", "OX5-CAT: the entry screen at disk WORK", false, [](HeadlessSession& s) { Forward(s, 1); }},
      {"cat/browse_file", "OX5-CAT: the entry screen at file REPORT.DOC of disk WORK", false,
       [](HeadlessSession& s) { Forward(s, 2); }},
      {"cat/category_editor", "OX5-CAT: the category editor (Alt-C)", false,
       [](HeadlessSession& s) {
         s.Extended(kAltC);
         s.RunToInput();
       }},
      {"cat/program_menu", "OX5-CAT: the program menu (Esc)", false,
       [](HeadlessSession& s) {
         s.Key(key::Ascii(key::kEsc));
         s.RunToInput();
       }},
  };
  for (const ScreenCase& c : cases) {
    FloppySession floppy(Fixture(c.fresh).builder);
    HeadlessSession& s = *floppy.session;
    c.steps(s);
    EXPECT_TRUE(MatchesScreen(s, c.name, c.title)) << c.name;
  }
}

}  // namespace
}  // namespace ox5
