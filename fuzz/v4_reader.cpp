// The version-4 reader's parts on any text: numbers, disk type texts and disk lines.
#include <string_view>

#include "conv/v4_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ox5::V4Number(text);
  ox5::DiskTypeFromText(text);
  ox5::ParseDiskLine(text);
  return 0;
}
