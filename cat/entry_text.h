#pragma once
// The texts the description editor builds from catalog records: the entry line of row 14,
// sizes in single-precision form, the automatic descriptions by extension, the catalog's own
// description and the free-space text of row 25.
#include <string>
#include <string_view>

#include "catalog/records.h"

namespace ox5 {

// A number as single precision prints it: at most 7 significant digits, exponent form
// beyond that ("1.677722E+07"), a leading blank in place of a plus sign.
std::string SingleText(double value);
// The same for double precision: at most 16 significant digits, "D" marking the exponent.
std::string DoublePrecisionText(double value);

// The disk type as the entry line shows it (9 characters, " Hard dsk").
std::string_view DiskTypeText(int code);

// Columns 1-41 of the entry line of a disk, path or file record (sizes in 10 columns).
std::string EntryLine(const Record& r);

// The description offered for an entry by the extension in bytes 17-19 of its record, and
// the base name in bytes 9-16; empty when the extension has none.
std::string AutomaticDescriptionFor(const Record& r);

// "NAME.dta catalog header record." for the .DTA path: a leading drive is dropped.
std::string HeaderDescription(std::string_view dta_path);

// The free space of row 25: the estimate in thousands of bytes, "###,###" in 7 columns, then
// "k free on disk.". A figure that does not fit (a disk of a gigabyte or more free) is given
// in millions ("M"), or thousands of millions ("G"), so that the text keeps its columns.
std::string FreeSpaceText(double bytes);
std::string UnmeasuredFreeSpaceText();  // before the .DT2 is open: no figure

}  // namespace ox5
