#pragma once
// The catalogs the sort benchmarks work on, headless and through the terminal, with their keys
// as text lines beside them for the plain tools (sort, comm) to work on the same data.
#include <filesystem>

#include "tests/support/catalog_builder.h"

namespace ox5 {

// Ten disks of 3,000 files each, names and dates in a shuffled order; the keys of the report
// by name ("F1234567 DAT DISK3") in folder/names.txt and by date ("19890401 F1234567 DAT
// DISK3") in folder/dates.txt.
CatalogBuilder SortBenchCatalog(const std::filesystem::path& folder);

// The first catalog, disks of 3,000 files each, and the second: its first second_disks disks a
// while later (one file in ten changed, one in twenty gone and as many new ones). The name keys
// of each in folder/first.txt and second.txt as they come, and sorted in first.sorted and
// second.sorted.
struct CompareBenchCatalogs {
  CatalogBuilder first, second;
};
CompareBenchCatalogs MakeCompareBenchCatalogs(int first_disks, int second_disks, const std::filesystem::path& folder);

}  // namespace ox5
