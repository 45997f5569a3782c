#pragma once
// The record access of a catalog that a program changes: opening and closing the pair, the
// current-record buffer, the 11-slot cache, allocating and freeing records, the sibling chains,
// the header counters and the lookups of the disk reading. Names follow the design
// (ReadRecord, InsertAfter, ...).
//
// The whole .DTA is held as an image in memory, so following a chain costs no system call.
// Changes reach the disk only at commits (catalog/catalog_commits.h): every keyboard wait (an
// idle hook of the Pc, or Flush), a poll once kPollCommitInterval has passed since the last
// commit (a disk read polls at every directory: a frame each time would cost more than the
// read), every Save and every close. A commit holds every record that differs from the last
// one, header counters and cache slots 0-10 included; Save (the end of a piece of work: a disk
// read, a deletion, a saved description, a close) puts the commits into the catalog files. A
// program killed at any moment leaves the catalog as of its last commit; a power loss, as of
// its last Save. A close with nothing changed writes nothing.
//
// OpenCatalog applies a journal that a program left behind (the catalog as of that program's
// last commit) and TakeUncleanNotice reports it once. A failed commit (disk full,
// write-protected) throws FileError and leaves everything as of the last commit, in memory too.
// A failed Save or close keeps the journal, which the next open applies; a failed close also
// releases the files.
//
// A link is checked against record_count before it is followed and every chain walk is
// bounded: a damaged catalog throws FileError(err::kCatalogDamaged). A catalog never grows
// past kMaxRecords: AllocateRecord throws FileError(err::kCatalogFull) before writing anything.
// OpenCatalog takes the advisory lock of the .DTA: a catalog that another program (or another
// store) has open is refused with FileError(err::kCatalogInUse); closing gives the lock back.
// A file whose first record is not a header is refused at open (kCatalogDamaged); an empty
// file opens as a catalog of record_count 0 that cannot grow.
//
// The cursors: current (the record in the buffer, 0 for the header), prev (the record where
// the last walk or failed lookup stopped, which AddDisk and AddPath insert after), current_disk
// and current_path (the disk and the path being read or updated). Only the operations change
// them; each says which of them it reads and which it leaves set, and leaves the others alone.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_commits.h"
#include "catalog/catalog_journal.h"
#include "catalog/long_names.h"
#include "catalog/records.h"
#include "platform/dos/dos.h"

namespace ox5 {

class Pc;

enum class WriteMode { kWriteBack, kWriteThrough };

inline constexpr int kCacheSlots = 11;  // indexes 0-10
inline constexpr std::chrono::milliseconds kPollCommitInterval{200};

struct HeaderCounters {
  int record_count = 0;
  int disk_count = 0;
  int path_count = 0;
  int file_count = 0;
  int free_head = 0;
  int free_count = 0;
  int desc_free_head = 0;
  int desc_free_count = 0;
  int desc_record_count = 0;
  int desc_record_length = kDefaultDescRecordLength;
};

class CatalogStore {
 public:
  // Registers an idle hook on pc that commits before every keyboard wait, and at a poll once
  // kPollCommitInterval has passed since the last commit.
  explicit CatalogStore(Pc& pc, WriteMode mode = WriteMode::kWriteBack);
  // Without a Pc (tools): pending records are written at Flush() and CloseCatalog().
  explicit CatalogStore(Dos& dos, WriteMode mode = WriteMode::kWriteBack);
  ~CatalogStore();  // closes the catalog
  CatalogStore(const CatalogStore&) = delete;
  CatalogStore& operator=(const CatalogStore&) = delete;

  // DOS paths of the two files ("C:OX5-FILE.DTA", "C:OX5-FILE.DT2").
  void SetFileNames(std::string catalog_file, std::string description_file);
  const std::string& catalog_file() const { return catalog_file_; }
  bool is_open() const { return open_; }
  void set_write_mode(WriteMode mode) { mode_ = mode; }

  void OpenCatalog();
  // Refuses (kCatalogDamaged) a desc_record_length outside 15-64.
  void OpenDescriptions();
  // Saves, then closes both files and empties the cache, so that a reopened catalog reads the file.
  void CloseCatalog();
  // A commit (the idle hook calls this): the changes since the last commit into the journal.
  void Flush();
  // The end of a piece of work: a commit, then the journal into the catalog files, on the device.
  void Save();
  // A piece of work kept before more of it follows: a commit, the journal (its directory entry
  // too) on the device and the long names saved, as a power loss would find them after a Save.
  // The records stay in the journal until the next Save writes them into the catalog files
  // with what follows, so the work goes on without waiting for those writes and their sync.
  void CommitDurably();
  // True once after OpenCatalog found a journal left behind by a program that did not close.
  bool TakeUncleanNotice();

  // The cursors (see above).
  int current() const { return current_; }
  int prev() const { return prev_; }
  int current_disk() const { return current_disk_; }
  int current_path() const { return current_path_; }
  // Leaves current_disk = disk, or current_path = path (a chooser's answer); nothing is read.
  void SelectDisk(int disk) { current_disk_ = disk; }
  void SelectPath(int path) { current_path_ = path; }

  // The current record.
  Record& record() { return buffer_; }
  const Record& record() const { return buffer_; }
  // Leaves current = i, the record in the buffer.
  void ReadRecord(int i);
  // Record i, checked like ReadRecord, without making it current: the buffer, the cursors and
  // the cache stay as they are.
  Record RecordAt(int i) const;
  // A hint that record i is read soon (a walk in an order of its own, such as a sorted list's):
  // its bytes are fetched toward the processor meanwhile. Nothing else changes; any i will do.
  void Prefetch(int i) const {
    if (i > 0 && static_cast<std::size_t>(i + 1) * kRecordSize <= image_.size()) {
      __builtin_prefetch(image_.data() + static_cast<std::size_t>(i) * kRecordSize);
    }
  }
  // ReadRecord of a record reached along a chain of member_kind records under owner:
  // any other record there is a damaged link (kCatalogDamaged), so that no walk takes a record
  // of another chain, or of another kind, for one of its own.
  void ReadChainMember(int i, char member_kind, int owner);
  // Leaves current = 0 and the header image (kind "H") in the buffer.
  void MakeHeaderCurrent();
  // Reads current: stores the buffer as that record (see above for when it reaches the file).
  void WriteRecord();
  // Leaves current = i with r in the buffer, and stores it (a record taken whole from elsewhere).
  void WriteRecord(int i, const Record& r);
  void WriteUnlessHeader();

  // Chains.
  // Where a fresh record comes from: the free list when it has one, or always one past the end.
  enum class Allocation { kFreeListFirst, kAppend };
  // Leaves current = the fresh record (from the free list, else record_count), zero bytes, and
  // returns it.
  int AllocateRecord(Allocation how = Allocation::kFreeListFirst);
  // A new record in the chain of parent, after record after (0 only when the chain is empty);
  // leaves current = the new record, zero bytes but next, prev and parent, written, and returns
  // it. Refuses (kCatalogDamaged) a parent, after or successor of after that is free or outside
  // the file, before anything is allocated. The new record becomes the parent's first_child
  // when after is 0 and the chain is empty, whatever a damaged child_count says.
  int InsertAfter(int parent, int after, Allocation how = Allocation::kFreeListFirst);
  // Deletes current (its counter of disks, paths or files goes down) onto the free list;
  // leaves current = its parent. Refuses the header, a record that is already free, and one
  // whose prev (or parent, for the first of a chain) and next do not link back to it
  // (kCatalogDamaged), before anything changes.
  void DeleteRecord();
  void ReadAndDelete(int i);
  // Reads current; leaves prev = that record and current = its next (the header for 0), which
  // it returns.
  int NextSibling();
  // Leaves current and current_disk = the first disk (0, the header, for none), and returns it.
  int FirstDisk();

  // Before a deletion or an update of a disk (0: the disk chain alone): the disk chain, the
  // disk's path chain in pre-order (its root first, levels in order) and every file chain
  // below it are followed; a fault throws kCatalogDamaged before anything changes.
  void CheckDiskSound(int disk) const;

  // Lookups and additions.
  // Walks the disk chain from FirstDisk. On a match leaves current and current_disk = the
  // disk and prev = the disk before it (WriteDiskFields then updates it), and returns the disk.
  // Without one returns 0 and leaves current = 0 (the header) and prev = the last disk of the
  // chain (0 for no disks), so that AddDisk puts the new disk at the end. A record of the chain
  // that is no disk throws kCatalogDamaged.
  int FindDiskByName(std::string_view name);
  // Inserts after prev (as FindDiskByName left it); leaves current = current_disk = the new
  // disk, which it returns; disk_count + 1. kAppend (a disk typed by hand) never takes a free
  // record.
  int AddDisk(std::string_view name, int disk_type, double free_kb, Allocation how = Allocation::kFreeListFirst);
  // Reads current_disk; leaves current = current_disk.
  void WriteDiskFields(std::string_view name, int disk_type, double free_kb);
  // Reads current_disk. Found: leaves current and current_path = the path, and returns it. Not
  // found: returns 0 and leaves current_path = 0 and prev = the last path inside the start
  // record's subtree (the start record itself, the disk's last path for the root, or 0 when the
  // disk has none), so that AddPath keeps the pre-order. A record of the walk that is not a path
  // of current_disk throws kCatalogDamaged.
  int FindPath(std::string_view name, int level, int start_record);
  // Inserts under current_disk after prev (as FindPath left it); leaves current = current_path =
  // the new path (level 0 for the root's 12 blanks), which it returns; path_count + 1.
  int AddPath(std::string_view name, int level);
  // A file record in path after record after (0 for a path without files); leaves
  // current_path = path and current = the new record (kind "F", name and extension
  // blank-padded, written; the caller sets the other fields and writes again), which it
  // returns; file_count + 1.
  int AddFile(int path, int after, std::string_view name, std::string_view ext);
  // Deletes the file records of path; leaves current_path and current = path. on_file runs
  // once per deleted file record (the caller prints its progress mark). A description is freed
  // only when its record is in use ("S"): a damaged reference never puts a record on the free
  // chain twice. A record of the chain that is not a file of path (kind or parent) stops the
  // walk with kCatalogDamaged before it is deleted.
  void DeleteFilesOfPath(int path, const std::function<void()>& on_file = {});

  // Descriptions (record numbers from 1). The buffer has length desc_record_length. None of
  // these touches the record cursors.
  DescriptionRecord& description() { return desc_buffer_; }
  void ReadDescription(int n);   // 1 .. the records in the file
  void WriteDescription(int n);  // 1 .. one past the records in the file (the file grows by one)
  // Frees record n: filled with "D", next_free = desc_free_head, pushed on the free list.
  void FreeDescription(int n);
  // A record number for a new description: the head of the free list (its next_free becomes
  // the head), else one past the records counted (desc_record_count + 1). A head that is not
  // free ("D") is a damaged list (kCatalogDamaged), and is left where it is.
  int AllocateDescription();

  // Long names (the NAME.DTL beside the catalog, catalog/long_names.h): read at OpenCatalog,
  // keeping only the entries that still hold; written at a Save after they changed (an entry
  // set, or one that stopped holding because its record was deleted, renamed or reused), the
  // stale ones dropped; a failure to read or write them is silent.
  // Records the current kind, name field and parent of record index with its host name; an
  // empty host name, one the record's 8.3 name already shows, or one that cannot be stored
  // removes the entry instead. A record that is no path or file has none.
  void SetLongName(int index, std::string host_name);
  // The host name of record index, none when it has none or its entry no longer holds; good
  // until the next SetLongName.
  std::optional<std::string_view> LongNameOf(int index) const;

  // Header counters in memory, the .DT2 ones included: every commit writes them into the
  // header, so each Save leaves them on the disk.
  HeaderCounters& counters() { return counters_; }
  const HeaderCounters& counters() const { return counters_; }

 private:
  void SettleBeforeOpen();       // a new catalog committed under this name is put in place first
  void FlushAtPoll();            // Flush once kPollCommitInterval has passed since the last commit
  void ReadOrHeader(int i);      // ReadRecord, or MakeHeaderCurrent for 0
  void CheckLink(int i) const;   // throws kCatalogDamaged unless 0 <= i < record_count
  void CheckLive(int i) const;   // throws kCatalogDamaged when a chain link names a free record
  void CheckDiskChosen() const;  // throws kCatalogDamaged unless current_disk is a record
  std::vector<int> SoundChain(int owner, char member_kind, std::vector<bool>& seen) const;
  void CheckFreeListSound() const;          // the whole free list, before its first record is reused
  Record Fetch(int i) const;                // cache slot when filled, else the image
  void StoreImage(int i, const Record& r);  // into the image, marked for the next commit
  void CheckDescription(int n, int limit) const;
  std::uint64_t DescOffset(int n) const;

  // Commits (catalog_store_commits.cpp).
  void Commit(bool saving = false);
  bool OnlySpellsOutTheLength(const JournalFrame& changes) const;
  JournalFrame ChangesSinceCommit() const;
  void ClearDirtyMarks();
  void SaveJournal();  // the commits into the catalog files
  void Revert();       // everything as of the last commit
  // The in-memory state taken from image_: nothing dirty, the counters from its header, the
  // cache empty but for the header, the cursor on it.
  void StartFromImage();
  void ReleaseFiles();
  // Long names (catalog_store_long_names.cpp).
  bool LongNameHolds(int index, const LongNameView& entry) const;
  std::vector<int> StaleLongNames() const;
  void DropLongName(int index);  // the entry of record index, if it has one
  void LoadLongNamesOfCatalog();
  void SaveLongNamesIfChanged();

  Dos& dos_;
  WriteMode mode_;
  std::string catalog_file_;
  std::string description_file_;
  bool open_ = false;
  bool desc_open_ = false;
  DosFile dta_;
  DosFile dt2_;
  Record buffer_;
  int current_ = 0;
  int prev_ = 0;
  int current_disk_ = 0;
  int current_path_ = 0;
  DescriptionRecord desc_buffer_;
  HeaderCounters counters_;
  std::array<std::optional<Record>, kCacheSlots> cache_;
  std::vector<std::uint8_t> image_;  // the whole .DTA as the program sees it
  std::vector<bool> dirty_;          // records of the image changed since the last commit
  int dirty_low_ = 0;
  int dirty_high_ = -1;
  bool free_list_sound_ = false;  // followed whole since the open or the last revert
  // .DT2 records written since the last commit, by byte offset.
  std::map<std::uint64_t, std::vector<std::uint8_t>> desc_changed_;
  int desc_file_records_ = 0;       // records the .DT2 holds for the program (a last partial one counts)
  int desc_committed_records_ = 0;  // the same as of the last commit
  CatalogCommits commits_;          // the catalog as of the last commit, and its journal
  std::chrono::steady_clock::time_point last_commit_{};  // of the last commit tried, or the open
  LongNames long_names_;                                 // as set or read; an entry may have stopped holding since
  bool long_names_changed_ = false;                      // differs from the file beside the catalog
  std::shared_ptr<CatalogStore*> idle_target_;           // the Pc's idle hook reaches the store through this
};

// Record i of a .DTA image that holds it.
Record ImageRecord(const std::vector<std::uint8_t>& image, int i);

// Creates (or reinitialises) a catalog file: one header record, kind "H", record_count 1. What
// an earlier catalog of that name left beside it (its journal, its long names) is deleted first:
// it must never be applied to the new one.
void CreateCatalogFile(Dos& dos, std::string_view catalog_file);

}  // namespace ox5
