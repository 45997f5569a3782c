#pragma once
// The layout of a sorted report: the page settings derived from the options, the columns
// the field list names, and the line of one file.
#include <string>
#include <string_view>

#include "catalog/options.h"

namespace ox5 {

struct PageSettings {
  int lpi = 0;  // lines per inch
  int cpi = 0;  // characters per inch
  int lines_per_page = 55;
  int top_lines = 0;    // top margin x LPI
  int left_margin = 0;  // left margin x CPI, in characters
  bool pause = false;
};
PageSettings PageSettingsOf(const Options& options);

// What a report prints of one file.
struct FileFields {
  std::string name;       // 8
  std::string ext;        // 3
  std::string disk;       // 11
  std::string directory;  // 12
  double size = 0;
  std::string date;         // "mm-dd-yy"
  std::string category;     // 10
  std::string description;  // the catalog's description width
  std::string long_name;    // the host name in CP437, or the 8.3 name ("NAME.EXT") where it has none
  std::string host_name;    // the host name itself (UTF-8), "" where it has none
};

// The column of digit d (1-7): its width, title, value. Other digits have none. Digit 8, the
// long name, is the last column wherever it stands in the list (once however often), as
// wide as the name: 12 columns in the header, the underline and the width.
int ColumnWidth(char digit, int desc_width);
// Whether the field list prints the long name (the last column).
bool PrintsLongName(std::string_view fields);
// Whether a field list names any column (digits other than 1-8 print nothing).
bool HasColumns(std::string_view fields);
// The characters of the columns of a field list: each column's width + 1, less 1.
int LineWidth(std::string_view fields, int desc_width);
// The column header and its underline for a field list.
std::string ColumnHeader(std::string_view fields, int desc_width);
std::string ColumnUnderline(std::string_view fields, int desc_width);
// The report line of a file (without the left margin).
std::string ReportLine(std::string_view fields, const FileFields& file, int desc_width);

}  // namespace ox5
