#pragma once
// A catalog pair named by a host file name, as the command-line tools take it: the .DTA, and
// the .DT2, the journal and the long names beside it (same name, extension DT2, DTJ or DTL in
// any case). A .DTA or .DT2 larger than a catalog can ever be is refused, or only its first
// part read, so a damaged file never fills the memory.
#include <filesystem>
#include <optional>
#include <string>

#include "catalog/catalog_check.h"
#include "catalog/catalog_journal.h"

namespace ox5 {

// The file beside a .DTA with the same name and another extension (".DT2"), when there is one;
// letters match in either case, as the code page upper-cases them (é and É alike).
std::optional<std::filesystem::path> FileBeside(const std::filesystem::path& catalog, const std::string& extension);

// The entries of the .DTL beside a catalog, as read: none when there is none or it cannot be
// read, is larger than a long-name file can be or is damaged (never an error).
LongNames ReadHostLongNames(const std::filesystem::path& catalog);
// The same as lines, each parsed only when asked for.
LongNameLines ReadHostLongNameLines(const std::filesystem::path& catalog);

// The catalog as of its last commit, as ReadCommittedCatalog gives it from DOS paths: the bytes
// of the files with a journal beside them applied in memory (a frame at a time, nothing
// written), and the long names; nullopt with error set ("cannot read NAME: why") when one of
// them cannot be read, or is too large and large says kRefused.
std::optional<CatalogBytes> ReadHostCatalog(const std::filesystem::path& catalog, std::string& error,
                                            LargeCatalogFile large = LargeCatalogFile::kRefused,
                                            LongNameFile long_names = LongNameFile::kRead);

}  // namespace ox5
