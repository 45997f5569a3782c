#pragma once
// Give a disk a directory listing file: a text file of 81-byte lines (79 characters, CR LF)
// written onto a disk, listing the catalogued disk's paths and files with sizes, dates,
// categories and descriptions. The layout depends on the catalog's description width D.
#include <string>

#include "catalog/records.h"
#include "read/context.h"

namespace ox5 {

// The column heading and the rule under it, for description width D.
std::string ListingHeading(int width);
std::string ListingRule(int width);
// A file line (without padding): the dated layout for D <= 39, the layout with the size in
// thousands for D >= 40. desc is the file's description record, or null when it has none.
std::string ListingFileLine(const Record& file, const DescriptionRecord* desc, int width);

}  // namespace ox5
