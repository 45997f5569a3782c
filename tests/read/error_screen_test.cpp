// OX5-READ's error screen, drawn on a bare screen kit.
#include <gtest/gtest.h>

#include "read/read_program.h"
#include "tests/kit/kit_session.h"

namespace ox5 {
namespace {

using testing::KitSession;

// Each round uses a fresh session and ends the wait with a different key, Enter first and then
// Esc.
TEST(ErrorScreen, ShowsTheNumberAndWaitsEscOrNot) {
  for (const char* ending : {"\r", "\x1b"}) {
    KitSession k;
    bool returned = false;
    k.Run([&](Screen& s) {
      s.DrawFrame();
      ErrorScreen(s, 53, 41);
      returned = true;
    });
    auto& s = k.s();
    EXPECT_EQ(s.Row(1), std::string(80, ' '));
    EXPECT_EQ(s.Text(12, 21, 22), "Error  53  at line 41 ");
    EXPECT_EQ(s.Text(13, 17, 46), "(See the file ERR.MSG for error message list.)");
    // The text has 15 characters, so (80 - 15) / 2 leaves 32 blanks before it and it starts in
    // column 33.
    EXPECT_EQ(s.Text(15, 33, 15), "File not found.");  // the meaning, centred
    EXPECT_EQ(s.Text(25, 29, 5), "press");
    k.Type(ending);
    // The flag is set only once ErrorScreen has come back, so this shows that the key ended the
    // wait.
    EXPECT_TRUE(returned);
  }
}

TEST(ErrorScreen, WriteProtectedDisk) {
  KitSession k;
  k.Run([](Screen& s) { ErrorScreen(s, 70, 3); });
  // Error 70 has a text of its own in place of the number and line, and the blank row 13 means no
  // pointer to ERR.MSG.
  EXPECT_EQ(k.s().Text(12, 21, 21), "Disk Write-Protected ");
  EXPECT_EQ(k.s().Row(13), std::string(80, ' '));
}

}  // namespace
}  // namespace ox5
