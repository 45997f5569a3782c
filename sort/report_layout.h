#pragma once
// The layout of a sorted report: the page settings derived from the options, the columns
// the field list names, and the line of one file.
#include <string>
#include <string_view>

#include "catalog/options.h"

namespace ox5 {

struct PageSettings {
  int lpi = 0;             // lines per inch
  int cpi = 0;             // characters per inch
  int lines_per_page = 55;
  int top_lines = 0;       // top margin x LPI
  int left_margin = 0;     // left margin x CPI, in characters
  bool pause = false;
};
PageSettings PageSettingsOf(const Options& options);

// What a report prints of one file.
struct FileFields {
  std::string name;         // 8
  std::string ext;          // 3
  std::string disk;         // 11
  std::string directory;    // 12
  double size = 0;
  std::string date;         // "mm-dd-yy"
  std::string category;     // 10
  std::string description;  // the catalog's description width
};

// The column of digit d (1-7): its width, title, value. Other digits have none.
int ColumnWidth(char digit, int desc_width);
// Whether a field list names any column (digits other than 1-7 print nothing).
bool HasColumns(std::string_view fields);
// The characters of the columns of a field list: each column's width + 1, less 1.
int LineWidth(std::string_view fields, int desc_width);
// The column header and its underline for a field list.
std::string ColumnHeader(std::string_view fields, int desc_width);
std::string ColumnUnderline(std::string_view fields, int desc_width);
// The report line of a file (without the left margin).
std::string ReportLine(std::string_view fields, const FileFields& file, int desc_width);

}  // namespace ox5
