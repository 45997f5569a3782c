// Keys during long output: a key waiting when a report or a comparison begins, or when it goes
// on after the interrupt, is answered at once, after the line in hand, however many lines
// pass between the looks for keys in between.
#include <gtest/gtest.h>

#include <string>

#include "tests/sort/compare_session.h"
#include "tests/sort/sort_session.h"

namespace ox5 {
namespace {

// Files F1000.DAT, F1001.DAT, ... on one disk.
CatalogBuilder ManyFiles(int count) {
  CatalogBuilder c;
  const int root = c.AddPath(c.AddDisk("DISK"), "", 0);
  for (int k = 0; k < count; ++k) c.AddFile(root, "F" + std::to_string(1000 + k), "DAT", k);
  return c;
}

int Count(const std::string& text, std::string_view what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

constexpr std::string_view kInterruptMenu = "1-Continue  2-Start printing over  3-Start program over  4-DOS";

TEST(ReportKeys, AKeyWaitingInterruptsAfterTheLineInHandAndAgainRightAfterContinuing) {
  SortSession s(ManyFiles(300), {{opt::kFieldsToPrint, "1"}});
  s.SortBy('1');
  s.Answer({"\r", "3", "1", "W", "OUT.TXT\r", "\rX"});  // a key waiting as the report begins
  EXPECT_EQ(s->Text(25, 5, 62), kInterruptMenu);
  s.Answer({"1X"});  // continue, with the next key already waiting
  EXPECT_EQ(s->Text(25, 5, 62), kInterruptMenu);
  s.Answer({"3"});  // start the program over: the report file ends where it was interrupted
  const std::string report = s.tree().Read("w/OUT.TXT");
  EXPECT_EQ(Count(report, ".DAT"), 2) << report;
  EXPECT_NE(report.find("F1001   .DAT"), std::string::npos) << report;
}

TEST(CompareKeys, AKeyWaitingPausesBeforeTheNextLineAndAgainRightAfterContinuing) {
  CompareSession s(ManyFiles(300), ManyFiles(1));
  s.ChooseCatalogs("N");
  s.Answer({"3", "W", "OUT.TXT\r", "\rX"});  // a key waiting as the comparison begins
  EXPECT_EQ(s->Text(25, 10, 48), "Press Esc to abort or any other key to continue.");
  s.Answer({"YX"});  // go on, with the next key already waiting
  EXPECT_EQ(s->Text(25, 10, 48), "Press Esc to abort or any other key to continue.");
  s.Answer({"\x1b"});  // Esc leaves: one line was reported
  EXPECT_TRUE(s->finished());
  const std::string report = s.tree().Read("w/OUT.TXT");
  EXPECT_EQ(Count(report, ".DAT"), 1) << report;
  EXPECT_NE(report.find("F1000   .DAT"), std::string::npos) << report;
}

}  // namespace
}  // namespace ox5
