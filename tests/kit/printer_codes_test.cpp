#include "kit/printer_codes.h"

#include <gtest/gtest.h>

#include "platform/headless.h"

namespace ox5 {
namespace {

TEST(PrinterCodes, CodeStringBytes) {
  struct Case {
    std::string_view codes;
    std::string bytes;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"CHR$(27)\"E\"", "\x1b" "E"},
           {"CHR$(27)CHR$(15)", "\x1b\x0f"},
           {"  CHR$( 27 ) , \"@\" ; junk", "\x1b@"},
           {"\"CHR$(65)\"", "CHR$(65)"},
           {"\"AB\"CHR$(67)", "ABC"},
           {"CHR$(27.6)", "\x1c"},
           {"CHR$(0)", std::string(1, '\0')},
           // A byte item without ")" or without a number ends the scan.
           {"CHR$(27\"E\"", ""},
           {"CHR$(27)CHR$(15", "\x1b"},
           {"CHR$()CHR$(27)", ""},
           // A quoted item without its closing quote, or empty, ends the scan.
           {"\"AB", ""},
           {"\"\"CHR$(27)", ""},
           {"CHR$(27)\"", "\x1b"},
           // A value that is no byte sends nothing.
           {"CHR$(300)\"A\"", "A"},
           {"", ""},
           {"ESC E", ""},
       }) {
    EXPECT_EQ(PrinterCodeBytes(c.codes), c.bytes) << "code string: " << c.codes;
  }
}

TEST(PrinterCodes, SendCodesPrintsTheBytes) {
  HeadlessSession s(DriveMap{}, [](Pc&) { return 0; });
  send_codes(s.pc().printer, "CHR$(27)\"E\"");
  send_codes(s.pc().printer, "nothing");
  EXPECT_EQ(s.printed(), "\x1b" "E");
}

}  // namespace
}  // namespace ox5
