#include "platform/short_names.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string_view>

#include "platform/cp437.h"
#include "platform/dos_names.h"

namespace ox5 {

namespace {

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The bytes of a host name (without dots) as they may stand in a short name: blanks are
// dropped, letters upper-cased, refused characters and non-ASCII without a CP437 glyph "_".
std::string ShortNameBytes(std::string_view part) {
  std::string out;
  for (std::size_t i = 0; i < part.size();) {
    const char32_t c = NextUtf8(part, i);
    if (c == U' ' || c == U'.') continue;
    if (c < 0x80) {
      const char ascii = static_cast<char>(c);
      out += IsDosNameByte(static_cast<unsigned char>(ascii)) ? UpperAscii({&ascii, 1})[0] : '_';
      continue;
    }
    const int byte = UnicodeToCp437(c);
    out += byte >= 0x80 ? static_cast<char>(byte) : '_';
  }
  return out;
}

// BASE~N.EXT for a host name that cannot be shown as it is. Leading dots are dropped; the
// extension is what follows the last dot.
struct ShortStem {
  std::string base;
  std::string ext;
};

ShortStem StemOf(std::string_view host_name) {
  while (host_name.starts_with('.')) host_name.remove_prefix(1);
  const std::size_t dot = host_name.rfind('.');
  ShortStem stem;
  if (dot == std::string_view::npos) {
    stem.base = ShortNameBytes(host_name);
  } else {
    stem.base = ShortNameBytes(host_name.substr(0, dot));
    stem.ext = ShortNameBytes(host_name.substr(dot + 1)).substr(0, 3);
  }
  if (stem.base.empty()) stem.base = "_";
  return stem;
}

std::string Numbered(const ShortStem& stem, int n) {
  const std::string tail = "~" + std::to_string(n);
  std::string name = stem.base.substr(0, 8 - tail.size()) + tail;
  if (!stem.ext.empty()) name += "." + stem.ext;
  return name;
}

}  // namespace

bool IsValidShortName(const std::string& host_name) {
  const std::size_t dot = host_name.find('.');
  const std::size_t base_length = std::min(dot, host_name.size());
  if (base_length == 0 || base_length > 8) return false;
  if (dot != std::string::npos) {
    const std::size_t ext_length = host_name.size() - dot - 1;
    if (ext_length == 0 || ext_length > 3) return false;
  }
  for (std::size_t i = 0; i < host_name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(host_name[i]);
    if (i == dot) continue;
    if (byte >= 0x80 || !IsDosNameByte(byte)) return false;
  }
  return true;
}

std::vector<std::string> ShortNames(const std::vector<std::string>& host_names) {
  std::vector<std::string> names(host_names.size());
  std::map<std::string, std::vector<std::size_t>> plain;  // upper-cased valid name -> entries
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    if (IsValidShortName(host_names[i])) plain[UpperAscii(host_names[i])].push_back(i);
  }

  std::set<std::string> taken;
  std::vector<bool> needs_short(host_names.size(), true);
  for (const auto& [upper, entries] : plain) {
    for (std::size_t i : entries) {
      if (entries.size() == 1 || host_names[i] == upper) {
        names[i] = upper;
        needs_short[i] = false;
        taken.insert(upper);
      }
    }
  }

  std::vector<std::size_t> order(host_names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return host_names[a] < host_names[b]; });
  for (std::size_t i : order) {
    if (!needs_short[i]) continue;
    const ShortStem stem = StemOf(host_names[i]);
    for (int n = 1;; ++n) {
      std::string candidate = Numbered(stem, n);
      if (taken.insert(candidate).second) {
        names[i] = std::move(candidate);
        break;
      }
    }
  }
  return names;
}

}  // namespace ox5
