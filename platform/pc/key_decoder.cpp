#include "platform/pc/key_decoder.h"

#include <algorithm>

#include "platform/codepage/cp437.h"

namespace ox5 {

namespace {

constexpr char kEscByte = '\x1b';
// Longer "sequences" are line noise, dropped rather than buffered without end.
constexpr std::size_t kLongestSequence = 32;

// The keys that terminals send as escape sequences.
enum class TermKey : std::uint8_t {
  kNone,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kShiftTab,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// Modifier bits of an xterm-style modifier parameter (the parameter is 1 + these bits).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// The PC's extended codes of each key, plain and with Shift, Ctrl or Alt held.
// Where several are held, Alt counts before Ctrl, and Ctrl before Shift, as on the PC.
struct PcCodes {
  TermKey key;
  std::uint8_t plain, shift, ctrl, alt;
};
constexpr PcCodes kPcCodes[] = {
    {TermKey::kUp, 72, 72, 141, 152},    {TermKey::kDown, 80, 80, 145, 160},   {TermKey::kLeft, 75, 75, 115, 155},
    {TermKey::kRight, 77, 77, 116, 157}, {TermKey::kHome, 71, 71, 119, 151},   {TermKey::kEnd, 79, 79, 117, 159},
    {TermKey::kPgUp, 73, 73, 132, 153},  {TermKey::kPgDn, 81, 81, 118, 161},   {TermKey::kIns, 82, 82, 146, 162},
    {TermKey::kDel, 83, 83, 147, 163},   {TermKey::kShiftTab, 15, 15, 15, 15}, {TermKey::kF1, 59, 84, 94, 104},
    {TermKey::kF2, 60, 85, 95, 105},     {TermKey::kF3, 61, 86, 96, 106},      {TermKey::kF4, 62, 87, 97, 107},
    {TermKey::kF5, 63, 88, 98, 108},     {TermKey::kF6, 64, 89, 99, 109},      {TermKey::kF7, 65, 90, 100, 110},
    {TermKey::kF8, 66, 91, 101, 111},    {TermKey::kF9, 67, 92, 102, 112},     {TermKey::kF10, 68, 93, 103, 113},
    {TermKey::kF11, 133, 135, 137, 139}, {TermKey::kF12, 134, 136, 138, 140},
};

// The final byte of "ESC [ ... final" and "ESC O ... final" sequences.
struct FinalByte {
  char final;
  TermKey key;
  int mods;  // modifiers the byte itself implies
};
constexpr FinalByte kFinalBytes[] = {
    {'A', TermKey::kUp, 0},
    {'B', TermKey::kDown, 0},
    {'C', TermKey::kRight, 0},
    {'D', TermKey::kLeft, 0},
    {'H', TermKey::kHome, 0},
    {'F', TermKey::kEnd, 0},
    {'P', TermKey::kF1, 0},
    {'Q', TermKey::kF2, 0},
    {'R', TermKey::kF3, 0},
    {'S', TermKey::kF4, 0},
    {'Z', TermKey::kShiftTab, 0},
    {'c', TermKey::kRight, kCtrl},  // rxvt-style Ctrl-Right and Ctrl-Left: ESC O c, ESC O d
    {'d', TermKey::kLeft, kCtrl},
};

// The number of "ESC [ n ~" (vt220 style, used by xterm, tmux and the Linux console).
struct TildeNumber {
  int number;
  TermKey key;
};
constexpr TildeNumber kTildeNumbers[] = {
    {1, TermKey::kHome}, {2, TermKey::kIns},  {3, TermKey::kDel},  {4, TermKey::kEnd},  {5, TermKey::kPgUp},
    {6, TermKey::kPgDn}, {7, TermKey::kHome}, {8, TermKey::kEnd},  {11, TermKey::kF1},  {12, TermKey::kF2},
    {13, TermKey::kF3},  {14, TermKey::kF4},  {15, TermKey::kF5},  {17, TermKey::kF6},  {18, TermKey::kF7},
    {19, TermKey::kF8},  {20, TermKey::kF9},  {21, TermKey::kF10}, {23, TermKey::kF11}, {24, TermKey::kF12},
};

Key PcKey(TermKey key, int mods) {
  const PcCodes* codes =
      std::find_if(std::begin(kPcCodes), std::end(kPcCodes), [key](const PcCodes& c) { return c.key == key; });
  if (mods & kAlt) return key::Extended(codes->alt);
  if (mods & kCtrl) return key::Extended(codes->ctrl);
  if (mods & kShift) return key::Extended(codes->shift);
  return key::Extended(codes->plain);
}

// Alt + a character typed after Esc: letters, digits, "-" and "=" have PC codes.
std::uint8_t AltCharScan(char c) {
  if (const std::uint8_t scan = key::AltLetterScan(c)) return scan;
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return 0;
}

struct Sequence {
  DecodeStatus status = DecodeStatus::kIncomplete;
  TermKey key = TermKey::kNone;
  int mods = 0;
  std::size_t length = 0;
  bool malformed = false;  // cut off by a byte that cannot be in a sequence
};

// Precondition: s starts with ESC and "[" or "O".
Sequence ParseSequence(std::string_view s) {
  const bool csi = s[1] == '[';
  // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
  if (csi && s.size() >= 3 && s[2] == '[') {
    if (s.size() < 4) return {};
    if (s[3] >= 'A' && s[3] <= 'E')
      return {DecodeStatus::kKey, static_cast<TermKey>(static_cast<int>(TermKey::kF1) + (s[3] - 'A')), 0, 4};
    return {DecodeStatus::kIgnored, TermKey::kNone, 0, 4};
  }
  int params[2] = {0, 0};
  int count = 1;
  bool other = false;  // private markers or intermediate bytes: no key of ours
  std::size_t i = 2;
  char final = 0;
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (i >= kLongestSequence) return {DecodeStatus::kIgnored, TermKey::kNone, 0, i};
    if (c >= '0' && c <= '9') {
      if (count <= 2) params[count - 1] = std::min(params[count - 1] * 10 + (c - '0'), 9999);
    } else if (c == ';') {
      ++count;
    } else if (c >= 0x20 && c <= 0x3F) {
      other = true;
    } else if (c >= 0x40 && c <= 0x7E) {
      final = static_cast<char>(c);
      break;
    } else {
      Sequence cut;
      cut.malformed = true;
      return cut;
    }
  }
  if (i == s.size()) return {};
  const Sequence ignored{DecodeStatus::kIgnored, TermKey::kNone, 0, i + 1};
  if (other) return ignored;
  // The modifier is the second parameter ("ESC [ 1 ; 5 C"); SS3 sequences carry only it.
  const int modifier = csi ? params[1] : std::max(params[0], params[1]);
  const int mods = modifier > 1 ? modifier - 1 : 0;
  if (csi && final == '~') {
    for (const TildeNumber& t : kTildeNumbers)
      if (t.number == params[0]) return {DecodeStatus::kKey, t.key, mods, i + 1};
    return ignored;
  }
  if (!csi && final == 'M') return {DecodeStatus::kKey, TermKey::kNone, -1, i + 1};  // keypad Enter
  for (const FinalByte& f : kFinalBytes)
    if (f.final == final) return {DecodeStatus::kKey, f.key, mods | f.mods, i + 1};
  return ignored;
}

Decoded FromSequence(const Sequence& seq, int extra_mods, std::size_t extra_length) {
  if (seq.status != DecodeStatus::kKey) return {seq.status, {}, seq.length + extra_length};
  const Key key = seq.mods < 0 ? key::Ascii(key::kEnter) : PcKey(seq.key, seq.mods | extra_mods);
  return {DecodeStatus::kKey, key, seq.length + extra_length};
}

bool StartsSequence(char c) { return c == '[' || c == 'O'; }

Decoded DecodeEscape(std::string_view s, bool more) {
  const Decoded esc{DecodeStatus::kKey, key::Ascii(key::kEsc), 1};
  if (s.size() == 1) return more ? Decoded{} : esc;
  if (StartsSequence(s[1])) {
    const Sequence seq = ParseSequence(s);
    if (seq.status != DecodeStatus::kIncomplete) return FromSequence(seq, 0, 0);
    if (more && !seq.malformed) return {};
    // Cut off or timed out: it was Alt and "[" or "O" after all.
  } else if (s[1] == kEscByte) {
    // Esc before a sequence: the key of the sequence with Alt held (tmux, meta sends escape).
    if (s.size() == 2) return more ? Decoded{} : esc;
    if (!StartsSequence(s[2])) return esc;
    const Sequence seq = ParseSequence(s.substr(1));
    if (seq.status != DecodeStatus::kIncomplete) return FromSequence(seq, kAlt, 1);
    return more && !seq.malformed ? Decoded{} : esc;
  }
  if (const std::uint8_t scan = AltCharScan(s[1])) return {DecodeStatus::kKey, key::Extended(scan), 2};
  return esc;  // the character after it is a key of its own
}

// Precondition: s[0] is 0x80 or above.
Decoded DecodeUtf8(std::string_view s, bool more) {
  const Decoded drop_one{DecodeStatus::kIgnored, {}, 1};
  const Utf8Char d = DecodeUtf8Char(s);
  if (d.status == Utf8Char::Status::kIncomplete) return more ? Decoded{} : drop_one;
  if (d.status == Utf8Char::Status::kMalformed) return drop_one;
  const std::size_t need = d.length;
  const int byte = UnicodeToCp437(d.code);
  // A character that CP437 lacks is refused where it is typed; the graphic forms of control
  // codes are no keys.
  if (byte < 0) return {DecodeStatus::kKey, key::Extended(key::kRefusedChar), need};
  if (byte < 0x80) return {DecodeStatus::kIgnored, {}, need};
  return {DecodeStatus::kKey, key::Ascii(static_cast<std::uint8_t>(byte)), need};
}

}  // namespace

Decoded DecodeKey(std::string_view bytes, bool more_may_follow) {
  if (bytes.empty()) return {};
  const auto b = static_cast<unsigned char>(bytes[0]);
  if (b == static_cast<unsigned char>(kEscByte)) return DecodeEscape(bytes, more_may_follow);
  if (b >= 0x80) return DecodeUtf8(bytes, more_may_follow);
  if (b == 0) return {DecodeStatus::kIgnored, {}, 1};                          // Ctrl-Space
  if (b == 0x7F) return {DecodeStatus::kKey, key::Ascii(key::kBackspace), 1};  // Backspace sends DEL
  if (b == '\n') return {DecodeStatus::kKey, key::Ascii(key::kEnter), 1};
  return {DecodeStatus::kKey, key::Ascii(b), 1};
}

void KeyDecoder::Feed(std::string_view bytes, std::int64_t now_ms) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_byte_ms_ = now_ms;
}

std::optional<Key> KeyDecoder::Next(std::int64_t now_ms) {
  const bool more_may_follow = now_ms - last_byte_ms_ < kEscTimeout_ms;
  while (!pending_.empty()) {
    const Decoded d = DecodeKey(pending_, more_may_follow);
    if (d.status == DecodeStatus::kIncomplete) return std::nullopt;
    pending_.erase(0, d.length);
    if (d.status == DecodeStatus::kKey) return d.key;
  }
  return std::nullopt;
}

int KeyDecoder::TimeoutIn_ms(std::int64_t now_ms) const {
  if (pending_.empty()) return -1;
  return static_cast<int>(std::max<std::int64_t>(0, last_byte_ms_ + kEscTimeout_ms - now_ms));
}

}  // namespace ox5
