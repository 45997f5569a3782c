#pragma once
// The full catalog of the benchmarks: 32,767 records, 20 disks of 16 paths each, files spread
// over the paths until the catalog is full; one file is called UNIQUE.ONE.
#include "tests/support/catalog_builder.h"

namespace ox5 {

CatalogBuilder FullCatalog();

}  // namespace ox5
