// Making the name and extension patterns of a search text, and matching file records.
#include "catalog/search_pattern.h"

#include <algorithm>

#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"

namespace ox5 {

namespace {
// A "*" at position p makes positions p to the end "?": what was typed after it is dropped.
std::string Widened(std::string_view part, std::size_t width) {
  std::string out = PadRight(part, width);
  const std::size_t star = out.find('*');
  if (star != std::string::npos) out.replace(star, std::string::npos, width - star, '?');
  return out;
}

// The character of a name that begins at byte at, in upper case, and its length in bytes. A
// byte that is no UTF-8 (a host name in another encoding, kept as its bytes) stands for its
// Latin-1 character, the most common such encoding: "caf\xe9" is found as "café", and by "caf?".
struct TextChar {
  char32_t code;
  std::size_t length;
};
TextChar FoldedBeyondAscii(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  const Utf8Char d = DecodeUtf8Char(text.substr(at));
  if (d.status != Utf8Char::Status::kChar) return {UpperInCodePage(byte), 1};
  return {UpperInCodePage(d.code), d.length};
}
// The same, the ASCII of most of every name decided in the loop that asks.
inline TextChar FoldedCharAt(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return {byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : char32_t{byte}, 1};
  return FoldedBeyondAscii(text, at);
}

std::u32string FoldedChars(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const TextChar c = FoldedCharAt(text, i);
    out.push_back(c.code);
    i += c.length;
  }
  return out;
}
}  // namespace

SearchPattern MakeSearchPattern(std::string_view search_text) {
  const std::size_t dot = search_text.find('.');
  const std::string_view name = search_text.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : search_text.substr(dot + 1);
  return {Widened(name, 8), Widened(ext, 3)};
}

bool PatternMatches(std::string_view pattern, std::string_view field) {
  const std::size_t q = pattern.find('?');
  if (q == std::string_view::npos) return pattern == field;
  return pattern.substr(0, q) == field.substr(0, q);
}

bool FileMatches(const SearchPattern& pattern, const Record& record) {
  return record.kind() == kind::kFile && PatternMatches(pattern.name, record.file_name()) &&
         PatternMatches(pattern.ext, record.file_ext());
}

LongNamePattern MakeLongNamePattern(std::string_view search_text) { return {FoldedChars(search_text)}; }

namespace {
constexpr std::size_t kNone = std::u32string::npos;

// The "]" that closes the class opened at p[open], or kNone: a "[" never closed is itself. A
// "]" first in the class (after its "!" or "^") is one of its characters.
std::size_t ClassEnd(const std::u32string& p, std::size_t open) {
  std::size_t k = open + 1;
  if (k < p.size() && (p[k] == U'!' || p[k] == U'^')) ++k;
  if (k < p.size() && p[k] == U']') ++k;
  while (k < p.size() && p[k] != U']') ++k;
  return k < p.size() ? k : kNone;
}

// Whether c is one of the class between p[open] and p[close]: characters and ranges "a-z",
// all of it negated by a first "!" or "^".
bool InClass(const std::u32string& p, std::size_t open, std::size_t close, char32_t c) {
  std::size_t k = open + 1;
  const bool negated = p[k] == U'!' || p[k] == U'^';
  if (negated) ++k;
  bool in = false;
  for (; k < close; ++k) {
    if (k + 2 < close && p[k + 1] == U'-') {
      in = in || (p[k] <= c && c <= p[k + 2]);
      k += 2;
    } else {
      in = in || p[k] == c;
    }
  }
  return in != negated;
}

// Where the pattern goes on after its element at p[i] took c, or kNone when it does not.
std::size_t Step(const std::u32string& p, std::size_t i, char32_t c) {
  if (p[i] == U'?') return i + 1;
  if (p[i] == U'[') {
    const std::size_t close = ClassEnd(p, i);
    if (close != kNone) return InClass(p, i, close, c) ? close + 1 : kNone;
  }
  return p[i] == c ? i + 1 : kNone;
}
}  // namespace

bool LongNameMatches(const LongNamePattern& pattern, std::string_view long_name) {
  const std::u32string& p = pattern.chars;
  // The name is read in place, a character at a time: j and resume are byte offsets into it.
  // On a mismatch the latest "*" takes one more character and the rest is tried again there.
  std::size_t i = 0, j = 0, star = kNone, resume = 0;
  while (j < long_name.size()) {
    if (i < p.size() && p[i] == U'*') {
      star = i++;
      resume = j;
      continue;
    }
    const TextChar c = FoldedCharAt(long_name, j);
    const std::size_t next = i < p.size() ? Step(p, i, c.code) : kNone;
    if (next != kNone) {
      i = next;
      j += c.length;
    } else if (star != kNone) {
      // Where a plain character follows the "*", it takes characters up to where the name
      // next holds that one: the tries in between would fail at once.
      i = star + 1;
      const bool plain = i < p.size() && p[i] != U'*' && p[i] != U'?' && p[i] != U'[';
      resume += FoldedCharAt(long_name, resume).length;
      if (plain && p[i] < 0x80) {
        // Only the byte itself, or its small letter, folds to an ASCII character (nothing beyond
        // ASCII folds into it, and no byte of a longer UTF-8 character is ASCII): found at once.
        const char upper = static_cast<char>(p[i]);
        const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper + ('a' - 'A')) : upper;
        resume = std::min({long_name.find(upper, resume), long_name.find(lower, resume), long_name.size()});
      }
      while (plain && resume < long_name.size()) {
        const TextChar at = FoldedCharAt(long_name, resume);
        if (at.code == p[i]) break;
        resume += at.length;
      }
      j = resume;
    } else {
      return false;
    }
  }
  while (i < p.size() && p[i] == U'*') ++i;
  return i == p.size();
}

}  // namespace ox5
