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

// One input of a merge step, read a block of records at a time.
class RunReader {
 public:
  // block: the buffer the records are read into, kept from one step to the next.
  RunReader(Dos& dos, const std::string& path, std::size_t length, int records, std::size_t block_records,
            std::vector<char>& block)
      : file_(dos.Open(path, OpenMode::kInput)),
        length_(length),
        block_records_(block_records),
        left_(static_cast<std::size_t>(records)),
        block_(block) {
    Fill();
  }

  bool done() const { return left_ == 0; }
  // The current record and the ones after it in the block: record(0) ... record(in_block() - 1).
  const char* record(std::size_t k) const { return block_.data() + (at_ + k) * length_; }
  std::size_t in_block() const { return in_block_ - at_; }
  // Passes n records, at most in_block(); the next block is read when this one is used up.
  void Advance(std::size_t n) {
    left_ -= n;
    at_ += n;
    if (at_ == in_block_) Fill();
  }
  void Close() { file_.Close(); }

 private:
  void Fill() {
    if (left_ == 0) return;
    in_block_ = std::min(block_records_, left_);
    block_.resize(in_block_ * length_);
    file_.ReadAt(read_ * length_, Bytes(block_));
    read_ += in_block_;
    at_ = 0;
  }

  DosFile file_;
  std::size_t length_;
  std::size_t block_records_;
  std::size_t left_;
  std::vector<char>& block_;
  std::size_t in_block_ = 0, at_ = 0, read_ = 0;
};

// The output of a merge step, written a block at a time.
class RunWriter {
 public:
  RunWriter(Dos& dos, const std::string& path, std::size_t block_bytes, std::vector<char>& block)
      : file_(dos.Open(path, OpenMode::kOutput)), block_bytes_(block_bytes), block_(block) {
    block_.clear();
    block_.reserve(block_bytes_);
  }
  void Put(const char* bytes, std::size_t n) {
    while (n > 0) {
      const std::size_t part = std::min(n, block_bytes_ - block_.size());
      block_.insert(block_.end(), bytes, bytes + part);
      bytes += part;
      n -= part;
      if (block_.size() == block_bytes_) Flush();
    }
  }
  void Close() {
    Flush();
    file_.Close();
  }

 private:
  void Flush() {
    if (block_.empty()) return;
    file_.WriteAt(written_, Bytes(block_));
    written_ += block_.size();
    block_.clear();
  }

  DosFile file_;
  std::size_t block_bytes_;
  std::vector<char>& block_;
  std::uint64_t written_ = 0;
};
}  // namespace

std::string RunFileName(int k) {
  if (k < kDecimalRuns) return "DTAMERGE." + std::to_string(k);
  // A letter, then two base-36 digits: never all digits, so never the name of runs 1-999.
  constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int n = k - kDecimalRuns;
  return std::string("DTAMERGE.") + static_cast<char>('A' + n / (36 * 36)) + kDigits[n / 36 % 36] +
         kDigits[n % 36];
}

SortedList::SortedList(Dos& dos, std::string work_drive, int entry_length, int slots,
                       ProgressArea* progress, int block_records)
    : dos_(dos),
      work_drive_(std::move(work_drive)),
      length_(static_cast<std::size_t>(entry_length)),
      slots_(static_cast<std::size_t>(std::max(slots, 1))),
      block_records_(static_cast<std::size_t>(std::max(block_records, 1))),
      progress_(progress) {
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
// input's goes first. The records of one input that go before the other's current record are
// copied together.
void SortedList::MergeStep(int a, int b) {
  if (a == 0 || b == 0) {
    RenameReplacing(a == 0 ? kSecondInput : kFirstInput, kSorted);
    return;
  }
  RunReader first(dos_, WorkFile(kFirstInput), length_, a, block_records_, merge_blocks_[0]);
  RunReader second(dos_, WorkFile(kSecondInput), length_, b, block_records_, merge_blocks_[1]);
  RunWriter out(dos_, WorkFile(kSorted), block_records_ * length_, merge_blocks_[2]);
  const std::size_t length = length_;
  auto take = [&](RunReader& from, std::size_t n) {
    out.Put(from.record(0), n * length);
    from.Advance(n);
  };
  while (!first.done() && !second.done()) {
    std::size_t n = 0;
    while (n < first.in_block() && CompareEntries(first.record(n), second.record(0), length) <= 0) ++n;
    if (n > 0) {
      take(first, n);
      continue;
    }
    // The second's current record is the smaller: it goes, and those after it that are too.
    n = 1;
    while (n < second.in_block() && CompareEntries(second.record(n), first.record(0), length) < 0) ++n;
    take(second, n);
  }
  for (RunReader* rest : {&first, &second}) {
    while (!rest->done()) take(*rest, rest->in_block());
  }
  out.Close();
  first.Close();
  second.Close();
  dos_.Delete(WorkFile(kFirstInput));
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
