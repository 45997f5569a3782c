// The key decoder on any bytes: every call consumes at least one byte or asks for more, and
// never claims more bytes than it was given.
#include <cstdlib>
#include <string_view>

#include "platform/pc/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  while (!bytes.empty()) {
    ox5::Decoded d = ox5::DecodeKey(bytes, true);
    if (d.status == ox5::DecodeStatus::kIncomplete) d = ox5::DecodeKey(bytes, false);
    if (d.status == ox5::DecodeStatus::kIncomplete || d.length == 0 || d.length > bytes.size()) std::abort();
    bytes.remove_prefix(d.length);
  }
  return 0;
}
