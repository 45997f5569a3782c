#pragma once
// A catalog pair named by a host file name, as the command-line tools take it: the .DTA and
// the .DT2 beside it (same name, extension DT2 in any case). A file larger than a catalog can
// ever be is refused before it is read, so a damaged file never fills the memory.
#include <filesystem>
#include <optional>
#include <string>

#include "catalog/catalog_check.h"

namespace ox5 {

// The largest .DTA (32,767 records) and .DT2 (32,767 records of the longest length).
inline constexpr std::uintmax_t kMaxCatalogBytes = std::uintmax_t{kMaxRecords} * kRecordSize;
inline constexpr std::uintmax_t kMaxDescriptionBytes =
    std::uintmax_t{kMaxRecords} * kDefaultDescRecordLength;

// The .DT2 beside a .DTA, when there is one.
std::optional<std::filesystem::path> DescriptionFileBeside(const std::filesystem::path& catalog);

// The bytes of both files; nullopt with error set ("cannot read NAME: why") when either
// cannot be read or is too large.
std::optional<CatalogBytes> ReadHostCatalog(const std::filesystem::path& catalog, std::string& error);

}  // namespace ox5
