// Editing entries: the category and description fields, saving into the .DT2 (a new record,
// the free chain, rewriting), automatic descriptions, repeat last and "LAST RECORD".
#include <gtest/gtest.h>

#include "tests/cat/cat_fixture.h"

namespace ox5 {
namespace {

constexpr std::uint8_t kAltR = 19;

TEST(EditEntry, ACategoryByNumberAndADescriptionAreSavedAndTheNextEntryShows) {
  Fixture f;
  Options options = WithCategories({"BUSINESS", "GAMES", "GARDEN"});
  options[23] = "TOOLS";  // category 7
  // GA picks GAMES because it comes before GARDEN, which needs GAR. 123 fits no category here, so
  // it is kept as a new one, padded to ten characters; small letters stay small, as in "new one".
  struct Case {
    const char* typed;
    const char* category;
  } cases[] = {{"7", "TOOLS     "},   {"07", "TOOLS     "},  {"GA", "GAMES     "},
               {"GAR", "GARDEN    "}, {"123", "123       "}, {"new one", "new one   "}};
  for (const Case& c : cases) {
    // A new session per case starts from the same builder, where WORK has no description, so each
    // case adds its record anew.
    CatSession cs(f.builder, {.options = options});
    auto& s = cs.session();
    Forward(s, 1);  // WORK
    s.Type(std::string(c.typed) + "\r");
    EXPECT_TEXT(s, 16, 11, c.category) << c.typed;
    EXPECT_EQ(s.cursor_row(), 17);
    s.Type("My work disk\r");
    EXPECT_TEXT(s, 14, 1, "REPORT  .DOC") << c.typed;
    cs.End();
    const CatalogBytes bytes = cs.Catalog();
    const DescriptionText d = DescriptionOfRecord(bytes, f.work);
    EXPECT_EQ(d.category, c.category) << c.typed;
    EXPECT_EQ(TrimRight(d.description), "My work disk");
    // Descriptions are numbered from 1, and 0 means none. The header has number 1, so the first
    // one added is 2.
    EXPECT_EQ(RecordOf(bytes, f.work).description_ref(), 2);
    EXPECT_EQ(cs.Violations(), "") << c.typed;
  }
}

TEST(EditEntry, ASavedEntryIsInTheFilesWhileTheProgramStillWaits) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 2);  // REPORT.DOC
  s.Type("NEW\rfresh text\r");
  // Not ended: the files themselves already hold the entry, the record and the counters.
  const CatalogBytes bytes = cs.Catalog();
  EXPECT_EQ(TrimRight(DescriptionOfRecord(bytes, f.report).description), "fresh text");
  EXPECT_EQ(RecordOf(bytes, 0).desc_record_count(), 2);
  EXPECT_EQ(cs.Violations(), "");
}

TEST(EditEntry, DownAndUpMoveBetweenTheFieldsWithoutSaving) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 1);
  s.Type("ABC");
  s.Extended(key::kDown);  // what was typed is dropped
  s.RunToInput();
  EXPECT_EQ(s.cursor_row(), 17);
  EXPECT_TEXT(s, 16, 11, "          ");
  s.Extended(key::kUp);
  s.RunToInput();
  EXPECT_EQ(s.cursor_row(), 16);
  s.Extended(key::kPgDn);  // nothing saved
  s.RunToInput();
  cs.End();
  // PgDn left the entry with ABC already dropped, so no description record was made and the
  // reference is still 0.
  EXPECT_EQ(RecordOf(cs.Catalog(), f.work).description_ref(), 0);
}

TEST(EditEntry, ClearingBothFieldsFreesTheRecordAndTheNextSaveReusesIt) {
  Fixture f;
  f.builder.Describe(f.work, "OLD", "old text");
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 1);
  EXPECT_TEXT(s, 16, 11, "OLD       ");
  EXPECT_TEXT(s, 17, 11, "old text ");
  // Ctrl-End empties the field and Enter accepts it. The record goes to the free chain only when
  // both fields are blank.
  s.Extended(key::kCtrlEnd);
  s.Type("\r");
  s.Extended(key::kCtrlEnd);
  s.Type("\r");
  // The reuse is checked across a restart, so the free chain has to come from the files and not
  // from memory.
  cs.Restart();
  {
    const CatalogBytes bytes = cs.Catalog();
    EXPECT_EQ(RecordOf(bytes, f.work).description_ref(), 0);
    EXPECT_EQ(RecordOf(bytes, 0).desc_free_head(), 2);
    EXPECT_EQ(RecordOf(bytes, 0).desc_free_count(), 1);
    // Records are 64 bytes, so number 2 starts at (2 - 1) * 64 = 64; a D there marks it as free.
    EXPECT_EQ((*bytes.dt2)[64], 'D');
    EXPECT_EQ(cs.Violations(), "");
  }
  auto& t = cs.session();
  Forward(t, 2);  // REPORT.DOC
  t.Type("X\rY\r");
  cs.End();
  const CatalogBytes bytes = cs.Catalog();
  EXPECT_EQ(RecordOf(bytes, f.report).description_ref(), 2);
  EXPECT_EQ(RecordOf(bytes, 0).desc_free_head(), 0);
  EXPECT_EQ(RecordOf(bytes, 0).desc_free_count(), 0);
  EXPECT_EQ(RecordOf(bytes, 0).desc_record_count(), 2);
  // Two records of 64 bytes: the file did not grow, since the save took record 2 from the chain
  // before adding one.
  EXPECT_EQ(bytes.dt2->size(), 128u);
  EXPECT_EQ(DescriptionOfRecord(bytes, f.report).category, "X         ");
  EXPECT_EQ(cs.Violations(), "");
}

TEST(EditEntry, ClearingOnlyTheCategoryIsWritten) {
  Fixture f;
  f.builder.Describe(f.work, "OLD", "old text");
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 1);
  s.Extended(key::kCtrlEnd);
  // The first Enter accepts the emptied category, the second passes the description unchanged.
  // With text left in one field the record is rewritten in place, not freed.
  s.Type("\r\r");
  cs.End();
  const CatalogBytes bytes = cs.Catalog();
  EXPECT_EQ(RecordOf(bytes, f.work).description_ref(), 2);
  EXPECT_EQ(DescriptionOfRecord(bytes, f.work).category, std::string(10, ' '));
  EXPECT_EQ(TrimRight(DescriptionOfRecord(bytes, f.work).description), "old text");
}

TEST(EditEntry, AnUnchangedEntryIsNotWrittenAgain) {
  Fixture f;
  f.builder.Describe(f.work, "OLD", "old text");
  // A byte no save would write: it stays only if the record is left alone.
  f.builder.description(2).bytes()[3] = 0x7F;
  CatSession cs(f.builder);
  Forward(cs.session(), 1);
  // Both fields are passed as they stand, so the editor moves on with nothing to save.
  cs->Type("\r\r");
  EXPECT_TEXT(cs.session(), 14, 1, "REPORT  .DOC");
  cs.End();
  EXPECT_EQ((*cs.Catalog().dt2)[64 + 3], 0x7F);
}

TEST(EditEntry, AutomaticDescriptionsAreOfferedByExtensionAndNeverReplaceOne) {
  Fixture f;
  f.builder.Describe(f.game, "", "my own");
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 2);  // REPORT.DOC
  // Enter on the category of an entry without a description puts the automatic text in the field;
  // it is stored only by the next Enter.
  s.Type("\r");
  EXPECT_TEXT(s, 17, 11, "Documentation file for REPORT ");
  s.Type("\r");  // accepted: stored
  EXPECT_TEXT(s, 14, 1, "SHEET   .WKS");
  s.Type("\r");
  EXPECT_TEXT(s, 17, 11, "123 worksheet to ");
  s.Extended(key::kPgDn);  // offered only: not stored
  s.RunToInput();
  EXPECT_TEXT(s, 14, 1, "GAME    .BAS");
  s.Type("\r");
  EXPECT_TEXT(s, 17, 11, "my own ");
  s.Extended(key::kPgDn);
  s.RunToInput();
  s.Type("\r");  // the path GAMES: bytes of its name, no extension
  EXPECT_TEXT(s, 17, 11, std::string(49, ' '));
  cs.End();
  const CatalogBytes bytes = cs.Catalog();
  EXPECT_EQ(TrimRight(DescriptionOfRecord(bytes, f.report).description), "Documentation file for REPORT");
  EXPECT_EQ(RecordOf(bytes, f.sheet).description_ref(), 0);
  EXPECT_EQ(TrimRight(DescriptionOfRecord(bytes, f.game).description), "my own");
}

TEST(EditEntry, AtTheLastEntryEnterShowsLastRecordAndKeepsTheEntry) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  // Nine entries are shown after the header, as the two root directories are passed: WORK, its
  // three files, GAMES, its two files, SPARE and README.TXT.
  Forward(s, 9);  // README.TXT
  s.Type("DOCS\rread me\r");
  EXPECT_TEXT(s, 18, 34, "LAST RECORD");
  EXPECT_TEXT(s, 14, 1, "README  .TXT");
  EXPECT_EQ(s.cursor_row(), 16);
  EXPECT_TEXT(s, 16, 11, "DOCS      ");
  s.Type("\r\r");  // unchanged: not written again
  EXPECT_TEXT(s, 18, 34, "LAST RECORD");
  cs.End();
  const CatalogBytes bytes = cs.Catalog();
  // Still the header's and this one: the second pass through the fields added no record.
  EXPECT_EQ(RecordOf(bytes, 0).desc_record_count(), 2);
  EXPECT_EQ(TrimRight(DescriptionOfRecord(bytes, f.readme).description), "read me");
  EXPECT_EQ(cs.Violations(), "");
}

TEST(EditEntry, RepeatLastCopiesThePreviousEntrysTextsAndSavesThemOnEnter) {
  Fixture f;
  f.builder.Describe(f.report, "REPORTS", "quarterly");
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 3);  // SHEET.WKS, after REPORT.DOC
  s.Extended(kAltR);
  s.RunToInput();
  // The cursor lands in the description field, so a single Enter saves both copied texts.
  EXPECT_EQ(s.cursor_row(), 17);
  EXPECT_TEXT(s, 16, 11, "REPORTS   ");
  EXPECT_TEXT(s, 17, 11, "quarterly ");
  s.Type("\r");
  cs.End();
  const CatalogBytes bytes = cs.Catalog();
  EXPECT_EQ(DescriptionOfRecord(bytes, f.sheet).category, "REPORTS   ");
  EXPECT_EQ(cs.Violations(), "");
}

TEST(EditEntry, TextsTypedInCp437AreStoredAsTheirBytes) {
  Fixture f;
  CatSession cs(f.builder);
  auto& s = cs.session();
  Forward(s, 1);
  s.Keys("\x84");  // a CP437 letter, as the key layer delivers it
  s.Type("\rCaf\x82\r");
  cs.End();
  const DescriptionText d = DescriptionOfRecord(cs.Catalog(), f.work);
  // One byte and nine blanks: the category is ten bytes wide, and the letter is not raised to a
  // capital.
  EXPECT_EQ(d.category, "\x84         ");
  EXPECT_EQ(TrimRight(d.description), "Caf\x82");
}

TEST(EditEntry, ACharacterTheCodePageLacksIsRefusedWithThePromptTone) {
  Fixture f;
  Options options;
  options[opt::kToneFrequency] = "440";
  options[opt::kToneDuration] = "1";
  CatSession cs(f.builder, {.options = options});
  auto& s = cs.session();
  Forward(s, 1);
  // Tones already sounded at the start and on the way to WORK are left out of the count.
  const std::size_t tones = s.tones().size();
  s.Keys("A");
  // The refused character arrives as an extended key of its own and leaves no gap: A and B end up
  // side by side.
  s.Extended(key::kRefusedChar);
  s.Type("B\r\r");
  // The refusal, then the prompts of the description field and of the next entry.
  EXPECT_EQ(s.tones().size(), tones + 3);
  EXPECT_EQ(s.tones()[tones], (ToneRecord{440, 1}));
  cs.End();
  EXPECT_EQ(DescriptionOfRecord(cs.Catalog(), f.work).category, "AB        ");
}

}  // namespace
}  // namespace ox5
