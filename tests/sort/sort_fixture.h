#pragma once
// The catalog most report tests sort: three disks read in the order ZETA, ALPHA, MIDDLE, the
// same file name on two of them, sizes from 0 to past 9,999,999, dates from 1980 to 2067,
// files without a description and categories that differ only in case.
#include <string>
#include <vector>

#include "tests/support/catalog_builder.h"

namespace ox5::fixture {

inline CatalogBuilder ThreeDisks(int desc_record_length = kDefaultDescRecordLength) {
  CatalogBuilder c(desc_record_length);
  const int zeta = c.AddDisk("ZETA");
  const int zeta_root = c.AddPath(zeta, "", 0);
  c.AddFile(zeta_root, "README", "TXT", 0, DateKey(99, 12, 31));
  const int game = c.AddFile(zeta_root, "GAME", "EXE", 9'999'999, DateKey(100, 1, 1));
  c.Describe(game, "Games", "A game");
  const int alpha = c.AddDisk("ALPHA");
  const int alpha_root = c.AddPath(alpha, "", 0);
  const int readme = c.AddFile(alpha_root, "README", "TXT", 1000, DateKey(85, 3, 1));
  c.Describe(readme, "Ram", "Read me first");
  const int docs = c.AddPath(alpha, "DOCS", 1);
  const int letter = c.AddFile(docs, "LETTER", "DOC", 12'345'678, DateKey(167, 12, 31));
  c.Describe(letter, "RAM disk", "A letter");
  const int zip = c.AddFile(docs, "ZIP", "", 999, DateKey(80, 1, 1));
  c.Describe(zip, "ROM", "");
  const int middle = c.AddDisk("MIDDLE");
  const int middle_root = c.AddPath(middle, "", 0);
  const int autoexec = c.AddFile(middle_root, "AUTOEXEC", "BAT", 10'000'000, DateKey(105, 12, 31));
  c.Describe(autoexec, "ram", "Start-up");
  const int command = c.AddFile(middle_root, "COMMAND", "COM", 25'000, DateKey(87, 1, 15));
  c.Describe(command, "Ramdisk", "The shell");
  return c;
}

// "NAME    .EXT DISK       " lines of the files of ThreeDisks (fields "12").
inline const std::string kAutoexec = "AUTOEXEC.BAT MIDDLE     ";
inline const std::string kCommand = "COMMAND .COM MIDDLE     ";
inline const std::string kGame = "GAME    .EXE ZETA       ";
inline const std::string kLetter = "LETTER  .DOC ALPHA      ";
inline const std::string kReadmeAlpha = "README  .TXT ALPHA      ";
inline const std::string kReadmeZeta = "README  .TXT ZETA       ";
inline const std::string kZip = "ZIP     .    ALPHA      ";

// The record lines of a report in a text file: what follows each page's four header lines,
// empty lines and page ends dropped.
inline std::vector<std::string> RecordLines(const std::string& report) {
  std::vector<std::string> lines;
  int header_left = 0;
  std::size_t at = 0;
  while (at < report.size()) {
    const std::size_t end = report.find("\r\n", at);
    std::string line = report.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? report.size() : end + 2;
    if (line.find("CATALOG >> Sorted by") != std::string::npos) header_left = 4;
    if (header_left > 0) {
      --header_left;
      continue;
    }
    while (!line.empty() && (line[0] == '\f')) line.erase(0, 1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace ox5::fixture
