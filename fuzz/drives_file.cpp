// The drives file parsed from any text: a map or DriveMapError, nothing else.
#include <string_view>

#include "platform/dos/drives.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const ox5::DriveMap map =
        ox5::DriveMap::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "drives");
    for (int d = 0; d <= 27; ++d) map.Root(d);
  } catch (const ox5::DriveMapError&) {
  }
  return 0;
}
