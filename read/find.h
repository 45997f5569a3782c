#pragma once
// Find all occurrences: every file record of the catalog whose name and extension match a
// name with the wildcards "*" and "?", listed with its disk, size, date and directory.
#include <functional>
#include <string>
#include <string_view>

#include "catalog/catalog_store.h"
#include "catalog/search_pattern.h"
#include "read/context.h"

namespace ox5 {

// The list line of a matching file record: name, disk, size, date and directory.
std::string OccurrenceLine(const Record& file, const Record& path, const Record& disk);

// One pass over every record after the header, in record order; on_match gets each matching
// file record with its index and its list line (its path and disk are read for it).
void ForEachOccurrence(CatalogStore& store, const SearchPattern& pattern,
                       const std::function<void(const Record& file, int index, const std::string& line)>& on_match);

// From the files screen of Examine: searches for text at once, on the screen the caller left.
void FindAllOccurrences(ReadContext& ctx, std::string_view search_text);

}  // namespace ox5
