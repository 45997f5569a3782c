#include "sort/sorted_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "kit/number_text.h"
#include "sort/progress_area.h"

namespace ox5 {

namespace {
constexpr std::string_view kSorted = "DTASORT";
constexpr std::string_view kFirstInput = "DTAMERGE.0";
constexpr std::string_view kSecondInput = "DTAMERGE.1";

// A buffer as the bytes the files read into and write from.
std::span<std::uint8_t> Bytes(std::vector<char>& buffer) {
  return {reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size()};
}

// Eight bytes as a big-endian number, so that numbers order as the bytes do.
std::uint64_t WordAt(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  return w;
}

// Two entries of length bytes as byte strings (unsigned, first difference decides): negative,
// zero or positive. A word at a time; where the length is no multiple of 8 the last word
// overlaps the one before, whose bytes are equal by then.
int CompareEntries(const char* a, const char* b, std::size_t length) {
  if (length < sizeof(std::uint64_t)) return std::memcmp(a, b, length);
  for (std::size_t at = 0;; at += 8) {
    if (at + 8 > length) at = length - 8;
    const std::uint64_t x = WordAt(a + at), y = WordAt(b + at);
    if (x != y) return x < y ? -1 : 1;
    if (at + 8 >= length) return 0;
  }
}

}  // namespace

std::string RunFileName(int k) {
  if (k < kDecimalRuns) return "DTAMERGE." + std::to_string(k);
  // A letter, then two base-36 digits: never all digits, so never the name of runs 1-999.
  constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int n = k - kDecimalRuns;
  return std::string("DTAMERGE.") + static_cast<char>('A' + n / (36 * 36)) + kDigits[n / 36 % 36] + kDigits[n % 36];
}

SortedList::SortedList(Dos& dos, std::string work_drive, int entry_length, int slots, ProgressArea* progress,
                       int block_records)
    : dos_(dos), work_drive_(std::move(work_drive)), length_(static_cast<std::size_t>(entry_length)),
      slots_(static_cast<std::size_t>(std::max(slots, 1))),
      block_records_(static_cast<std::size_t>(std::max(block_records, 1))), progress_(progress) {
  // Reserved whole, so that the slots never move.
  slot_bytes_.reserve(slots_ * length_);
  memory_.reserve(slots_);
}

void SortedList::Add(std::string_view entry) {
  const std::size_t at = slot_bytes_.size();
  slot_bytes_.resize(at + length_);  // zero-filled past the entry
  char* bytes = slot_bytes_.data() + at;
  std::memcpy(bytes, entry.data(), std::min(entry.size(), length_));
  memory_.push_back({length_ >= sizeof(std::uint64_t) ? WordAt(bytes) : 0, bytes});
  ++count_;
  if (memory_.size() == slots_) {
    SortSlots();
    WriteRun();
  }
}

// Ascending as byte strings. Two entries that compare equal are the same bytes, so whichever
// goes first the sorted slots hold the same entries in the same order as a Shell sort leaves
// them, in a fraction of its comparisons.
void SortedList::SortSlots() {
  const std::size_t length = length_;
  std::sort(memory_.begin(), memory_.end(), [length](const Slot& a, const Slot& b) {
    return a.head != b.head ? a.head < b.head : CompareEntries(a.bytes, b.bytes, length) < 0;
  });
}

int SortedList::SortRest() {
  if (memory_.empty()) return 0;
  if (progress_) progress_->Timed("  Sorting ");
  SortSlots();
  if (!run_lengths_.empty()) WriteRun();
  return static_cast<int>(memory_.size());
}

void SortedList::WriteRun() {
  run_lengths_.push_back(static_cast<int>(memory_.size()));
  const std::string path = WorkFile(RunFileName(runs()));
  if (progress_) {
    progress_->RunLine("  Writing " + path + "," + SignedNumberField(static_cast<double>(memory_.size())) +
                       "records   ");
  }
  // The entries in sorted order, written at once.
  run_bytes_.resize(memory_.size() * length_);
  char* to = run_bytes_.data();
  for (const Slot& slot : memory_) {
    std::memcpy(to, slot.bytes, length_);
    to += length_;
  }
  DosFile run = dos_.Open(path, OpenMode::kOutput);
  run.WriteAt(0, Bytes(run_bytes_));
  run.Close();
  memory_.clear();
  slot_bytes_.clear();
}

void SortedList::RenameReplacing(std::string_view from, std::string_view to) {
  try {
    dos_.Rename(WorkFile(from), WorkFile(to));
  } catch (const FileError& e) {
    if (e.number() != err::kFileExists) throw;
    dos_.Delete(WorkFile(to));
    dos_.Rename(WorkFile(from), WorkFile(to));
  }
}

void SortedList::MergeRuns() {
  memory_.clear();
  slot_bytes_.clear();
  const int r = runs();
  if (r == 1) {
    RenameReplacing(RunFileName(1), kSorted);
  } else {
    int accumulated = 0;
    for (int k = 2; k <= r; ++k) {
      if (progress_) progress_->MergeLine("  Merging   #" + SignedNumberField(k));
      RenameReplacing(RunFileName(k - 1), kFirstInput);
      RenameReplacing(RunFileName(k), kSecondInput);
      accumulated += run_lengths_[static_cast<std::size_t>(k - 2)];
      MergeStep(accumulated, run_lengths_[static_cast<std::size_t>(k - 1)]);
      if (k < r) RenameReplacing(kSorted, RunFileName(k));
    }
  }
  if (progress_) progress_->Timed("  Ready to print");
}

// DTAMERGE.0 (a records) and DTAMERGE.1 (b records) into DTASORT; on equal entries the first
// input's goes first. The merge runs from the back, into DTAMERGE.0 itself lengthened by b
// records, which then becomes DTASORT: each record is written at or past the end of what is
// still unread of DTAMERGE.0, so nothing is overwritten before it is read, the part of
// DTAMERGE.0 before the second input's first entry stays where it is, and the work drive
// holds no third file. DTAMERGE.1 is one run, read whole.
void SortedList::MergeStep(int a, int b) {
  if (a == 0 || b == 0) {
    RenameReplacing(a == 0 ? kSecondInput : kFirstInput, kSorted);
    return;
  }
  const std::size_t length = length_;
  std::vector<char>& second = merge_blocks_[1];
  second.resize(static_cast<std::size_t>(b) * length);
  {
    DosFile run = dos_.Open(WorkFile(kSecondInput), OpenMode::kInput);
    run.ReadAt(0, Bytes(second));
    run.Close();
  }
  DosFile file = dos_.Open(WorkFile(kFirstInput), OpenMode::kRandom);
  // Records first_in ... a_left - 1 of the first input are in `in`; a_left + b_left ... are
  // merged, the lowest `pending` of them in the end of `out`, not yet written.
  std::vector<char>& in = merge_blocks_[0];
  std::vector<char>& out = merge_blocks_[2];
  out.resize(block_records_ * length);
  std::size_t a_left = static_cast<std::size_t>(a), b_left = static_cast<std::size_t>(b);
  std::size_t first_in = a_left, pending = 0;
  auto write_pending = [&] {
    if (pending == 0) return;
    const std::span<std::uint8_t> bytes = Bytes(out).subspan((block_records_ - pending) * length);
    file.WriteAt(static_cast<std::uint64_t>(a_left + b_left) * length, bytes);
    pending = 0;
  };
  // Puts n records (contiguous, in order, ending at last) in front of those pending.
  auto put = [&](const char* last, std::size_t n) {
    if (pending == block_records_) write_pending();
    n = std::min(n, block_records_ - pending);
    pending += n;
    std::memcpy(out.data() + (block_records_ - pending) * length, last - (n - 1) * length, n * length);
    return n;
  };
  while (b_left > 0) {
    const char* b_last = second.data() + (b_left - 1) * length;
    if (a_left == 0) {
      b_left -= put(b_last, b_left);
      continue;
    }
    if (first_in == a_left) {
      first_in = a_left - std::min(block_records_, a_left);
      in.resize((a_left - first_in) * length);
      file.ReadAt(static_cast<std::uint64_t>(first_in) * length, Bytes(in));
    }
    const char* a_last = in.data() + (a_left - 1 - first_in) * length;
    // The records at the back of one input that go after the other's last one, together.
    std::size_t n = 0;
    while (n < b_left && CompareEntries(b_last - n * length, a_last, length) >= 0) ++n;
    if (n > 0) {
      b_left -= put(b_last, n);
      continue;
    }
    n = 1;
    while (n < a_left - first_in && CompareEntries(b_last, a_last - n * length, length) < 0) ++n;
    a_left -= put(a_last, n);
  }
  write_pending();  // records 0 ... a_left - 1 of the first input are in their place already
  file.Close();
  RenameReplacing(kFirstInput, kSorted);
  dos_.Delete(WorkFile(kSecondInput));
}

std::string_view SortedList::entry(int i) {
  if (in_memory()) {
    return {memory_.at(static_cast<std::size_t>(i - 1)).bytes, length_};
  }
  if (i < first_in_block_ || i >= first_in_block_ + records_in_block_) {
    if (!sorted_.is_open()) sorted_ = dos_.Open(WorkFile(kSorted), OpenMode::kInput);
    records_in_block_ = std::min(static_cast<int>(block_records_), count_ - i + 1);
    block_.resize(static_cast<std::size_t>(records_in_block_) * length_);
    sorted_.ReadAt(static_cast<std::uint64_t>(i - 1) * length_, Bytes(block_));
    first_in_block_ = i;
  }
  return {block_.data() + static_cast<std::size_t>(i - first_in_block_) * length_, length_};
}

std::string_view SortedList::entry_at_hand(int i) const {
  if (i < 1 || i > count_) return {};
  if (in_memory()) return {memory_[static_cast<std::size_t>(i - 1)].bytes, length_};
  if (i < first_in_block_ || i >= first_in_block_ + records_in_block_) return {};
  return {block_.data() + static_cast<std::size_t>(i - first_in_block_) * length_, length_};
}

void SortedList::CloseFiles() {
  sorted_.Close();
  records_in_block_ = 0;
}

void remove_work_files(Dos& dos, std::string_view work_drive) {
  for (std::string_view pattern : {"DTASORT", "DTAMERGE.*"}) {
    try {
      dos.Delete(std::string(work_drive) + std::string(pattern));
    } catch (const FileError&) {
    }
  }
}

}  // namespace ox5
