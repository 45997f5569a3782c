/*
 * Builds small catalogs in memory, damages or edits some of them, and compares what CheckCatalog,
 * WalkCatalog and the tree, JSON and CSV renderers make of them. The tests start from Sample or a
 * bare CatalogBuilder, change records through setters, and get a CatalogBytes from Bytes(). Record
 * changes must come before that call; changes to raw lengths and long names are applied to its
 * result. Texts and Joined turn violations into lines to compare. The expected messages carry
 * fixed record numbers, so they depend on the order in which Sample adds its entries.
 */
#include <gtest/gtest.h>

#include <functional>

#include "catalog/catalog_check.h"
#include "catalog/long_names.h"
#include "tests/support/catalog_builder.h"

namespace ox5 {
namespace {

// One disk with a root and two levels below it, three files, two descriptions.
struct Sample {
  CatalogBuilder b;
  // Record numbers in the order the constructor adds them, after the header at 0: disk 1, root 2,
  // pacman 3, readme 4, util 5, sub 6, tool 7. That makes record_count 8 and a .DTA of 8 * 32 =
  // 256 bytes.
  int disk, root, util, sub, pacman, readme, tool;
  Sample() {
    disk = b.AddDisk("GAMES", 5, 320);
    // The byte total is passed in, not added up by AddFile: 12345 + 1000 for the two files in the
    // root.
    root = b.AddPath(disk, "", 0, 13345);
    // The date counts days from 01/01/80 with 372 to a year and 31 to a month: 1922 = 5 * 372 + 2
    // * 31 + 0, which is 03/01/85. Attribute 0x21 is R (0x01) and A (0x20).
    pacman = b.AddFile(root, "PACMAN", "COM", 12345, 1922, 0x21);
    readme = b.AddFile(root, "README", "", 1000, 0, 0x20);
    util = b.AddPath(disk, "UTIL", 1);
    // The call names no parent; level 2 after the level-1 UTIL is what makes this \UTIL\SUB.DIR.
    sub = b.AddPath(disk, "SUB.DIR", 2, 70000);
    tool = b.AddFile(sub, "TOOL", "EXE", 70000, 9469, 0x27);
    // Descriptions are numbered from 1 in the order of the calls: 1 for the header, 2 for PACMAN.
    // At 64 bytes each the .DT2 is 128 bytes long.
    b.Describe(0, "Header", "OX5-FILE.DTA catalog header record.");
    b.Describe(pacman, "GAMES", "Maze game");
  }
};

std::vector<std::string> Texts(const CatalogBytes& catalog) {
  std::vector<std::string> out;
  for (const auto& v : CheckCatalog(catalog)) out.push_back(ViolationText(v));
  return out;
}

// An empty result means no violations, and a failed comparison prints the whole report.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(CatalogCheck, ACatalogBuiltEntryByEntryIsClean) {
  Sample s;
  // The damage cases rest on this: a violation already in the sample would blur what each damage
  // causes.
  EXPECT_EQ(Joined(Texts(s.b.Bytes())), "");
  EXPECT_EQ(Joined(Texts(CatalogBuilder().Bytes())), "");  // no disks at all
}

TEST(CatalogCheck, RendersTheTree) {
  Sample s;
  // Compared whole, so order and indentation count too: each path is followed by its own files,
  // and UTIL keeps its line without any.
  EXPECT_EQ(RenderTree(s.b.Bytes()),
            "CATALOG disks 1 paths 3 files 3\n"
            "DISK \"GAMES\" type \"Fixed Disk\" free_kb 320\n"
            "  PATH \"\\\" files 2 bytes 13345\n"
            "    FILE \"PACMAN.COM\" size 12345 date 03/01/85 attr R--A category \"GAMES\" description \"Maze game\"\n"
            "    FILE \"README\" size 1000 date 01/01/80 attr ---A category \"\" description \"\"\n"
            "  PATH \"\\UTIL\" files 0 bytes 0\n"
            "  PATH \"\\UTIL\\SUB.DIR\" files 1 bytes 70000\n"
            "    FILE \"TOOL.EXE\" size 70000 date 06/15/05 attr RHSA category \"\" description \"\"\n");
}

TEST(CatalogCheck, RendersJsonWithTheSameContent) {
  Sample s;
  const std::string json = RenderJson(s.b.Bytes());
  // Dates and attributes appear in two forms each, 33 being 0x21 in decimal. A backslash in a path
  // is doubled by JSON and again by the C++ literal.
  for (const char* part :
       {"\"disk_count\": 1", "\"name\": \"GAMES\"", "\"type\": \"Fixed Disk\"", "\"path\": \"\\\\UTIL\\\\SUB.DIR\"",
        "\"name\": \"PACMAN.COM\"", "\"date\": \"03/01/85\"", "\"attributes\": 33", "\"description\": \"Maze game\"",
        "\"base_name\": \"PACMAN\", \"ext\": \"COM\"", "\"iso_date\": \"1985-03-01\"",
        "\"attribute_letters\": \"R--A\"", "\"violations\": []"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  }
}

// One kind of damage and a message it must produce. A case sets one of the two functions and
// leaves the other null.
struct DamageCase {
  const char* name;
  // Runs on the builder before Bytes(), for wrong values in single fields.
  std::function<void(Sample&)> damage_records;
  // Runs on the finished files, for what a field cannot express: a wrong length or a missing .DT2.
  std::function<void(CatalogBytes&)> damage_bytes;
  const char* expected;  // one of the violations reported
};

TEST(CatalogCheck, ReportsDamageWithTheRecordIndex) {
  // A wrong link is reported at the record that holds it, so README leading back to PACMAN is
  // record 4, next 3. Cutting 32 bytes leaves 224, which is 7 whole records against a record_count
  // of 8; one byte more gives 257, which is 8 records and a rest.
  const DamageCase cases[] = {
      {"cycle in a file chain", [](Sample& s) { s.b.record(s.readme).set_next(s.pacman); }, nullptr,
       "record 4: next 3 leads to a record already reached (a circle or a shared record)"},
      {"link outside the file", [](Sample& s) { s.b.record(s.sub).set_first_child(99); }, nullptr,
       "record 6: first_child 99 is outside the catalog (record_count 8)"},
      {"negative link", [](Sample& s) { s.b.record(s.root).set_next(-5); }, nullptr,
       "record 2: next -5 is outside the catalog (record_count 8)"},
      {"wrong child count", [](Sample& s) { s.b.record(s.root).set_child_count(5); }, nullptr,
       "record 2: child_count 5 but its file chain holds 2 records"},
      {"wrong header counter", [](Sample& s) { s.b.header().set_file_count(4); }, nullptr,
       "record 0: file_count 4 but the catalog holds 3 file records"},
      {"wrong disk count", [](Sample& s) { s.b.header().set_disk_count(2); }, nullptr,
       "record 0: disk_count 2 but the disk chain holds 1 records"},
      {"prev disagrees", [](Sample& s) { s.b.record(s.readme).set_prev(0); }, nullptr, "record 4: prev 0, expected 3"},
      {"parent disagrees", [](Sample& s) { s.b.record(s.tool).set_parent(s.util); }, nullptr,
       "record 7: parent 5, expected 6"},
      {"wrong kind in a chain", [](Sample& s) { s.b.record(s.readme).set_kind('P'); }, nullptr,
       "record 4: kind \"P\" in the file chain of path 2, expected \"F\""},
      {"record on no chain", [](Sample& s) { s.b.record(s.pacman).set_next(0); }, nullptr,
       "record 4: kind \"F\", on no chain and not on the free list"},
      {"first path not the root", [](Sample& s) { s.b.record(s.root).set_level(1); }, nullptr,
       "record 2: the first path of disk 1 is not the root (level 1)"},
      {"level skipped", [](Sample& s) { s.b.record(s.sub).set_level(3); }, nullptr,
       "record 6: level 3 follows level 1: a level is missing"},
      {"second root", [](Sample& s) { s.b.record(s.util).set_level(0); }, nullptr,
       "record 5: a second level-0 path on disk 1"},
      {"header kind", [](Sample& s) { s.b.header().set_kind('X'); }, nullptr, "record 0: kind \"X\", expected \"H\""},
      {"description of a free record", [](Sample& s) { s.b.description(2).set_kind('D'); }, nullptr,
       "record 3: description_ref 2 names a record of kind \"D\", expected \"S\""},
      {"description outside the file", [](Sample& s) { s.b.record(s.tool).set_description_ref(9); }, nullptr,
       "record 7: description_ref 9 is outside the .DT2 (2 records)"},
      {"description shared", [](Sample& s) { s.b.record(s.tool).set_description_ref(2); }, nullptr,
       "record 7: description_ref 2 is also used by record 3"},
      {"file shorter than record_count", nullptr, [](CatalogBytes& c) { c.dta.resize(c.dta.size() - 32); },
       "record 0: record_count 8 but the file holds 7 records"},
      {"length not whole records", nullptr, [](CatalogBytes& c) { c.dta.push_back(0); },
       "record 0: file length 257 is not a whole number of 32-byte records"},
      {"no header", nullptr, [](CatalogBytes& c) { c.dta.clear(); },
       "record 0: the file holds no header record (length 0)"},
      {"description file missing", nullptr, [](CatalogBytes& c) { c.dt2.reset(); },
       "record 3: description_ref 2 but there is no .DT2"},
      {"description file with a part of a record", nullptr, [](CatalogBytes& c) { c.dt2->push_back('S'); },
       "description file: file length 129 is not a whole number of 64-byte records"},
      {"description count", [](Sample& s) { s.b.header().set_desc_record_count(5); }, nullptr,
       "record 0: desc_record_count 5 but the .DT2 holds 2 records"},
      {"description length", [](Sample& s) { s.b.header().set_desc_record_length(70); }, nullptr,
       "record 0: desc_record_length 70 is outside 15-64"},
      {"blank name below the root", [](Sample& s) { s.b.record(s.util).set_dir_name(""); }, nullptr,
       "record 5: a blank directory name at level 1"},
  };
  for (const auto& c : cases) {
    // A new sample each time, since damage stays in the builder.
    Sample s;
    if (c.damage_records) c.damage_records(s);
    CatalogBytes bytes = s.b.Bytes();
    if (c.damage_bytes) c.damage_bytes(bytes);
    const auto texts = Texts(bytes);
    // Searches the list, because one wrong field can break several rules. With PACMAN's next at 0,
    // README is on no chain, and the root's child_count of 2 no longer fits a chain of 1.
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.expected), texts.end()) << c.name << ", reported:\n"
                                                                              << Joined(texts);
    (void)RenderTree(bytes);  // a damaged catalog still renders
    (void)RenderJson(bytes);
  }
}

// Turns the files of the sample into free records on a free list.
void FreeFiles(Sample& s, std::initializer_list<int> order) {
  // Both directories lose their chains and the header its file count before the free list is
  // built. This unlinks all three files even when order names fewer; those left out are then on no
  // chain.
  Record& root = s.b.record(s.root);
  root.set_first_child(0);
  root.set_child_count(0);
  s.b.record(s.sub).set_first_child(0);
  s.b.record(s.sub).set_child_count(0);
  s.b.header().set_file_count(0);
  // Each record is pushed on the front, so the last in order becomes the head: pacman, readme,
  // tool gives 7, 4, 3 and then 0, the end.
  int head = 0;
  for (const int i : order) {
    s.b.record(i).set_kind(kind::kFree);
    s.b.record(i).set_next(head);
    head = i;
  }
  s.b.header().set_free_head(head);
  s.b.header().set_free_count(static_cast<int>(order.size()));
  // PACMAN is the only file of the sample with a description. Description 2 itself stays in use
  // without an owner, which the checker accepts.
  s.b.record(s.pacman).set_description_ref(0);
}

TEST(CatalogCheck, FollowsTheFreeList) {
  Sample s;
  FreeFiles(s, {s.pacman, s.readme, s.tool});
  EXPECT_EQ(Joined(Texts(s.b.Bytes())), "");

  Sample cycle;
  FreeFiles(cycle, {cycle.pacman, cycle.readme, cycle.tool});
  cycle.b.record(cycle.pacman).set_next(cycle.tool);  // the last free record leads back to the first
  EXPECT_EQ(Joined(Texts(cycle.b.Bytes())),
            "record 3: next 7 leads to a record already reached (the free list runs in a circle or into a chain)\n");

  Sample count;
  // TOOL is left out and so is on no chain, which is a violation of its own; hence the search for
  // one message instead of a comparison of the whole report.
  FreeFiles(count, {count.pacman, count.readme});
  count.b.header().set_free_count(3);
  const auto texts = Texts(count.b.Bytes());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "record 0: free_count 3 but the free list holds 2 records"),
            texts.end())
      << Joined(texts);

  // The root has already been reached through its disk when the free list is followed, so the list
  // ends at its first link. The message names record 0 because free_head is a header field.
  Sample live;
  FreeFiles(live, {live.pacman});
  live.b.header().set_free_head(live.root);  // a live path at the head of the free list
  const auto live_texts = Texts(live.b.Bytes());
  EXPECT_NE(
      std::find(
          live_texts.begin(), live_texts.end(),
          "record 0: free_head 2 leads to a record already reached (the free list runs in a circle or into a chain)"),
      live_texts.end())
      << Joined(live_texts);
}

TEST(CatalogCheck, FollowsTheDescriptionFreeChain) {
  CatalogBuilder b;
  const int disk = b.AddDisk("A");
  const int n1 = b.Describe(0, "Header", "");
  const int n2 = b.Describe(disk, "X", "");
  const int n3 = b.Describe(disk, "Y", "");  // the disk now uses 3; 2 is left to be freed
  // The messages below name descriptions by number, so the test stops here unless the three
  // numbers add up to 1 + 2 + 3.
  ASSERT_EQ(n1 + n2 + n3, 6);
  // The link is set after Fill, so that it stands over what Fill wrote.
  auto free_record = [&b](int n, int next) {
    b.description(n).Fill('D');
    b.description(n).set_next_free(next);
  };
  free_record(2, 0);
  b.header().set_desc_free_head(2);
  b.header().set_desc_free_count(1);
  EXPECT_EQ(Joined(Texts(b.Bytes())), "");

  // The header still names 2 as the head and counts 1 free record, which fits, so here and in the
  // next case the bad link is the only violation.
  free_record(2, 2);  // a chain into itself
  EXPECT_EQ(Joined(Texts(b.Bytes())), "description 2: next_free 2 leads back into the free chain (a circle)\n");

  free_record(2, 5);
  EXPECT_EQ(Joined(Texts(b.Bytes())), "description 2: next_free 5 is outside the .DT2 (3 records)\n");

  // The link is made whole again first, so that the count alone is wrong.
  free_record(2, 0);
  b.header().set_desc_free_count(2);
  EXPECT_EQ(Joined(Texts(b.Bytes())), "record 0: desc_free_count 2 but the free chain holds 1 records\n");
}

TEST(CatalogCheck, DescriptionsOfDeletedEntriesAreNormal) {
  // Deleting a disk or path leaves its description in use with no entry pointing at it.
  Sample s;
  // TOOL gets description 3, and clearing its reference leaves that record in use but unowned. A
  // file record on no chain is a violation; such a description is not.
  const int left = s.b.Describe(s.tool, "OLD", "left by a deleted entry");
  s.b.record(s.tool).set_description_ref(0);
  ASSERT_EQ(left, 3);
  EXPECT_EQ(Joined(Texts(s.b.Bytes())), "");
}

// The long-name entry of a record as it stands.
LongName EntryOf(const Record& r, std::string host_name) {
  // Kind, name field and parent are what the entry is later held against, so it holds until one of
  // them changes. The name field is padded to 8 + 3 characters: README is followed by five spaces.
  return {r.kind(), RecordNameField(r), r.parent(), std::move(host_name)};
}

// The sample with long names for a directory on each level below the root and two files.
CatalogBytes WithLongNames(Sample& s) {
  // The entries live in this copy alone; another call of Bytes() returns a catalog without them.
  CatalogBytes bytes = s.b.Bytes();
  // README and the root get no entry, to show how records without a long name are rendered. The
  // comma and quotes in PACMAN's name test the quoting of each format.
  bytes.long_names = {{s.pacman, EntryOf(s.b.record(s.pacman), "Pac-Man, the \"maze\" game.com")},
                      {s.util, EntryOf(s.b.record(s.util), "utilities")},
                      {s.sub, EntryOf(s.b.record(s.sub), "Sub Dir \xC3\xA9t\xC3\xA9")},
                      {s.tool, EntryOf(s.b.record(s.tool), "t\xC3\xB6\xC3\xB6l.exe")}};
  return bytes;
}

TEST(CatalogCheck, TheLongNamesThatHoldAreShownBesideThe83Names) {
  Sample s;
  const CatalogBytes bytes = WithLongNames(s);
  const CatalogTree tree = WalkCatalog(bytes);
  EXPECT_TRUE(tree.violations.empty());
  EXPECT_TRUE(tree.notes.empty());
  // The tree prints the quotes inside a long name as they are. SUB.DIR's long_path joins its own
  // long name to that of UTIL above it; the root shows none.
  EXPECT_EQ(RenderTree(bytes),
            "CATALOG disks 1 paths 3 files 3\n"
            "DISK \"GAMES\" type \"Fixed Disk\" free_kb 320\n"
            "  PATH \"\\\" files 2 bytes 13345\n"
            "    FILE \"PACMAN.COM\" size 12345 date 03/01/85 attr R--A category \"GAMES\" description \"Maze game\" "
            "long_name \"Pac-Man, the \"maze\" game.com\"\n"
            "    FILE \"README\" size 1000 date 01/01/80 attr ---A category \"\" description \"\"\n"
            "  PATH \"\\UTIL\" files 0 bytes 0 long_path \"\\utilities\"\n"
            "  PATH \"\\UTIL\\SUB.DIR\" files 1 bytes 70000 long_path \"\\utilities\\Sub Dir \xC3\xA9t\xC3\xA9\"\n"
            "    FILE \"TOOL.EXE\" size 70000 date 06/15/05 attr RHSA category \"\" description \"\" "
            "long_name \"t\xC3\xB6\xC3\xB6l.exe\"\n");

  const std::string json = RenderJson(bytes);
  // JSON keeps both keys where there is no entry: the root has a null long_name, and its long_path
  // repeats the plain path.
  for (const char* part :
       {"\"path\": \"\\\\\", \"long_path\": \"\\\\\", \"long_name\": null",
        "\"path\": \"\\\\UTIL\\\\SUB.DIR\", \"long_path\": \"\\\\utilities\\\\Sub Dir \xC3\xA9t\xC3\xA9\", "
        "\"long_name\": \"Sub Dir \xC3\xA9t\xC3\xA9\"",
        "\"name\": \"PACMAN.COM\", \"long_name\": \"Pac-Man, the \\\"maze\\\" game.com\"",
        "\"name\": \"README\", \"long_name\": null", "\"notes\": []"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  }
  const std::string csv = RenderCsv(bytes);
  // A field with a comma or quotes is put in quotes and its own quotes are doubled. The long path
  // column is filled for paths and files even without an entry, while a disk row leaves it blank.
  for (const char* row : {"GAMES,Fixed Disk,,,,,,,,,,\r\n", "GAMES,Fixed Disk,\\,,,,,,,,\\,\r\n",
                          "GAMES,Fixed Disk,\\,README,,1000,1980-01-01,---A,,,\\,\r\n",
                          ",Maze game,\\,\"Pac-Man, the \"\"maze\"\" game.com\"\r\n",
                          "GAMES,Fixed Disk,\\UTIL\\SUB.DIR,TOOL,EXE,70000,2005-06-15,RHSA,,,"
                          "\\utilities\\Sub Dir \xC3\xA9t\xC3\xA9,t\xC3\xB6\xC3\xB6l.exe\r\n"}) {
    EXPECT_NE(csv.find(row), std::string::npos) << row << "\n" << csv;
  }
}

TEST(CatalogCheck, EntriesTheRecordsNoLongerBearOutAreNotesNotViolations) {
  struct Case {
    const char* name;
    // Called after the entries were made, so they describe the records as they were before the
    // change.
    std::function<void(Sample&, LongNames&)> change;
    const char* note;
  } cases[] = {
      {"file deleted",
       [](Sample& s, LongNames& n) {
         // All three files are freed, but TOOL's entry is erased too, so PACMAN's is the only one
         // left without its file.
         FreeFiles(s, {s.pacman, s.readme, s.tool});
         n.Erase(s.tool);
       },
       "record 3: the long name \"Pac-Man, the \"maze\" game.com\" no longer holds: the record is of kind \"D\" "
       "now; it was made for a file"},
      {"file renamed", [](Sample& s, LongNames&) { s.b.record(s.tool).set_file_ext("COM"); },
       "record 7: the long name \"t\xC3\xB6\xC3\xB6l.exe\" no longer holds: the record is named \"TOOL.COM\" now; "
       "it was made for \"TOOL.EXE\""},
      {"directory renamed", [](Sample& s, LongNames&) { s.b.record(s.util).set_dir_name("TOOLS"); },
       "record 5: the long name \"utilities\" no longer holds: the record is named \"TOOLS\" now; it was made for "
       "\"UTIL\""},
      {"made under another parent",
       [](Sample& s, LongNames& n) {
         // README lies in the root, record 2, while this entry says record 6. Kind and padded name
         // fit, so the parent alone differs.
         n.Set(s.readme, {'F', "README     ", s.sub, "x"});
       },
       "record 4: the long name \"x\" no longer holds: the record's parent is 2 now; it was made under 6"},
      {"beyond the catalog",
       [](Sample&, LongNames& n) {
         n.Set(40, {'F', "README     ", 2, "readme"});
       },
       "record 40: the long name \"readme\" no longer holds: the record is outside the catalog (record_count 8)"},
  };
  for (const Case& c : cases) {
    Sample s;
    // Keeps just the entries; the catalog is built anew below, with the change in it.
    LongNames names = WithLongNames(s).long_names;
    c.change(s, names);
    CatalogBytes bytes = s.b.Bytes();
    bytes.long_names = names;
    const CatalogTree tree = WalkCatalog(bytes);
    EXPECT_EQ(Joined(Texts(bytes)), "") << c.name;
    EXPECT_EQ(Joined(tree.notes), std::string(c.note) + "\n") << c.name;
    // The notes are the last member of the JSON, hence the closing brace. JsonString escapes the
    // quotes that a note puts around names.
    EXPECT_NE(RenderJson(bytes).find("\"notes\": [\n  " + JsonString(c.note) + "]}"), std::string::npos) << c.name;
    EXPECT_EQ(tree.LongNameCount(), names.size() - 1) << c.name;  // every other entry holds
  }
}

}  // namespace
}  // namespace ox5
