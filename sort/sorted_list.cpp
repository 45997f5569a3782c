#include "sort/sorted_list.h"

#include <algorithm>
#include <span>

#include "kit/shell_sort.h"
#include "kit/number_text.h"
#include "sort/progress_area.h"

namespace ox5 {

namespace {
constexpr std::string_view kSorted = "DTASORT";
constexpr std::string_view kFirstInput = "DTAMERGE.0";
constexpr std::string_view kSecondInput = "DTAMERGE.1";
constexpr std::size_t kBlockRecords = 1024;  // records read or written at a time

// One input of a merge step, read a block of records at a time.
class RunReader {
 public:
  RunReader(Dos& dos, const std::string& path, std::size_t length, int records)
      : file_(dos.Open(path, OpenMode::kInput)), length_(length), left_(records) {}

  bool done() const { return left_ == 0; }
  std::string_view current() const {
    return {reinterpret_cast<const char*>(block_.data()) + at_ * length_, length_};
  }
  void Advance() {
    --left_;
    ++at_;
  }
  // Loads the next block when the current one is used up.
  void Fill() {
    if (left_ == 0 || at_ < in_block_) return;
    in_block_ = std::min<std::size_t>(kBlockRecords, static_cast<std::size_t>(left_));
    block_.resize(in_block_ * length_);
    file_.ReadAt(read_ * length_, block_);
    read_ += in_block_;
    at_ = 0;
  }
  void Close() { file_.Close(); }

 private:
  DosFile file_;
  std::size_t length_;
  int left_;
  std::vector<std::uint8_t> block_;
  std::size_t in_block_ = 0, at_ = 0, read_ = 0;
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
                       ProgressArea* progress)
    : dos_(dos),
      work_drive_(std::move(work_drive)),
      length_(static_cast<std::size_t>(entry_length)),
      slots_(static_cast<std::size_t>(std::max(slots, 1))),
      progress_(progress) {
  // Reserved whole, so that the slots never move.
  slot_bytes_.reserve(slots_ * length_);
  memory_.reserve(slots_);
}

void SortedList::Add(std::string entry) {
  entry.resize(length_);
  slot_bytes_ += entry;
  memory_.emplace_back(slot_bytes_.data() + slot_bytes_.size() - length_, length_);
  ++count_;
  if (memory_.size() == slots_) {
    shell_sort(memory_, std::greater<>());
    WriteRun();
  }
}

int SortedList::SortRest() {
  if (memory_.empty()) return 0;
  if (progress_) progress_->Timed("  Sorting ");
  shell_sort(memory_, std::greater<>());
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
  std::string sorted;
  sorted.reserve(slot_bytes_.size());
  for (std::string_view e : memory_) sorted += e;
  DosFile run = dos_.Open(path, OpenMode::kOutput);
  run.Write(sorted);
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
// input's goes first.
void SortedList::MergeStep(int a, int b) {
  if (a == 0 || b == 0) {
    RenameReplacing(a == 0 ? kSecondInput : kFirstInput, kSorted);
    return;
  }
  RunReader first(dos_, WorkFile(kFirstInput), length_, a);
  RunReader second(dos_, WorkFile(kSecondInput), length_, b);
  DosFile out = dos_.Open(WorkFile(kSorted), OpenMode::kOutput);
  std::string pending;
  pending.reserve(kBlockRecords * length_);
  auto emit = [&](RunReader& from) {
    pending += from.current();
    from.Advance();
    from.Fill();
    if (pending.size() >= kBlockRecords * length_) {
      out.Write(pending);
      pending.clear();
    }
  };
  first.Fill();
  second.Fill();
  while (!first.done() && !second.done()) emit(second.current() < first.current() ? second : first);
  while (!first.done()) emit(first);
  while (!second.done()) emit(second);
  out.Write(pending);
  out.Close();
  first.Close();
  second.Close();
  dos_.Delete(WorkFile(kFirstInput));
  dos_.Delete(WorkFile(kSecondInput));
}

std::string_view SortedList::entry(int i) {
  if (in_memory()) return memory_.at(static_cast<std::size_t>(i - 1));
  if (i < first_in_block_ || i >= first_in_block_ + records_in_block_) {
    if (!sorted_.is_open()) sorted_ = dos_.Open(WorkFile(kSorted), OpenMode::kInput);
    records_in_block_ = std::min<int>(static_cast<int>(kBlockRecords), count_ - i + 1);
    block_.resize(static_cast<std::size_t>(records_in_block_) * length_);
    sorted_.ReadAt(static_cast<std::uint64_t>(i - 1) * length_, block_);
    first_in_block_ = i;
  }
  const auto* at = reinterpret_cast<const char*>(block_.data()) +
                   static_cast<std::size_t>(i - first_in_block_) * length_;
  return {at, length_};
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
