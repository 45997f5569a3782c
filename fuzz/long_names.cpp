// The long-name file read from any text and held against any catalog bytes: what is read
// back is what is written again, and an entry kept against the catalog is one that was read.
#include <cstdlib>
#include <string_view>

#include "catalog/long_names.h"
#include "fuzz/fuzz_input.h"

namespace {

bool Same(const ox5::LongNames& a, const ox5::LongNames& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [index, entry] : a) {
    if (b.Find(index) != entry) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = ox5::fuzz::Parts(data, size, 2);
  const std::string_view text(reinterpret_cast<const char*>(parts[1].data()), parts[1].size());
  const ox5::LongNames names = ox5::ParseLongNames(text);
  for (const auto& [index, entry] : names) {
    if (!ox5::StorableHostName(entry.host_name)) std::abort();
  }
  if (!Same(ox5::ParseLongNames(ox5::FormatLongNames(names)), names)) std::abort();
  for (const auto& [index, entry] : ox5::ValidLongNames(names, parts[0])) {
    if (names.Find(index) != entry) std::abort();
  }
  return 0;
}
