// The directory listing file: its two layouts line by line, and the whole file written onto
// a drive as 81-byte lines, replacing an earlier one.
#include <gtest/gtest.h>

#include "read/listing_file.h"
#include "tests/read/examine_fixture.h"

namespace ox5 {
namespace {

using fixture::WriteCatalog;

// Builds a file record in memory, so that the line layouts can be tested without a catalog or a
// session.
Record File(std::string_view name, std::string_view ext, double size, int date_key) {
  Record r;
  r.set_kind(kind::kFile);
  r.set_file_name(name);
  r.set_file_ext(ext);
  r.set_file_size(size);
  r.set_date_key(date_key);
  return r;
}

TEST(ListingFileLine, TheDatedLayoutUpToWidth39AndTheThousandsLayoutFrom40) {
  // A description record is 15 bytes longer than its description text, so these two lie on either
  // side of the change of layout.
  DescriptionRecord d39(39 + 15), d40(40 + 15);
  for (DescriptionRecord* d : {&d39, &d40}) {
    d->set_kind(kind::kDescription);
    d->set_category("DOCS");
    d->set_description("Read me");
  }
  const Record small = File("A", "TXT", 1500, fixture::kMarch85);
  const Record big = File("BIG", "", 1000000, fixture::kJune90);
  // The thousands layout divides by 1000 and rounds: 1500 bytes give 2 and 1000000 give 1000,
  // where 1024 would give 1 and 977. A null description leaves its columns blank, category
  // included. In the dated layout the 7 digits of 1000000 overrun a 6-column size field, so that
  // line grows from 79 to 80 characters.
  struct Case {
    const Record* file;
    const DescriptionRecord* desc;
    int width;
    std::string line;
  } cases[] = {
      {&small, &d39, 39, "A       .TXT   1500 03/01/85 DOCS       " + PadRight("Read me", 39)},
      {&small, nullptr, 39, "A       .TXT   1500 03/01/85 " + std::string(11 + 39, ' ')},
      // A size wider than its column keeps every digit.
      {&big, nullptr, 39, "BIG     .    1000000 06/15/90 " + std::string(11 + 39, ' ')},
      {&small, &d40, 40, "A       .TXT    2 DOCS        " + PadRight("Read me", 40)},
      {&big, nullptr, 49, "BIG     .    1000 " + std::string(12 + 49, ' ')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListingFileLine(*c.file, c.desc, c.width), c.line) << c.line;
  }
  EXPECT_EQ(ListingHeading(39), " FILE NAME    SIZE    DATE    CATEGORY               DESCRIPTION");
  EXPECT_EQ(ListingHeading(40), " FILE NAME    KB   CATEGORY                    DESCRIPTION");
}

// Disk LIST: the root with two files, GAMES (described, no files), SAVE below it with one.
CatalogBuilder ListCatalog(int desc_record_length) {
  CatalogBuilder c(desc_record_length);
  const int disk = c.AddDisk("LIST", 5, 100);
  c.Describe(disk, "", "My listing disk");
  const int root = c.AddPath(disk, "", 0);
  c.Describe(c.AddFile(root, "A", "TXT", 1500, fixture::kMarch85), "DOCS", "Read me");
  c.AddFile(root, "B", "COM", 10, fixture::kJune90);
  // GAMES has no files but must still get its heading in the listing.
  c.Describe(c.AddPath(disk, "GAMES", 1), "", "Games here");
  c.AddFile(c.AddPath(disk, "SAVE", 2), "S", "SAV", 7);
  return c;
}

// A line of the file is 79 columns and CR LF, 81 bytes in all.
std::string Line(std::string_view text) { return PadRight(text, 79) + "\r\n"; }

// Spells out the whole file expected for ListCatalog at a given description width, so a change to
// that catalog needs the same change here. Just the column heading comes from the tested code, and
// the line test above checks it against fixed text.
std::string Listing(int width) {
  const std::size_t d = static_cast<std::size_t>(width);
  std::string out = Line("LIST         " + PadRight("My listing disk", d)) + Line(std::string(79, '=')) +
                    Line(ListingHeading(width)) +
                    Line(width <= 39 ? "------------ ------ -------- ---------- "
                                       "---------------------------------------"
                                     : "------------ ---- ----------  "
                                       "--------------------------------------------------");
  // Each directory opens with an empty line, its name line and a rule. The 27 dashes cover the 15
  // characters of "Subdirectory:  " and a 12-column name.
  auto block = [&](std::string_view name_line) { out += Line("") + Line(name_line) + Line(std::string(27, '-')); };
  // The root has an empty name, so its name column is blank.
  block("Subdirectory:  " + std::string(12, ' '));
  if (width <= 39) {
    out += Line("A       .TXT   1500 03/01/85 DOCS       Read me");
    out += Line("B       .COM     10 06/15/90");
  } else {
    out += Line("A       .TXT    2 DOCS        Read me");
    // Ten bytes round down to 0 thousands.
    out += Line("B       .COM    0");
  }
  block("Subdirectory:  GAMES         " + PadRight("Games here", d));
  block("Subdirectory:  SAVE        ");
  // The file in SAVE has neither date nor description: the dated layout prints 01/01/80 for it,
  // the other one no date at all.
  out += Line(width <= 39 ? "S       .SAV      7 01/01/80" : "S       .SAV    0");
  return out;
}

// The listing written on drive A: with the catalog's description width, after an older one.
void WriteListing(int desc_record_length) {
  ReadSession rs;
  WriteCatalog(rs, ListCatalog(desc_record_length));
  const auto file = rs.HostDir('A') / "-DIRLIST";
  // The older file is far longer than the new listing of 16 lines, 1296 bytes. If it were
  // overwritten without being cut off, a tail of X would remain and the comparison would fail.
  std::ofstream(file) << std::string(20000, 'X');
  rs.ToMainMenu();
  rs->Type("3");
  EXPECT_EQ(rs->Text(12, 30, 11), "Disk name: ");
  // An empty answer takes the one disk of the catalog.
  rs->Type("\r");
  EXPECT_EQ(rs->Text(13, 11, 56), "Place disk into a drive and enter the drive spec. (A-Z):");
  rs->Type("1");  // not a letter: asked again
  EXPECT_EQ(rs->Text(13, 11, 56), "Place disk into a drive and enter the drive spec. (A-Z):");
  rs->Type("a");
  // The reverse of the record length: 54 gives width 39 and 64 gives 49.
  const int width = desc_record_length - 15;
  EXPECT_EQ(FileText(file), Listing(width)) << "width " << width;
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
}

// Width 39 is the last one with the dated layout, and its lines fill the 79 columns exactly: 29
// for name, size and date, 11 for the category, 39 for the description.
TEST(GiveListingFile, TheDatedLayoutForDescriptionsUpTo39Characters) { WriteListing(54); }
// Width 49 fills the 79 columns too: 18 for name and size, 12 for the category, 49 for the
// description.
TEST(GiveListingFile, TheThousandsLayoutForDescriptionsOf40AndMore) { WriteListing(64); }

TEST(GiveListingFile, ADiskWithoutPathsHasNoListing) {
  ReadSession rs;
  CatalogBuilder c;
  // The disk gets no path record, not even one for the root, so there is nothing to list and the
  // drive question is never reached.
  c.AddDisk("BARE");
  WriteCatalog(rs, c);
  rs.ToMainMenu();
  rs->Type("3\r");
  EXPECT_EQ(rs->Text(12, 30, 21), "No FILEs in directory");
}

TEST(GiveListingFile, EscAtTheDriveQuestionGoesBackToTheDiskQuestion) {
  ReadSession rs;
  WriteCatalog(rs, ListCatalog(64));
  rs.ToMainMenu();
  // Esc goes back one question at a time, so a second one is needed to reach the menu.
  rs->Type("3\r\x1b");
  EXPECT_EQ(rs->Text(12, 30, 11), "Disk name: ");
  rs->Type("\x1b");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
  // Leaving before a drive is given must not create the file.
  EXPECT_FALSE(std::filesystem::exists(rs.HostDir('A') / "-DIRLIST"));
}

TEST(GiveListingFile, ADriveWithoutADiskShowsTheErrorScreenThenTheMenu) {
  ReadSession rs;
  WriteCatalog(rs, ListCatalog(64));
  rs.ToMainMenu();
  // At this question Q is taken as a drive letter, not as the menu's key to quit.
  rs->Type("3\rQ");  // no drive Q:
  EXPECT_EQ(rs->Text(12, 21, 6), "Error ");
  EXPECT_NE(rs->Row(12).find("at line 301"), std::string::npos) << rs->Row(12);
  // The error does not end the program: Enter leads back to the menu.
  rs->Type("\r");
  EXPECT_EQ(rs->Text(19, 22, 30), "Press #, first letter or Fkey.");
}

}  // namespace
}  // namespace ox5
