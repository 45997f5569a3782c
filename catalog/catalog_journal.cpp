// Writing and reading the frames of a catalog journal.
#include "catalog/catalog_journal.h"

#include <algorithm>
#include <array>

namespace ox5 {

namespace {

// Builds commit frames in memory and reads a journal back as an unbroken run of sound ones. On the
// way out, entries are packed straight behind a blank head, which sealing fills in before the
// checksum goes on the end. On the way in, a frame must pass its head checks, checksum and payload
// checks before its first entry reaches the callback. Writer and reader share the sizes below and
// the Put and Get pair, so a layout change has to reach both.
constexpr std::array<std::uint8_t, 4> kMagic = {'O', 'X', '5', 'J'};
constexpr std::size_t kFrameHead = 16;  // magic, salt, sequence, payload length
constexpr std::size_t kEntryHead = 11;  // file, offset, length

// CRC-32 (the polynomial of zip and PNG), eight bytes a step: a save commits a whole catalog.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  // Table k holds the effect of a byte that has k more bytes behind it in the same step, which is
  // why eight lookups can be combined with XOR.
  static const auto tables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][n] = c;
    }
    for (std::uint32_t n = 0; n < 256; ++n) {
      for (std::size_t k = 1; k < 8; ++k) t[k][n] = t[0][t[k - 1][n] & 0xFF] ^ (t[k - 1][n] >> 8);
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    const std::uint8_t* b = bytes.data() + at;
    // Assembled byte by byte, so the result does not depend on the machine's byte order. The first
    // byte has seven behind it and uses table 7, the eighth uses table 0.
    const std::uint32_t low =
        crc ^ (std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24);
    crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^ tables[4][low >> 24] ^
          tables[3][b[4]] ^ tables[2][b[5]] ^ tables[1][b[6]] ^ tables[0][b[7]];
  }
  // The last 0 to 7 bytes go singly: 20 bytes are two steps of eight, then four of these.
  for (; at < bytes.size(); ++at) crc = tables[0][(crc ^ bytes[at]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// value as bytes little-endian at out; returns the byte after them.
std::uint8_t* Put(std::uint8_t* out, std::uint64_t value, int bytes) {
  // Higher bytes of value are dropped silently: 300 in two bytes is 2C 01, but in one byte only
  // 2C.
  for (int k = 0; k < bytes; ++k) *out++ = static_cast<std::uint8_t>(value >> (8 * k));
  return out;
}

// Does not check bounds; the caller makes sure that the bytes are there.
std::uint64_t Get(std::span<const std::uint8_t> in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int k = 0; k < bytes; ++k) value |= std::uint64_t{in[at + static_cast<std::size_t>(k)]} << (8 * k);
  return value;
}

// Passes the entries of a payload to on_entry, reusing one entry: a frame may hold a whole
// catalog's records, and a vector of them would take several times the frame's own memory.
// Nothing is passed unless every entry of the payload is one that a commit writes.
bool ParsePayload(std::span<const std::uint8_t> payload, const std::function<void(const JournalEntry&)>& on_entry) {
  // The first round only checks and the second hands out, so a bad last entry cannot leave earlier
  // ones applied. An empty payload is accepted.
  for (const bool applying : {false, true}) {
    JournalEntry entry;
    std::size_t at = 0;
    while (at < payload.size()) {
      if (payload.size() - at < kEntryHead) return false;
      const auto file = payload[at];
      if (file > 1) return false;
      entry.file = static_cast<JournalEntry::File>(file);
      entry.offset = Get(payload, at + 1, 8);
      const auto length = static_cast<std::size_t>(Get(payload, at + 9, 2));
      at += kEntryHead;
      const std::uint64_t limit = entry.file == JournalEntry::File::kCatalog ? kMaxCatalogBytes : kMaxDescriptionBytes;
      // The offset is compared with limit before the subtraction, which would otherwise wrap. For
      // the .DTA the limit is 1,048,544: 32 bytes at 1,048,512 just fit, at 1,048,513 they do not.
      if (length < 1 || length > kMaxJournalEntryLength || payload.size() - at < length || entry.offset > limit ||
          limit - entry.offset < length) {
        return false;
      }
      if (applying) {
        entry.bytes.assign(payload.begin() + static_cast<std::ptrdiff_t>(at),
                           payload.begin() + static_cast<std::ptrdiff_t>(at + length));
        on_entry(entry);
      }
      at += length;
    }
  }
  return true;
}

}  // namespace

// The head stays blank until Seal, since the payload length is not known before the last entry.
JournalFrame::JournalFrame() : bytes_(kFrameHead) {}

void JournalFrame::Reserve(std::size_t entries, std::size_t length) {
  // Starting from the capacity lets successive calls add up, one for each record size. The 4 is
  // room for the checksum, so that Seal need not move the frame.
  bytes_.reserve(std::max(bytes_.capacity(), bytes_.size() + 4) + entries * (kEntryHead + length));
}

// The length is not checked here, but one outside 1 to kMaxJournalEntryLength makes the reader
// reject the whole frame. A 32-byte record takes 43 bytes.
void JournalFrame::Add(JournalEntry::File file, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  const std::size_t at = bytes_.size();
  bytes_.resize(at + kEntryHead + bytes.size());
  // Taken after the resize, which may move the buffer.
  std::uint8_t* out = bytes_.data() + at;
  *out++ = static_cast<std::uint8_t>(file);
  out = Put(out, offset, 8);
  out = Put(out, bytes.size(), 2);
  std::copy(bytes.begin(), bytes.end(), out);
  ++entries_;
}

void JournalFrame::ForEachEntry(const std::function<void(const JournalEntry&)>& on_entry) const {
  // Works before and after sealing; the checksum of a sealed frame must not be read as an entry.
  const std::size_t end = bytes_.size() - (sealed_ ? 4 : 0);
  JournalEntry entry;
  for (std::size_t at = kFrameHead; at < end;) {
    entry.file = static_cast<JournalEntry::File>(bytes_[at]);
    entry.offset = Get(bytes_, at + 1, 8);
    const auto length = static_cast<std::size_t>(Get(bytes_, at + 9, 2));
    at += kEntryHead;
    entry.bytes.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes_.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
    on_entry(entry);
  }
}

const std::vector<std::uint8_t>& JournalFrame::Seal(std::uint32_t salt, std::uint32_t sequence) {
  // A second call returns the same bytes and ignores its arguments.
  if (sealed_) return bytes_;
  std::uint8_t* at = std::copy(kMagic.begin(), kMagic.end(), bytes_.data());
  at = Put(at, salt, 4);
  at = Put(at, sequence, 4);
  Put(at, bytes_.size() - kFrameHead, 4);  // the payload length
  // Computed once the head is complete and before the frame grows, so it covers everything but
  // itself.
  const std::uint32_t crc = Crc32(bytes_);
  bytes_.resize(bytes_.size() + 4);
  Put(bytes_.data() + bytes_.size() - 4, crc, 4);
  sealed_ = true;
  return bytes_;
}

std::vector<std::uint8_t> EncodeJournalFrame(std::uint32_t salt, std::uint32_t sequence,
                                             const std::vector<JournalEntry>& entries) {
  JournalFrame frame;
  for (const JournalEntry& entry : entries) frame.Add(entry.file, entry.offset, entry.bytes);
  return frame.Seal(salt, sequence);
}

JournalReading ReadJournal(std::uint64_t size, const std::function<bool(std::uint64_t, std::span<std::uint8_t>)>& read,
                           const std::function<void(const JournalEntry&)>& on_entry) {
  JournalReading reading;
  std::uint64_t at = 0;
  std::vector<std::uint8_t> frame;
  // The smallest frame is 20 bytes, with an empty payload. at never passes size, because a frame
  // is accepted only if it fits in what is left.
  while (size - at >= kFrameHead + 4) {
    frame.resize(kFrameHead);
    if (!read(at, frame)) break;
    if (!std::equal(kMagic.begin(), kMagic.end(), frame.begin())) break;
    const auto salt = static_cast<std::uint32_t>(Get(frame, 4, 4));
    const auto sequence = static_cast<std::uint32_t>(Get(frame, 8, 4));
    const std::uint64_t payload = Get(frame, 12, 4);
    // The first frame sets the salt and later ones must repeat it; sequence numbers run from 1
    // without gaps. The payload length is bounded before the buffer grows to it: with 100 bytes
    // left, at most 80.
    if ((reading.frames > 0 && salt != reading.salt) || sequence != reading.next_sequence ||
        payload > kMaxJournalFrame || size - at - kFrameHead - 4 < payload) {
      break;
    }
    // Resizing keeps the head already read, which the checksum covers too.
    frame.resize(kFrameHead + static_cast<std::size_t>(payload) + 4);
    if (!read(at + kFrameHead, std::span<std::uint8_t>(frame).subspan(kFrameHead))) break;
    const std::size_t sealed = frame.size() - 4;
    if (Crc32(std::span<const std::uint8_t>(frame).first(sealed)) != Get(frame, sealed, 4)) break;
    if (!ParsePayload(std::span<const std::uint8_t>(frame).subspan(kFrameHead, static_cast<std::size_t>(payload)),
                      on_entry)) {
      break;
    }
    // Updated only after the frame is accepted whole, so a break above leaves the result at the
    // last sound frame. CatalogCommits appends its next frame at sound_bytes, over any discarded
    // tail.
    reading.salt = salt;
    reading.next_sequence = sequence + 1;
    ++reading.frames;
    at += frame.size();
    reading.sound_bytes = at;
  }
  return reading;
}

JournalReading ReadJournal(std::span<const std::uint8_t> journal,
                           const std::function<void(const JournalEntry&)>& on_entry) {
  return ReadJournal(
      journal.size(),
      [journal](std::uint64_t offset, std::span<std::uint8_t> out) {
        // Needs no check of its own: the other overload asks only for ranges within size.
        std::copy_n(journal.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
      },
      on_entry);
}

void ApplyJournalEntry(const JournalEntry& entry, std::vector<std::uint8_t>& file) {
  const auto end = static_cast<std::size_t>(entry.offset) + entry.bytes.size();
  // A gap is filled with zeros: 32 bytes at offset 96 grow a 64-byte file to 128, with 64 to 95
  // zero. The file never shrinks.
  if (file.size() < end) file.resize(end, 0);
  std::copy(entry.bytes.begin(), entry.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(entry.offset));
}

JournalReading ApplyJournal(std::uint64_t size, const JournalRead& read, std::vector<std::uint8_t>& dta,
                            std::optional<std::vector<std::uint8_t>>& dt2) {
  return ReadJournal(size, read, [&dta, &dt2](const JournalEntry& entry) {
    if (entry.file == JournalEntry::File::kCatalog) {
      ApplyJournalEntry(entry, dta);
      return;
    }
    // Without description entries an absent .DT2 stays absent.
    if (!dt2) dt2.emplace();  // the open creates the .DT2 it writes into
    ApplyJournalEntry(entry, *dt2);
  });
}

std::string CompanionFileName(std::string_view catalog_file, std::string_view extension) {
  // A dot counts as the extension's only behind the last separator: "C:\A.B\FILE" keeps its whole
  // name and becomes "C:\A.B\FILE.DTJ".
  const std::size_t name = catalog_file.find_last_of(":\\/");
  const std::size_t dot = catalog_file.rfind('.');
  std::string companion(catalog_file.substr(
      0, dot != std::string_view::npos && (name == std::string_view::npos || dot > name) ? dot : catalog_file.size()));
  // The extension keeps the case of the catalog's own, so that a host folder shows a set.
  const bool lower = dot != std::string_view::npos && dot + 1 < catalog_file.size() && catalog_file[dot + 1] >= 'a' &&
                     catalog_file[dot + 1] <= 'z';
  companion += '.';
  for (const char c : extension) companion += lower && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return companion;
}

std::string JournalFileName(std::string_view catalog_file) { return CompanionFileName(catalog_file, "DTJ"); }

}  // namespace ox5
