// FAT12 and FAT16 volumes: the boot sector, the tables, directories and cluster chains.
#include "platform/image_drive/fat_volume.h"

#include <algorithm>

#include "platform/codepage/cp437.h"

namespace ox5 {

namespace {

constexpr std::size_t kEntryBytes = 32;
constexpr std::size_t kMaxDirectoryEntries = 65536;  // the most a DOS directory may hold

// Little-endian whatever the host's byte order; b must reach past at + 1, which is not checked
// here.
std::uint16_t Word(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t Long(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(Word(b, at)) | static_cast<std::uint32_t>(Word(b, at + 2)) << 16;
}

void PutWord(std::uint8_t* b, std::uint16_t value) {
  b[0] = static_cast<std::uint8_t>(value & 0xFF);
  b[1] = static_cast<std::uint8_t>(value >> 8);
}

// Zero is ruled out first, since n & (n - 1) gives 0 for it as well.
bool PowerOfTwo(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// The bytes of the first table that its clusters' entries take.
std::uint32_t TableBytes(const FatLayout& l) {
  // Two reserved entries come before cluster 2. A FAT12 entry takes a byte and a half, rounded up
  // at the end: 5 clusters make 7 entries and 11 bytes.
  const std::uint32_t entries = l.clusters + 2;
  return l.fat16 ? entries * 2 : (entries * 3 + 1) / 2;
}

FatEntry ParseEntry(std::span<const std::uint8_t> b, std::uint64_t offset) {
  FatEntry e;
  std::copy(b.begin(), b.begin() + 11, e.name.begin());
  // A first byte of 05h stands for a name that really begins with the value of the deleted mark;
  // WriteEntry turns it back.
  if (static_cast<std::uint8_t>(e.name[0]) == 0x05) e.name[0] = static_cast<char>(kDeletedMark);
  e.attribute = b[11];
  e.time = Word(b, 22);
  e.date = Word(b, 24);
  e.cluster = Word(b, 26);
  e.size = Long(b, 28);
  e.offset = offset;
  return e;
}

// The checksum each long-name part carries of the 8.3 name it belongs to.
std::uint8_t ShortNameChecksum(std::span<const char, 11> name) {
  std::uint8_t sum = 0;
  for (const char c : name) {
    // Rotates the 8-bit sum right by one, then adds the character: 01h turns into 80h first. The
    // cast drops the carry.
    sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + static_cast<std::uint8_t>(c));
  }
  return sum;
}

// Where a part keeps its 13 UTF-16 units.
constexpr std::array<std::size_t, 13> kUnitOffsets = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
constexpr std::uint8_t kLastPartFlag = 0x40;
constexpr std::size_t kMaxLongNameUnits = 255;

}  // namespace

// The parts come in directory order. An empty result means that they do not make a valid long name
// for this short name.
std::string VfatLongName(std::span<const LongNamePart> parts, std::span<const char, 11> short_name) {
  const std::size_t count = parts.size();
  if (count == 0 || count > 20) return {};
  const std::uint8_t checksum = ShortNameChecksum(short_name);
  std::vector<std::uint16_t> units;  // in name order: the part numbered 1 comes last in the directory
  for (std::size_t k = 0; k < count; ++k) {
    const LongNamePart& part = parts[count - 1 - k];
    const std::uint8_t order = part[0];
    // With 3 parts, parts[2] must carry 01h, parts[1] 02h and parts[0] 43h, so a missing, doubled
    // or misplaced part is noticed.
    const std::uint8_t expected = static_cast<std::uint8_t>((k + 1) | (k + 1 == count ? kLastPartFlag : 0));
    if (order != expected || part[13] != checksum || part[12] != 0 || part[26] != 0 || part[27] != 0) return {};
    for (const std::size_t at : kUnitOffsets) units.push_back(static_cast<std::uint16_t>(part[at] | part[at + 1] << 8));
  }
  // The name ends at the last part's terminator, or fills it exactly; only FFFFh follows.
  std::size_t length = units.size();
  // Only the last part is searched: a zero unit in an earlier one stays inside the name and is
  // refused below as a control character.
  for (std::size_t i = (count - 1) * 13; i < units.size(); ++i) {
    if (units[i] == 0) {
      length = i;
      break;
    }
  }
  // The last part must hold at least one unit of the name: with 2 parts the length is 14 to 26.
  if (length <= (count - 1) * 13 || length > kMaxLongNameUnits) return {};
  for (std::size_t i = length + 1; i < units.size(); ++i) {
    if (units[i] != 0xFFFF) return {};
  }
  std::string name;
  for (std::size_t i = 0; i < length; ++i) {
    char32_t c = units[i];
    if (c >= 0xDC00 && c <= 0xDFFF) return {};  // a low surrogate alone
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= length || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return {};
      // D83Dh DE00h gives 10000h + F400h + 200h = 1F600h. The ++i steps over the second half,
      // which the loop would otherwise refuse as a lone low surrogate.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    // FFFFh pads the part after the terminator: within the name it means the terminator is missing.
    if (c < 0x20 || c == 0x7F || c == U'/' || c == U'\\' || c == 0xFFFF) return {};
    AppendUtf8(name, c);
  }
  return name;
}

void MemoryStore::Read(std::uint64_t offset, std::span<std::uint8_t> out) {
  // Testing offset first keeps the subtraction from wrapping; adding the two instead could
  // overflow and slip past the test.
  if (offset > bytes_.size() || out.size() > bytes_.size() - offset) {
    throw SectorNotFound("past the end of the disk image");
  }
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
}

void MemoryStore::Write(std::uint64_t offset, std::span<const std::uint8_t> data) {
  if (offset > bytes_.size() || data.size() > bytes_.size() - offset) {
    throw SectorNotFound("past the end of the disk image");
  }
  std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

HostFailure SectorNotFound(const std::string& what) {
  return HostFailure(err::kDiskMedia, doserr::kSectorNotFound, what);
}

// Later arithmetic rests on these checks: the sizes it divides by are not zero, and each cluster
// up to clusters + 1 has its entry in the table. The 36 bytes asked for reach the end of the
// 32-bit sector count.
std::optional<FatLayout> ReadBootSector(std::span<const std::uint8_t> b) {
  if (b.size() < 36) return std::nullopt;
  if (b[0] != 0xEB && b[0] != 0xE9) return std::nullopt;
  FatLayout l;
  l.bytes_per_sector = Word(b, 11);
  l.sectors_per_cluster = b[13];
  const std::uint32_t reserved = Word(b, 14);
  l.fat_count = b[16];
  l.root_entries = Word(b, 17);
  const std::uint32_t total = Word(b, 19) != 0 ? Word(b, 19) : Long(b, 32);
  l.media = b[21];
  const std::uint32_t fat_sectors = Word(b, 22);
  const std::uint32_t bps = l.bytes_per_sector;
  if (bps < 512 || bps > 4096 || !PowerOfTwo(bps)) return std::nullopt;
  if (!PowerOfTwo(l.sectors_per_cluster) || l.sectors_per_cluster > 128) return std::nullopt;
  l.cluster_bytes = bps * l.sectors_per_cluster;
  if (l.cluster_bytes > 65536) return std::nullopt;
  if (reserved == 0 || l.fat_count == 0 || l.fat_count > 4 || l.root_entries == 0) return std::nullopt;
  if (fat_sectors == 0 || total == 0 || l.media < 0xF0 || (l.media > 0xF0 && l.media < 0xF8)) {
    return std::nullopt;
  }
  const std::uint64_t root_sectors = (std::uint64_t{l.root_entries} * kEntryBytes + bps - 1) / bps;
  const std::uint64_t first_data = reserved + std::uint64_t{l.fat_count} * fat_sectors + root_sectors;
  // Without this the unsigned subtraction below would wrap to a huge cluster count.
  if (first_data >= total) return std::nullopt;
  // A floppy of 2880 sectors with 1 reserved, 2 tables of 9 and 224 root entries (14 sectors) has
  // its data at sector 33: 2847 clusters of one sector, hence FAT12.
  const std::uint64_t clusters = (total - first_data) / l.sectors_per_cluster;
  if (clusters == 0 || clusters >= 65525) return std::nullopt;  // 65525 and more: FAT32
  l.clusters = static_cast<std::uint32_t>(clusters);
  // The cluster count alone decides the width of the table entries.
  l.fat16 = clusters >= 4085;
  l.fat_bytes = fat_sectors * bps;
  if (TableBytes(l) > l.fat_bytes) return std::nullopt;
  l.fat_offset = std::uint64_t{reserved} * bps;
  l.root_offset = l.fat_offset + std::uint64_t{l.fat_count} * l.fat_bytes;
  l.data_offset = first_data * bps;
  // WriteBootLabel depends on this: without the 29h signature the bytes at 43 need not be a label.
  l.label_field = b.size() >= 62 && b[38] == 0x29;
  return l;
}

FatVolume::FatVolume(ImageStore& store) : store_(store) {
  std::vector<std::uint8_t> sector(static_cast<std::size_t>(std::min<std::uint64_t>(store.Size(), 512)));
  store_.Read(0, sector);
  const std::optional<FatLayout> layout = ReadBootSector(sector);
  if (!layout) throw NotReady("no FAT12 or FAT16 boot sector in the disk image");
  layout_ = *layout;
  // The first copy of the table stays in memory: Next reads only that, and SetNext changes it
  // together with the store.
  fat_.resize(TableBytes(layout_));
  store_.Read(layout_.fat_offset, fat_);
}

std::uint64_t FatVolume::ClusterOffset(std::uint16_t cluster) const {
  // Cluster 2 is the first and lies at data_offset itself; a number below 2 would wrap.
  return layout_.data_offset + std::uint64_t{cluster - 2u} * layout_.cluster_bytes;
}

std::uint32_t FatVolume::Next(std::uint32_t cluster) const {
  if (layout_.fat16) {
    const std::size_t at = std::size_t{cluster} * 2;
    if (at + 1 >= fat_.size()) throw DiskMediaError("a cluster outside the table");
    return static_cast<std::uint32_t>(fat_[at] | fat_[at + 1] << 8);
  }
  // Two FAT12 entries share three bytes: cluster 4 starts at byte 6 and takes the low 12 bits of
  // the pair, cluster 5 starts at byte 7 and takes the high 12.
  const std::size_t at = cluster + cluster / 2;
  if (at + 1 >= fat_.size()) throw DiskMediaError("a cluster outside the table");
  const std::uint32_t pair = static_cast<std::uint32_t>(fat_[at] | fat_[at + 1] << 8);
  return cluster % 2 == 0 ? pair & 0xFFF : pair >> 4;
}

void FatVolume::SetNext(std::uint32_t cluster, std::uint32_t value) {
  std::size_t at = 0;
  if (layout_.fat16) {
    at = std::size_t{cluster} * 2;
    if (at + 1 >= fat_.size()) throw DiskMediaError("a cluster outside the table");
    PutWord(&fat_[at], static_cast<std::uint16_t>(value));
  } else {
    at = cluster + cluster / 2;
    if (at + 1 >= fat_.size()) throw DiskMediaError("a cluster outside the table");
    // One of the two bytes also holds four bits of the neighbouring entry, the top four for an
    // even cluster and the bottom four for an odd one; they must survive.
    std::uint16_t pair = static_cast<std::uint16_t>(fat_[at] | fat_[at + 1] << 8);
    pair = cluster % 2 == 0 ? static_cast<std::uint16_t>((pair & 0xF000) | (value & 0xFFF))
                            : static_cast<std::uint16_t>((pair & 0x000F) | (value & 0xFFF) << 4);
    PutWord(&fat_[at], pair);
  }
  // Every copy of the table gets the same two bytes.
  for (std::uint32_t copy = 0; copy < layout_.fat_count; ++copy) {
    store_.Write(layout_.fat_offset + std::uint64_t{copy} * layout_.fat_bytes + at, {&fat_[at], 2});
  }
}

// The clusters in file order; 0 means no clusters and gives an empty chain. A link to 0, 1 or past
// the last cluster throws, so callers may turn what they get into offsets.
std::vector<std::uint16_t> FatVolume::Chain(std::uint16_t first) const {
  std::vector<std::uint16_t> chain;
  if (first == 0) return chain;
  const std::uint32_t last_cluster = layout_.clusters + 1;
  std::uint32_t cluster = first;
  for (;;) {
    if (cluster < 2 || cluster > last_cluster) throw DiskMediaError("a cluster past the end of the disk");
    // A chain without repeats cannot have more members than the disk has clusters, so a loop ends
    // here.
    if (chain.size() >= layout_.clusters) throw DiskMediaError("a cluster chain that loops");
    chain.push_back(static_cast<std::uint16_t>(cluster));
    const std::uint32_t next = Next(cluster);
    if (IsEnd(next)) break;
    cluster = next;
  }
  return chain;
}

std::uint32_t FatVolume::FreeClusters() const {
  std::uint32_t free = 0;
  for (std::uint32_t c = 2; c <= layout_.clusters + 1; ++c) free += Next(c) == 0 ? 1 : 0;
  return free;
}

std::vector<std::uint64_t> FatVolume::DirectorySlots(std::uint16_t cluster) const {
  std::vector<std::uint64_t> slots;
  // Cluster 0 stands for the root, a fixed area outside the clusters that has no chain.
  if (cluster == 0) {
    for (std::uint32_t i = 0; i < layout_.root_entries; ++i) slots.push_back(layout_.root_offset + i * kEntryBytes);
    return slots;
  }
  for (const std::uint16_t c : Chain(cluster)) {
    if (slots.size() >= kMaxDirectoryEntries) throw DiskMediaError("a directory longer than DOS allows");
    for (std::uint32_t i = 0; i < layout_.cluster_bytes / kEntryBytes; ++i) {
      slots.push_back(ClusterOffset(c) + i * kEntryBytes);
    }
  }
  return slots;
}

// Long-name parts precede the short entry they belong to, so they are gathered until that entry
// comes: long_name keeps where they lie, long_parts what they say.
std::vector<FatEntry> FatVolume::ReadDirectory(std::uint16_t cluster) const {
  std::vector<FatEntry> entries;
  std::vector<std::uint64_t> long_name;
  std::vector<LongNamePart> long_parts;  // the bytes of the same parts
  std::vector<std::uint8_t> bytes;
  const std::vector<std::uint64_t> slots = DirectorySlots(cluster);
  // Read in runs of adjacent slots: the root at once, a subdirectory a cluster at a time.
  std::size_t i = 0;
  while (i < slots.size()) {
    // Clusters that lie next to each other on the disk join in one run too.
    std::size_t run = 1;
    while (i + run < slots.size() && slots[i + run] == slots[i] + run * kEntryBytes) ++run;
    bytes.resize(run * kEntryBytes);
    store_.Read(slots[i], bytes);
    for (std::size_t k = 0; k < run; ++k) {
      const std::span<const std::uint8_t> b(bytes.data() + k * kEntryBytes, kEntryBytes);
      if (b[0] == 0x00) return entries;  // never used: the end of the directory
      // Parts gathered before a deleted slot no longer lead up to an entry, so they are forgotten.
      if (b[0] == kDeletedMark) {
        long_name.clear();
        long_parts.clear();
        continue;
      }
      if ((b[11] & 0x3F) == kLongNameAttribute) {
        long_name.push_back(slots[i + k]);
        // Only the bytes start anew. The slots of the abandoned parts stay in long_name, so
        // DropLongName marks them too, along with the entry that follows.
        if ((b[0] & kLastPartFlag) != 0) long_parts.clear();  // a chain starts anew at its last part
        std::copy(b.begin(), b.end(), long_parts.emplace_back().begin());
        continue;
      }
      entries.push_back(ParseEntry(b, slots[i + k]));
      FatEntry& entry = entries.back();
      // The name stays empty if the parts do not fit; the slots are recorded below in either case.
      if (!long_parts.empty() && !entry.is_label() && !entry.is_dot()) {
        entry.long_name = VfatLongName(long_parts, entry.name);
      }
      entry.long_name_slots = std::move(long_name);
      long_name.clear();
      long_parts.clear();
    }
    i += run;
  }
  return entries;
}

// The offset of a slot that may be overwritten. It may change the disk: a full subdirectory grows
// by a cluster, while a full root cannot grow and gives nothing.
std::optional<std::uint64_t> FatVolume::FreeEntry(std::uint16_t cluster) {
  const std::vector<std::uint64_t> slots = DirectorySlots(cluster);
  for (const std::uint64_t slot : slots) {
    std::uint8_t first = 0;
    store_.Read(slot, {&first, 1});
    if (first == 0x00 || first == kDeletedMark) return slot;
  }
  if (cluster == 0) return std::nullopt;
  const std::vector<std::uint16_t> chain = Chain(cluster);
  // Allocate has filled the new cluster with zeros, so its first slot is free and the ones after
  // it read as the end of the directory.
  return ClusterOffset(Extend(chain.back(), 1));
}

void FatVolume::WriteEntry(const FatEntry& entry) {
  std::array<std::uint8_t, kEntryBytes> b{};
  // An existing entry is read first because bytes 12 to 19 are not set below and must keep their
  // values.
  store_.Read(entry.offset, b);
  if (b[0] == 0x00 || b[0] == kDeletedMark) b.fill(0);  // a new entry: nothing of the old one
  std::copy(entry.name.begin(), entry.name.end(), b.begin());
  if (b[0] == kDeletedMark) b[0] = 0x05;
  b[11] = entry.attribute;
  PutWord(&b[20], 0);
  PutWord(&b[22], entry.time);
  PutWord(&b[24], entry.date);
  PutWord(&b[26], entry.cluster);
  PutWord(&b[28], static_cast<std::uint16_t>(entry.size & 0xFFFF));
  PutWord(&b[30], static_cast<std::uint16_t>(entry.size >> 16));
  store_.Write(entry.offset, b);
}

// Only the entry and its long name go; the clusters stay taken until Free is called for them.
void FatVolume::MarkDeleted(const FatEntry& entry) {
  const std::uint8_t mark = kDeletedMark;
  store_.Write(entry.offset, {&mark, 1});
  DropLongName(entry);
}

void FatVolume::DropLongName(const FatEntry& entry) {
  const std::uint8_t mark = kDeletedMark;
  for (const std::uint64_t slot : entry.long_name_slots) store_.Write(slot, {&mark, 1});
}

// Returns the first cluster of a new, zeroed and ended chain, or 0 for a count of 0. The clusters
// need not be adjacent.
std::uint16_t FatVolume::Allocate(std::uint32_t count) {
  if (count == 0) return 0;
  std::vector<std::uint32_t> found;
  const std::uint32_t last_cluster = layout_.clusters + 1;
  // next_free_ is only a hint and may be one past the end: with 100 clusters, 102 is brought back
  // to 101, and the search then goes round to 2.
  std::uint32_t c = std::clamp<std::uint32_t>(next_free_, 2, last_cluster);
  for (std::uint32_t looked = 0; looked < layout_.clusters && found.size() < count; ++looked) {
    if (Next(c) == 0) found.push_back(c);
    c = c == last_cluster ? 2 : c + 1;
  }
  // Tested before the first write, so a request that does not fit changes nothing.
  if (found.size() < count) throw HostFailure(err::kDiskFull, doserr::kAccessDenied, "the disk image is full");
  const std::vector<std::uint8_t> zeros(layout_.cluster_bytes, 0);
  for (const std::uint32_t cluster : found) store_.Write(ClusterOffset(static_cast<std::uint16_t>(cluster)), zeros);
  // Linked from the back, so that each cluster points to one already linked: for 5, 6 and 9, first
  // 9 gets the end mark, then 6 points to 9 and 5 to 6.
  for (std::size_t i = found.size(); i-- > 0;) {
    SetNext(found[i], i + 1 < found.size() ? found[i + 1] : EndMark());
  }
  next_free_ = found.back() + 1;
  return static_cast<std::uint16_t>(found.front());
}

// last must be the end of its chain, or the clusters after it are cut off. It is linked only once
// Allocate has succeeded; a count of 0 leaves it alone.
std::uint16_t FatVolume::Extend(std::uint16_t last, std::uint32_t count) {
  const std::uint16_t first = Allocate(count);
  if (first != 0) SetNext(last, first);
  return first;
}

void FatVolume::Free(std::uint16_t first) {
  // Chain reads all the links before the first is cleared, as clearing one loses the way to the
  // next. A damaged chain therefore throws with nothing freed.
  for (const std::uint16_t c : Chain(first)) {
    SetNext(c, 0);
    // Lowering the hint lets the next search find the freed clusters first.
    next_free_ = std::min<std::uint32_t>(next_free_, c);
  }
}

void FatVolume::ReadData(const std::vector<std::uint16_t>& chain, std::uint64_t offset,
                         std::span<std::uint8_t> out) const {
  std::size_t done = 0;
  // With clusters of 1024 bytes, 1000 bytes from offset 1500 come as 548 from chain[1], starting
  // at 476, and then 452 from the start of chain[2].
  while (done < out.size()) {
    const std::uint64_t at = offset + done;
    const std::uint64_t index = at / layout_.cluster_bytes;
    if (index >= chain.size()) throw DiskMediaError("a file longer than its clusters");
    const std::uint64_t within = at % layout_.cluster_bytes;
    const std::size_t piece =
        static_cast<std::size_t>(std::min<std::uint64_t>(out.size() - done, layout_.cluster_bytes - within));
    store_.Read(ClusterOffset(chain[index]) + within, out.subspan(done, piece));
    done += piece;
  }
}

void FatVolume::WriteData(const std::vector<std::uint16_t>& chain, std::uint64_t offset,
                          std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const std::uint64_t at = offset + done;
    const std::uint64_t index = at / layout_.cluster_bytes;
    // Writing does not lengthen the chain, so the caller extends it beforehand. The pieces before
    // the one that throws are already in the store.
    if (index >= chain.size()) throw DiskMediaError("a write past the file's clusters");
    const std::uint64_t within = at % layout_.cluster_bytes;
    const std::size_t piece =
        static_cast<std::size_t>(std::min<std::uint64_t>(data.size() - done, layout_.cluster_bytes - within));
    store_.Write(ClusterOffset(chain[index]) + within, data.subspan(done, piece));
    done += piece;
  }
}

void FatVolume::WriteBootLabel(const std::array<char, 11>& label) {
  if (!layout_.label_field) return;
  store_.Write(43, {reinterpret_cast<const std::uint8_t*>(label.data()), label.size()});
}

}  // namespace ox5
