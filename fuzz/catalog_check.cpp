// The checker and its two renderings on any bytes as .DTA, .DT2 and journal.
#include "catalog/catalog_check.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = ox5::fuzz::Parts(data, size, 3);
  ox5::CatalogBytes catalog;
  catalog.dta = parts[0];
  if (!parts[1].empty()) catalog.dt2 = parts[1];
  if (!parts[2].empty()) catalog.journal = parts[2];
  ox5::CheckCatalog(catalog);
  ox5::RenderTree(catalog);
  ox5::RenderJson(catalog);
  return 0;
}
