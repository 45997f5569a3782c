#include "platform/short_names.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <string_view>

#include "platform/cp437.h"
#include "platform/dos_names.h"

namespace ox5 {

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

// The first bytes (up to limit) of a host name part as they may stand in a short name:
// blanks and dots dropped, letters upper-cased, refused characters and non-ASCII without a
// CP437 glyph "_".
std::string ShortNameBytes(std::string_view part, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < part.size() && out.size() < limit;) {
    const char32_t c = NextUtf8(part, i);
    if (c == U' ' || c == U'.') continue;
    if (c < 0x80) {
      const char ascii = static_cast<char>(c);
      out += IsDosNameByte(static_cast<unsigned char>(ascii)) ? UpperAscii(ascii) : '_';
      continue;
    }
    const int byte = UnicodeToCp437(c);
    out += byte >= 0x80 ? static_cast<char>(byte) : '_';
  }
  return out;
}

// BAS~TAIL.EXT for a host name that cannot be shown as it is: up to 3 readable bytes of the
// base, "~", and 4 characters drawn from a hash of the whole host name, so that the short
// name of a file depends on its own host name only. Leading dots are dropped; the extension
// is what follows the last dot.
constexpr std::size_t kBasisLength = 3;
constexpr std::size_t kTailLength = 4;
struct ShortStem {
  std::string base;
  std::string ext;
};

ShortStem StemOf(std::string_view host_name) {
  while (host_name.starts_with('.')) host_name.remove_prefix(1);
  const std::size_t dot = host_name.rfind('.');
  ShortStem stem;
  if (dot == std::string_view::npos) {
    stem.base = ShortNameBytes(host_name, kBasisLength);
  } else {
    stem.base = ShortNameBytes(host_name.substr(0, dot), kBasisLength);
    stem.ext = ShortNameBytes(host_name.substr(dot + 1), 3);
  }
  if (stem.base.empty()) stem.base = "_";
  return stem;
}

// 64-bit FNV-1a over the host name and the probe number, finished with a bit mix so that
// every output bit depends on every input byte.
std::uint64_t NameHash(std::string_view host_name, unsigned probe) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  auto add = [&h](unsigned char byte) {
    h ^= byte;
    h *= 0x100000001b3ULL;
  };
  for (char c : host_name) add(static_cast<unsigned char>(c));
  if (probe != 0) {
    add(0);
    for (unsigned p = probe; p != 0; p >>= 8) add(static_cast<unsigned char>(p & 0xFF));
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

std::string Hashed(const ShortStem& stem, std::string_view host_name, unsigned probe) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  std::uint64_t h = NameHash(host_name, probe);
  std::string name = stem.base;
  name += '~';
  for (std::size_t i = 0; i < kTailLength; ++i, h >>= 5) name += kDigits[h & 31];
  if (!stem.ext.empty()) {
    name += '.';
    name += stem.ext;
  }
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
  const std::size_t n = host_names.size();
  std::vector<std::string> names(n);
  std::vector<std::size_t> plain;  // entries with a valid 8.3 name, by that name upper-cased
  for (std::size_t i = 0; i < n; ++i) {
    if (IsValidShortName(host_names[i])) {
      names[i] = UpperAscii(host_names[i]);
      plain.push_back(i);
    }
  }
  std::sort(plain.begin(), plain.end(),
            [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  // Names that upper-case alike: only the one already in upper case keeps its name.
  for (std::size_t k = 0; k < plain.size();) {
    std::size_t end = k + 1;
    while (end < plain.size() && names[plain[end]] == names[plain[k]]) ++end;
    if (end - k > 1) {
      for (std::size_t j = k; j < end; ++j) {
        if (host_names[plain[j]] != names[plain[j]]) names[plain[j]].clear();
      }
    }
    k = end;
  }

  std::vector<std::size_t> unnamed;
  for (std::size_t i = 0; i < n; ++i) {
    if (names[i].empty()) unnamed.push_back(i);
  }
  if (unnamed.empty()) return names;
  // Every generated name has a "~": only kept names with one can be in the way.
  std::unordered_set<std::string> taken;
  taken.reserve(2 * unnamed.size());
  for (const std::string& name : names) {
    if (name.find('~') != std::string::npos) taken.insert(name);
  }
  // First every name whose own hashed name no other entry wants: these never depend on the
  // rest of the directory. Then the few that collide, in byte order of their host names,
  // each probing further hashes until one is free.
  std::vector<ShortStem> stems(n);
  std::unordered_map<std::string, int> wanted;
  wanted.reserve(2 * unnamed.size());
  for (std::size_t i : unnamed) {
    stems[i] = StemOf(host_names[i]);
    names[i] = Hashed(stems[i], host_names[i], 0);
    ++wanted[names[i]];
  }
  std::vector<std::size_t> colliding;
  for (std::size_t i : unnamed) {
    if (wanted[names[i]] == 1 && !taken.contains(names[i])) {
      taken.insert(names[i]);
    } else {
      colliding.push_back(i);
    }
  }
  std::sort(colliding.begin(), colliding.end(),
            [&](std::size_t a, std::size_t b) { return host_names[a] < host_names[b]; });
  for (std::size_t i : colliding) {
    for (unsigned probe = 0;; ++probe) {
      std::string candidate = Hashed(stems[i], host_names[i], probe);
      if (taken.insert(candidate).second) {
        names[i] = std::move(candidate);
        break;
      }
    }
  }
  return names;
}

}  // namespace ox5
