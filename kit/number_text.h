#pragma once
// The number, date and name texts that screens, listings and reports build from catalog
// records: signed number fields, right-aligned and comma-grouped numbers, "mm-dd-yy" dates,
// file name fields, placing a text into a line, and free space in thousands of bytes.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "catalog/records.h"
#include "platform/dos/dos.h"

namespace ox5 {

// The last width characters of (width blanks + text). A text wider than the field loses
// leading blanks only: a number never loses a digit, the field grows instead.
std::string RightAligned(std::string_view text, std::size_t width);
// A number in its shortest decimal form with the sign blank, right-aligned in width.
std::string NumberField(double value, std::size_t width);
// Numbers right-aligned in adjacent columns of the given widths. A number too wide for its
// column takes blanks from the columns on its left, so that it keeps every digit and the blank
// before it; the text grows only when no blank is left to take.
struct NumberColumn {
  double value;
  std::size_t width;
};
std::string NumberColumns(std::initializer_list<NumberColumn> columns);
// A number rounded to an integer and right-aligned in width, optionally with a comma before
// every group of three digits: the "######", "#,###" and "#,###,###" forms of the printouts.
std::string FormattedNumber(double value, std::size_t width, bool commas);
// A number field that follows another column: a blank is put before it when the number fills
// its width or more, so that it never runs into the column before it ("Fixed Disk 84249664").
std::string AfterColumn(std::string field);
// A signed number field, as every screen and report prints a number: a leading blank in
// place of a plus sign, the digits, one trailing blank (" 53 ", "-1 ").
std::string SignedNumberField(double value);

// "mm-dd-yy" of a date key.
std::string DashedDate(std::int16_t key);
// The 12 characters name + "." + extension of a file record, as the screens show them.
std::string FileNameField(const Record& file);
// "NAME.EXT" of a file record, as DottedName makes it: "READ.ME", "MAKEFILE", "MY FILE.TXT".
std::string ShortFileName(const Record& file);

// Overwrites text into line from 1-based column col; what passes the end of line is cut.
void PlaceAt(std::string& line, int col, std::string_view text);

// The free space of a drive in thousands of bytes, rounded, as the catalog stores it.
double FreeKb(Dos& dos, char drive_letter);

}  // namespace ox5
