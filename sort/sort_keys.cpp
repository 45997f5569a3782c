/*
 * Builds the byte strings the sort works on, laid out so that comparing bytes gives the wanted
 * order. SortKey makes the part for the chosen field, and SortEntry appends a four-byte tail with
 * the disk ordinal and the record link. EntryOrdinal and EntryLink read that tail back from the
 * end, so they need not know the choice. The lengths in kChoices have to match what these two
 * produce, since compute_capacity reckons with them.
 */
#include "sort/sort_keys.h"

#include <algorithm>
#include <cmath>

namespace ox5 {

namespace {
constexpr int kNameWidth = 11;  // name (8) + extension (3)
constexpr int kTail = 4;        // ordinal (2) + link (2)

// Kept in order of choice number, because ChoiceOf indexes with choice - 1.
constexpr SortChoice kChoices[] = {
    {kByName, "FILE NAME", 208, kNameWidth + kTail},
    {kByExtension, "FILE EXTENSION", 203, kNameWidth + kTail},
    {kByDisk, "DISK NAME", 11, 2 + kNameWidth + kTail},
    {kByCategory, "CATEGORY", 10, 10 + kNameWidth + kTail},
    {kByDate, "FILE DATE", 106, kDateKeyWidth + kNameWidth + kTail},
    {kBySize, "FILE SIZE", 107, kSizeKeyWidth + kNameWidth + kTail},
};

// The memory the sort array may take; with it every choice gets the designed 2000 slots.
constexpr int kWorkingMemory = 80'000;
constexpr int kReservedMemory = 4096;

struct KeyDate {
  int year, month, day;
};

KeyDate DecodeDateKey(std::int16_t key) {
  // Floor division, so that a negative key (a wrapped or damaged date) still decodes.
  const int k = key;
  // Key -1 gives year -1 and rest 371, which is 31 December 1979.
  const int year = k >= 0 ? k / 372 : -((-k + 371) / 372);
  const int rest = k - year * 372;
  // A month counts as 31 days, and months and days start from zero in the key: 5284 = 14 x 372 + 2
  // x 31 + 14 is 15 March 1994.
  return {1980 + year, rest / 31 + 1, rest % 31 + 1};
}

// The last width digits of value, with leading zeros.
std::string Digits(int value, int width) {
  std::string text(static_cast<std::size_t>(width), '0');
  for (int at = width - 1; at >= 0 && value > 0; --at, value /= 10) {
    text[static_cast<std::size_t>(at)] = static_cast<char>('0' + value % 10);
  }
  return text;
}

std::string Ordinal(int ordinal) {
  // High byte first, so that comparing bytes puts ordinal 255 before 256.
  return {static_cast<char>((ordinal >> 8) & 0xFF), static_cast<char>(ordinal & 0xFF)};
}
}  // namespace

const SortChoice& ChoiceOf(int choice) { return kChoices[std::clamp(choice, 1, 6) - 1]; }

int compute_capacity(int choice) {
  // The comparison's capacity is reckoned with a table length of 20 for its 22-byte entries.
  const int length = choice == kCompare ? 20 : ChoiceOf(choice).entry_length;
  // For file names (80000 - 4096) / (15 + 4) is about 3995, so the cap of 2000 decides.
  const double slots = static_cast<double>(kWorkingMemory - kReservedMemory) / (length + 4);
  return std::min(static_cast<int>(std::lround(slots)), choice == kByDate ? 1500 : 2000);
}

std::string ChronologicalDate(std::int16_t key) {
  const KeyDate d = DecodeDateKey(key);
  return Digits(d.year, 4) + Digits(d.month, 2) + Digits(d.day, 2);
}

std::string SizeKey(double size) {
  const double largest = 999'999'999'999'999.0;  // kSizeKeyWidth nines
  // The clamp turns negative sizes into 0 and keeps the digits within the text, so at cannot run
  // below 0.
  auto whole = static_cast<long long>(std::clamp(std::nearbyint(size), 0.0, largest));
  std::string text(kSizeKeyWidth, ' ');
  int at = kSizeKeyWidth;
  // Runs at least once, so size 0 gives a "0". The leading blanks sort below digits, which puts
  // 512 before 1024.
  do {
    text[static_cast<std::size_t>(--at)] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  return text;
}

std::string SortKey(int choice, const Record& file, std::string_view category, int ordinal) {
  const std::string name = file.file_name();
  const std::string ext = file.file_ext();
  switch (choice) {
    case kByExtension: return ext + name;
    // Disks sort by ordinal and not by name, so they come in the order in which they were
    // numbered.
    case kByDisk: return Ordinal(ordinal) + name + ext;
    case kByCategory: return PadRight(category, 10) + name + ext;
    case kByDate: return ChronologicalDate(file.date_key()) + name + ext;
    case kBySize: return SizeKey(file.file_size()) + name + ext;
    default: return name + ext;
  }
}

std::string SortEntry(std::string key, int ordinal, int link) {
  key += Ordinal(ordinal);
  // Low byte first, unlike the ordinal, and EntryLink has to read it the same way; only the low 16
  // bits are kept.
  key += static_cast<char>(link & 0xFF);
  key += static_cast<char>((link >> 8) & 0xFF);
  return key;
}

int EntryOrdinal(std::string_view entry) {
  // Read as unsigned, or bytes from 0x80 up could turn negative. The entry must hold at least the
  // four tail bytes.
  const auto* b = reinterpret_cast<const unsigned char*>(entry.data() + entry.size() - 4);
  return b[0] << 8 | b[1];
}

int EntryLink(std::string_view entry) {
  const auto* b = reinterpret_cast<const unsigned char*>(entry.data() + entry.size() - 2);
  return b[0] | b[1] << 8;
}

}  // namespace ox5
