#include "platform/codepage/host_text.h"

#include "platform/codepage/cp437.h"

namespace ox5 {

namespace {

struct CodeRange {
  char32_t first, last;
};

// Characters that take no cell of their own: combining marks, zero-width joiners and spaces,
// variation selectors. A terminal draws them over the character before.
constexpr CodeRange kCombining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},   {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},   {0x20D0, 0x20FF}, {0x3099, 0x309A},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
};

// Characters a terminal draws two cells wide: East Asian wide and full-width forms, the
// pictographs of the emoji blocks.
constexpr CodeRange kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
};

template <std::size_t N>
bool InRanges(const CodeRange (&ranges)[N], char32_t c) {
  for (const CodeRange& r : ranges) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

constexpr char32_t kReplacement = 0xFFFD;

// The characters of text one by one: a byte that is no UTF-8 (or ends it early) and a control
// character are each the replacement character.
template <typename Each>
void ForEachChar(std::string_view text, Each each) {
  while (!text.empty()) {
    const Utf8Char d = DecodeUtf8Char(text);
    const bool decoded = d.status == Utf8Char::Status::kChar;
    const char32_t c = decoded ? d.code : kReplacement;
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    each(control ? kReplacement : c);
    text.remove_prefix(decoded ? d.length : 1);
  }
}

char Cp437Form(char32_t c) {
  const int byte = UnicodeToCp437(c);
  return byte < 0x20 ? '?' : static_cast<char>(byte);
}

}  // namespace

HostTextCells LayOutHostText(std::string_view text, int width) {
  HostTextCells cells;
  bool full = false;
  ForEachChar(text, [&](char32_t c) {
    if (full) return;
    if (InRanges(kCombining, c) && !cells.glyphs.empty()) {
      // Over the character before (the left half of a wide one); with none before it, a mark
      // stands on a cell of its own.
      std::u32string& before =
          cells.glyphs.back().empty() ? cells.glyphs[cells.glyphs.size() - 2] : cells.glyphs.back();
      before.push_back(c);
      return;
    }
    const int need = InRanges(kWide, c) ? 2 : 1;
    if (static_cast<int>(cells.cp437.size()) + need > width) {
      full = true;
      return;
    }
    cells.cp437.append(static_cast<std::size_t>(need), need == 2 ? '?' : Cp437Form(c));
    cells.glyphs.push_back(std::u32string(1, c));
    if (need == 2) cells.glyphs.emplace_back();
  });
  return cells;
}

std::string HostTextInCp437(std::string_view text) {
  std::string out;
  ForEachChar(text, [&](char32_t c) {
    if (!InRanges(kCombining, c)) out.push_back(Cp437Form(c));
  });
  return out;
}

std::string HostTextInUtf8(std::string_view text) {
  std::string out;
  ForEachChar(text, [&](char32_t c) { AppendUtf8(out, c); });
  return out;
}

}  // namespace ox5
