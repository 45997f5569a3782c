#pragma once
// Catalogs for the screen tests of the browsing and printing functions of OX5-READ: built
// byte by byte with CatalogBuilder and written as OX5-FILE.DTA/.DT2 on drive C: before the
// program starts.
#include <fstream>
#include <string>

#include "platform/pc/headless.h"
#include "read/read_program.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_files.h"
#include "tests/support/read_session.h"

namespace ox5::fixture {

inline void WriteCatalog(ReadSession& rs, const CatalogBuilder& catalog) {
  WriteCatalogFiles(rs.HostDir('C') / "OX5-FILE", catalog.Bytes());
}

// Replaces option lines of the options file on C: (before the program starts).
inline void SetOptions(ReadSession& rs, const std::vector<std::pair<int, std::string>>& lines) {
  Dos dos(rs.drives());
  Options options;
  ReadOptionsFile(dos, options);
  for (const auto& [line, value] : lines) options[line] = value;
  SaveOptions(dos, options);
}

// "mm/dd/yy" date keys of the tests: 1 March 1985 and 15 June 1990.
inline constexpr int kMarch85 = 1922;
inline constexpr int kJune90 = (90 - 80) * 372 + 5 * 31 + 14;

}  // namespace ox5::fixture
