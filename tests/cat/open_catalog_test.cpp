// Starting OX5-CAT: the description length asked once per catalog, the .DT2 and its record 1,
// catalogs without disks, the options and catalog drive questions.
#include <gtest/gtest.h>

#include "tests/cat/cat_fixture.h"

namespace ox5 {
namespace {

TEST(DescriptionLength, TheAnswerSetsTheRecordLengthAndRecordOneDescribesTheCatalog) {
  struct Case {
    const char* typed;
    int record_length;
    const char* description;
  } cases[] = {
      {"30\r", 45, "OX5-FILE.dta catalog header re"},
      {"\r", 64, "OX5-FILE.dta catalog header record."},
      {"0\r", 15, ""},
  };
  for (const Case& c : cases) {
    Fixture f(/*fresh=*/true);
    CatSession cs(f.builder);
    EXPECT_TEXT(cs.session(), 18, 13, "Desired length of Description field (0-49): 49");
    cs->Type(c.typed);
    // Browsing starts at the first disk.
    EXPECT_TEXT(cs.session(), 14, 1, "WORK           Disk- Hard dsk  01-01-80") << c.typed;
    cs.End();
    const CatalogBytes bytes = cs.Catalog();
    const Record header = RecordOf(bytes, 0);
    EXPECT_EQ(header.desc_record_length(), c.record_length) << c.typed;
    EXPECT_EQ(header.description_ref(), 1);
    EXPECT_EQ(header.desc_record_count(), 1);
    ASSERT_TRUE(bytes.dt2);
    ASSERT_EQ(bytes.dt2->size(), static_cast<std::size_t>(c.record_length));
    DescriptionRecord d(c.record_length);
    std::copy(bytes.dt2->begin(), bytes.dt2->end(), d.bytes().begin());
    EXPECT_EQ(d.kind(), 'S');
    EXPECT_EQ(d.owner(), 1);
    EXPECT_EQ(d.category(), "Header    ");
    EXPECT_EQ(d.description(), PadRight(c.description, static_cast<std::size_t>(c.record_length - 15)));
    EXPECT_EQ(cs.Violations(), "") << c.typed;
  }
}

TEST(DescriptionLength, IsAskedOnceThenTheCatalogOpensAtTheHeaderRecord) {
  Fixture f(true);
  CatSession cs(f.builder);
  cs->Type("30\r");
  cs.Restart();
  EXPECT_TEXT(cs.session(), 14, 1, "This is the header record for the catalog.");
  EXPECT_TEXT(cs.session(), 16, 11, "Header    ");
  EXPECT_TEXT(cs.session(), 17, 11, "OX5-FILE.dta catalog header re ");
  EXPECT_TEXT(cs.session(), 18, 22, "Use PgUp and PgDn to scroll entries.");
  EXPECT_EQ(RecordOf(cs.Catalog(), 0).desc_record_length(), 45);
}

}  // namespace
}  // namespace ox5
