#pragma once
// The catalog of the chooser and delete tests, added with ReadSession::AddDisk.
#include <string>

#include "tests/support/read_session.h"

namespace ox5::fixture {

// Two disks; GAMES has root, GAMES (1) with SAVE (2), UTIL (1) with SAVE (2) and a last
// path DOCS (1). Files with "*" carry descriptions.
inline void AddTwoDisks(ReadSession& rs) {
  rs.AddDisk("*GAMES", {{"*", 0, {"*AUTOEXEC.BAT", "CONFIG.SYS"}},
                        {"GAMES", 1, {"*PAC.COM", "PAC.DAT"}},
                        {"*SAVE", 2, {"*S1.SAV"}},
                        {"UTIL", 1, {"ED.EXE"}},
                        {"SAVE", 2, {"U1.SAV", "U2.SAV"}},
                        {"DOCS", 1, {"READ.ME"}}});
  rs.AddDisk("WORK", {{"", 0, {"A.TXT"}}});
}

}  // namespace ox5::fixture
