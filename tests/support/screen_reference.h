#pragma once
// Whole-screen references: a screen a program shows, kept in a text file a reader can open
// (tests/screens/<program>/<screen>.txt), and its comparison with what a headless program
// shows now, cell by cell: the 25 rows of text, the attribute of each of the 80 x 25 cells
// and the cursor.
//
//   EXPECT_TRUE(MatchesScreen(s, "read/main_menu", "The main menu"));
//
// The file holds the title, the 25 rows of text between bars, then the 25 rows of attributes
// in one code a cell: "." normal (07), "H" highlight (0F), "R" reverse (70); any other
// attribute a small letter named in the file's legend. With OX5_REWRITE_SCREENS=1 in the
// environment the files are written from the screens shown (after a change on purpose).
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "platform/pc/headless.h"

namespace ox5 {

// tests/screens/<name>.txt of the source tree.
std::filesystem::path ScreenReferenceFile(std::string_view name);

// Whether every cell, attribute and the cursor equal the reference `name`; on a difference
// the message names each row that differs, expected above actual, the columns marked.
::testing::AssertionResult MatchesScreen(const HeadlessSession& s, std::string_view name, std::string_view title);

}  // namespace ox5
