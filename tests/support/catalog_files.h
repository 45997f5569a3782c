#pragma once
// A test's catalog pair on the host: written from a CatalogBuilder's bytes, and read back and
// checked after a program or tool has changed it.
//
//   WriteCatalogFiles(dir / "OX5-FILE", builder.Bytes());
//   ...                                       // the program runs
//   const CatalogBytes after = ReadBackChecked(drives);  // each fault a test failure
#include <filesystem>
#include <string>
#include <string_view>

#include "catalog/catalog_check.h"
#include "platform/dos/dos.h"

namespace ox5 {

// base + ".DTA", ".DT2" and, when the bytes hold one, ".DTJ".
void WriteCatalogFiles(const std::filesystem::path& base, const CatalogBytes& bytes);

// Every fault the catalog check finds, one a line ("" for a sound catalog).
std::string Violations(const CatalogBytes& catalog);

// The catalog pair name + ".DTA" / ".DT2" (a DOS name, "C:OX5-FILE") as it is now on the
// drives, with the long names and a journal beside it; every fault the catalog check finds
// in it is a test failure.
CatalogBytes ReadBackChecked(const DriveMap& drives, std::string_view name = "C:OX5-FILE");

}  // namespace ox5
