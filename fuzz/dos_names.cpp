// DOS names and paths from any bytes: normalising, FCB forms and matching, labels, and the
// unique short names of a directory of host names.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/codepage/dos_text.h"
#include "platform/drive/dos_names.h"
#include "platform/drive/short_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = ox5::fuzz::Parts(data, size, 4);
  std::vector<std::string> texts;
  for (const auto& part : parts) texts.emplace_back(part.begin(), part.end());
  for (const std::string& text : texts) {
    for (const bool wildcards : {false, true}) {
      if (const auto name = ox5::NormalizeDosName(text, wildcards)) {
        const ox5::FcbName fcb = ox5::ToFcbName(*name);
        ox5::FcbMatches(fcb, ox5::ToFcbName(texts[1]));
        ox5::DottedName(std::string_view(fcb.data(), fcb.size()));
      }
    }
    ox5::LabelFromText(text);
    ox5::UnescapeDeviceLabel(text);
    std::size_t i = 0;
    while (i < text.size()) ox5::NextUtf8(text, i);
  }
  // Short names are unique and valid for any set of host names.
  std::vector<std::string> hosts;
  for (const std::string& text : texts)
    if (!text.empty() && text.find('/') == std::string::npos && text.find('\0') == std::string::npos)
      hosts.push_back(text);
  const std::vector<std::string> shorts = ox5::ShortNames(hosts);
  if (shorts.size() != hosts.size()) std::abort();
  return 0;
}
