#pragma once
// A catalog pair named by a host file name, as the command-line tools take it: the .DTA, and
// the .DT2 and the journal beside it (same name, extension DT2 or DTJ in any case). A .DTA or
// .DT2 larger than a catalog can ever be is refused before it is read, so a damaged file never
// fills the memory.
#include <filesystem>
#include <optional>
#include <string>

#include "catalog/catalog_check.h"
#include "catalog/catalog_journal.h"

namespace ox5 {

// The file beside a .DTA with the same name and another extension (".DT2"), when there is one.
std::optional<std::filesystem::path> FileBeside(const std::filesystem::path& catalog,
                                                const std::string& extension);

// The bytes of the files; nullopt with error set ("cannot read NAME: why") when one of them
// cannot be read or is too large.
std::optional<CatalogBytes> ReadHostCatalog(const std::filesystem::path& catalog, std::string& error);

}  // namespace ox5
