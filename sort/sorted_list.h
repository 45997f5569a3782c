#pragma once
// The sorted list of a report: sort entries collected into the slots of the sort array,
// sorted in memory when they fit, else cut into sorted runs DTAMERGE.1, DTAMERGE.2, ... on
// the work drive and merged as a cascade ((run 1 + run 2) + run 3) + ... into DTASORT.
// Work files are records of the entry length, record i the i-th entry, no header.
#include <string>
#include <string_view>
#include <vector>

#include "catalog/records.h"
#include "platform/dos/dos.h"

namespace ox5 {

class ProgressArea;

class SortedList {
 public:
  // Records the run files are read and written by at a time.
  static constexpr int kBlockRecords = 8192;

  // work_drive: "C:" or "" for the current drive. slots: the sort-entry capacity (> 0).
  // progress may be null (no lines shown). block_records: see kBlockRecords.
  SortedList(Dos& dos, std::string work_drive, int entry_length, int slots, ProgressArea* progress,
             int block_records = kBlockRecords);

  // Collecting: entry (cut or zero-filled to the entry length) goes into the next slot; a
  // full array is sorted and written as the next run.
  void Add(std::string_view entry);
  // After the last Add: the entries still in memory are sorted and, when runs were written,
  // written as the last run. Returns the number of entries in memory afterwards.
  int SortRest();
  // Merges the runs into DTASORT (a single run is renamed). Only when runs exist.
  void MergeRuns();

  int size() const { return count_; }  // N
  int runs() const { return static_cast<int>(run_lengths_.size()); }
  bool in_memory() const { return run_lengths_.empty(); }
  // Entry i, 1 <= i <= N, from the array or from record i of DTASORT; valid until the next
  // call.
  std::string_view entry(int i);
  // Entry i when it is at hand without a read (in memory, or in the block of DTASORT read
  // last), else empty: for looking ahead.
  std::string_view entry_at_hand(int i) const;
  // Closes DTASORT (the report's end); entry() opens it again when needed.
  void CloseFiles();

  const std::string& work_drive() const { return work_drive_; }
  std::string WorkFile(std::string_view name) const { return work_drive_ + std::string(name); }

 private:
  void WriteRun();
  void MergeStep(int a, int b);
  void RenameReplacing(std::string_view from, std::string_view to);

  // A slot: its entry in slot_bytes_, and the entry's first bytes as a number that orders
  // as they do, so that most comparisons of the sort need not look further.
  struct Slot {
    std::uint64_t head;
    const char* bytes;
  };
  void SortSlots();

  Dos& dos_;
  std::string work_drive_;
  std::size_t length_;
  std::size_t slots_;
  std::size_t block_records_;
  ProgressArea* progress_;
  std::vector<char> slot_bytes_;  // the array's entries, one after another, in arrival order
  std::vector<Slot> memory_;      // the slots, into slot_bytes_ (sorted in place)
  std::vector<int> run_lengths_;  // records of run k at k - 1
  int count_ = 0;
  std::vector<char> run_bytes_;        // a run as it is written
  std::vector<char> merge_blocks_[3];  // a merge step's two inputs and its output
  DosFile sorted_;                     // DTASORT while the report reads it
  std::vector<char> block_;            // records first_in_block_ ... of DTASORT
  int first_in_block_ = 0;
  int records_in_block_ = 0;
};

// The name of run k. An extension holds three characters, so runs 1-999 are DTAMERGE.1 ...
// DTAMERGE.999 and from 1000 on the extension is a letter and two base-36 digits: DTAMERGE.A00
// is run 1000, DTAMERGE.ZZZ run 34,695. Every name matches DTAMERGE.*.
inline constexpr int kDecimalRuns = 1000;
inline constexpr int kMostRuns = kDecimalRuns + 26 * 36 * 36 - 1;
// A sorted report writes a run for every slot of entries, one slot at least, and has no more
// entries than its catalog has records; the comparison's runs hold 2000 entries each.
static_assert(kMostRuns >= kMaxRecords);
std::string RunFileName(int k);

// Deletes DTASORT and every DTAMERGE.* on the work drive, ignoring failures.
void remove_work_files(Dos& dos, std::string_view work_drive);

}  // namespace ox5
