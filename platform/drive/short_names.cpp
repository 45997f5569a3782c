#include "platform/drive/short_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"
#include "platform/drive/dos_names.h"

namespace ox5 {

namespace {

// A generated short name, or a part of one, in place: at most 3 + "~" + 4 + "." + 3 bytes.
struct ShortText {
  std::array<char, 12> bytes{};
  std::uint8_t length = 0;
  void Add(char c) { bytes[length++] = c; }
  void Add(const ShortText& more) {
    for (std::uint8_t k = 0; k < more.length; ++k) Add(more.bytes[k]);
  }
  std::string_view view() const { return {bytes.data(), length}; }
  bool operator==(const ShortText& other) const { return view() == other.view(); }
  bool operator<(const ShortText& other) const { return view() < other.view(); }
};

// The first bytes (up to limit) of a host name part as they may stand in a short name:
// blanks and dots dropped, letters upper-cased as the code page does it (é as É; à, which
// has no capital there, stays), refused characters and non-ASCII without a CP437 glyph "_".
ShortText ShortNameBytes(std::string_view part, std::size_t limit) {
  ShortText out;
  for (std::size_t i = 0; i < part.size() && out.length < limit;) {
    const char32_t c = NextUtf8(part, i);
    if (c == U' ' || c == U'.') continue;
    if (c < 0x80) {
      const char ascii = static_cast<char>(c);
      out.Add(IsDosNameByte(static_cast<unsigned char>(ascii)) ? Cp437Upper(ascii) : '_');
      continue;
    }
    const int byte = UnicodeToCp437(c);
    out.Add(byte >= 0x80 ? static_cast<char>(Cp437Upper(static_cast<std::uint8_t>(byte))) : '_');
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
  ShortText base;
  ShortText ext;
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
  if (stem.base.length == 0) stem.base.Add('_');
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

ShortText Hashed(const ShortStem& stem, std::string_view host_name, unsigned probe) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  std::uint64_t h = NameHash(host_name, probe);
  ShortText name = stem.base;
  name.Add('~');
  for (std::size_t i = 0; i < kTailLength; ++i, h >>= 5) name.Add(kDigits[h & 31]);
  if (stem.ext.length != 0) {
    name.Add('.');
    name.Add(stem.ext);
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
  bool any_lower = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (IsValidShortName(host_names[i])) {
      names[i] = Cp437Upper(host_names[i]);  // ASCII only, as a valid short name is
      any_lower = any_lower || names[i] != host_names[i];
      plain.push_back(i);
    }
  }
  // Names that upper-case alike: only the one already in upper case keeps its name. Names
  // all spelled in upper case already keep theirs.
  if (any_lower) {
    std::sort(plain.begin(), plain.end(), [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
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
  }

  std::vector<std::size_t> unnamed;
  for (std::size_t i = 0; i < n; ++i) {
    if (names[i].empty()) unnamed.push_back(i);
  }
  if (unnamed.empty()) return names;
  // Every generated name has a "~": only kept names with one can be in the way. Names in use
  // are kept sorted, so that no lookup needs a node of its own.
  std::vector<ShortText> taken;
  for (const std::string& name : names) {
    if (name.find('~') == std::string::npos) continue;
    ShortText kept;
    for (char c : name) kept.Add(c);
    taken.push_back(kept);
  }
  std::sort(taken.begin(), taken.end());
  auto is_taken = [&taken](const ShortText& name) { return std::binary_search(taken.begin(), taken.end(), name); };
  // First every name whose own hashed name no other entry wants: these never depend on the
  // rest of the directory. Then the few that collide, in byte order of their host names,
  // each probing further hashes until one is free.
  std::vector<ShortStem> stems(unnamed.size());
  struct Wanted {
    ShortText name;
    std::size_t k;  // into unnamed
  };
  std::vector<Wanted> wanted(unnamed.size());
  for (std::size_t k = 0; k < unnamed.size(); ++k) {
    stems[k] = StemOf(host_names[unnamed[k]]);
    wanted[k] = {Hashed(stems[k], host_names[unnamed[k]], 0), k};
  }
  std::sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) { return a.name < b.name; });
  std::vector<std::size_t> colliding;
  std::vector<ShortText> given;  // in order, since wanted is
  for (std::size_t w = 0; w < wanted.size();) {
    std::size_t end = w + 1;
    while (end < wanted.size() && wanted[end].name == wanted[w].name) ++end;
    if (end - w == 1 && !is_taken(wanted[w].name)) {
      names[unnamed[wanted[w].k]] = wanted[w].name.view();
      given.push_back(wanted[w].name);
    } else {
      for (std::size_t j = w; j < end; ++j) colliding.push_back(wanted[j].k);
    }
    w = end;
  }
  if (colliding.empty()) return names;
  const auto kept_end = static_cast<std::ptrdiff_t>(taken.size());
  taken.insert(taken.end(), given.begin(), given.end());
  std::inplace_merge(taken.begin(), taken.begin() + kept_end, taken.end());
  // Ties of equal host names keep the order of the directory.
  std::sort(colliding.begin(), colliding.end());
  std::stable_sort(colliding.begin(), colliding.end(),
                   [&](std::size_t a, std::size_t b) { return host_names[unnamed[a]] < host_names[unnamed[b]]; });
  for (std::size_t k : colliding) {
    for (unsigned probe = 0;; ++probe) {
      const ShortText candidate = Hashed(stems[k], host_names[unnamed[k]], probe);
      const auto at = std::lower_bound(taken.begin(), taken.end(), candidate);
      if (at != taken.end() && *at == candidate) continue;
      taken.insert(at, candidate);
      names[unnamed[k]] = candidate.view();
      break;
    }
  }
  return names;
}

}  // namespace ox5
