#pragma once
// The catalogs the OX5-CAT screen tests start from, and reading their bytes back.
#include <gtest/gtest.h>

#include <string>

#include "cat/entry_text.h"
#include "catalog/catalog_check.h"
#include "catalog/records.h"
#include "platform/codepage/dos_text.h"
#include "tests/support/cat_session.h"
#include "tests/support/catalog_builder.h"

namespace ox5 {

// The text at a position equals text, for its length.
#define EXPECT_TEXT(s, row, col, text) \
  EXPECT_EQ((s).Text(row, col, static_cast<int>(std::string(text).size())), std::string(text))

// Disk WORK: root with REPORT.DOC, SHEET.WKS, GAME.BAS; \GAMES with PACMAN.COM, GAME.BAS;
// disk SPARE: root with README.TXT. The catalog has its header description (browsing starts
// at once) unless fresh.
struct Fixture {
  int work = 0, work_root = 0, report = 0, sheet = 0, game = 0, games = 0, pacman = 0, games_bas = 0, spare = 0,
      spare_root = 0, readme = 0;
  CatalogBuilder builder;

  explicit Fixture(bool fresh = false, int desc_record_length = kDefaultDescRecordLength)
      : builder(desc_record_length) {
    if (!fresh) builder.Describe(0, "Header", "OX5-FILE.dta catalog header record.");
    work = builder.AddDisk("WORK");
    work_root = builder.AddPath(work, "", 0);
    report = builder.AddFile(work_root, "REPORT", "DOC", 1234, DateKey(85, 3, 1));
    sheet = builder.AddFile(work_root, "SHEET", "WKS", 99);
    game = builder.AddFile(work_root, "GAME", "BAS", 5);
    games = builder.AddPath(work, "GAMES", 1, 40000);
    pacman = builder.AddFile(games, "PACMAN", "COM", 17000000);
    games_bas = builder.AddFile(games, "GAME", "BAS", 7);
    spare = builder.AddDisk("SPARE");
    spare_root = builder.AddPath(spare, "", 0);
    readme = builder.AddFile(spare_root, "README", "TXT", 10);
  }
};

// The .DT2 record a .DTA record names (blank texts when none).
inline DescriptionText DescriptionOfRecord(const CatalogBytes& c, int index) {
  Record r(std::span<const std::uint8_t, kRecordSize>(c.dta.data() + index * kRecordSize, kRecordSize));
  return DescriptionOf(c, r.description_ref());
}

// Options holding these categories from number 1 on.
inline Options WithCategories(std::initializer_list<const char*> names) {
  Options options;
  int line = opt::kFirstCategory;
  for (const char* name : names) options[line++] = name;
  return options;
}

// n PgDn presses, then the program runs to its next key wait.
inline void Forward(HeadlessSession& s, int n) {
  for (int i = 0; i < n; ++i) s.Extended(key::kPgDn);
  s.RunToInput();
}

inline Record RecordOf(const CatalogBytes& c, int index) {
  return Record(std::span<const std::uint8_t, kRecordSize>(c.dta.data() + index * kRecordSize, kRecordSize));
}

}  // namespace ox5
