#pragma once
// The commits of a catalog that a program changes: the .DTA as of the last commit, the journal
// beside the catalog (catalog/catalog_journal.h) that holds the commits not yet saved, and the
// save that writes them into the catalog files. CatalogStore owns one and decides what goes
// into a commit; this class makes it last. See docs/DESIGN.md, "Commits".
//
// A commit is one frame appended to the journal (Append), then taken as the last commit
// (Accept); the catalog files are not touched. A save (SaveInto) syncs the journal, writes every
// record committed since the last save into the files in place, syncs them and deletes the
// journal, so that a cut anywhere leaves a journal that the next open applies again. At open
// (Begin) a journal that a program left behind has its sound frames applied and stays open for
// the next commits; one without a sound frame never began to change the catalog and is deleted.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_journal.h"
#include "catalog/records.h"
#include "platform/dos/dos.h"

namespace ox5 {

class CatalogCommits {
 public:
  explicit CatalogCommits(Dos& dos) : dos_(dos) {}
  CatalogCommits(const CatalogCommits&) = delete;
  CatalogCommits& operator=(const CatalogCommits&) = delete;

  // At open, before anything else: dta holds the first file_length bytes of catalog_file (in
  // whole records). A journal left beside it has its sound frames applied to dta, growing it.
  void Begin(std::string_view catalog_file, std::vector<std::uint8_t>& dta, std::uint64_t file_length);
  // The .DTA as the open leaves it is the last commit.
  void TakeAsCommitted(const std::vector<std::uint8_t>& dta);
  // Lets go of the journal without deleting it: the next open applies what it holds.
  void Release();

  // The .DTA as of the last commit, and how many of its bytes the catalog file covers then
  // (a record past them is new to the file).
  const std::vector<std::uint8_t>& dta() const { return committed_; }
  std::uint64_t dta_length() const { return committed_length_; }
  // Whether the last commit has record i, within the file, as r.
  bool Holds(int i, const Record& r) const;
  // .DT2 records committed but not yet saved, by byte offset.
  const std::map<std::uint64_t, std::vector<std::uint8_t>>& unsaved_descriptions() const { return desc_unsaved_; }
  // Whether a journal holds commits not yet saved.
  bool unsaved() const { return journal_.is_open(); }

  // Appends changes to the journal as one frame. The first frame after a save creates the
  // journal, once the catalog file (and dt2, when open) is found writable. A failure throws
  // FileError with nothing committed.
  void Append(JournalFrame& changes, DosFile& dta, DosFile* dt2);
  // The changes just appended become the last commit.
  void Accept(const JournalFrame& changes);
  // What was appended since the last sync, onto the device (with the first sync, the journal's
  // directory entry too). Nothing without a journal.
  void Sync();
  // The save of the commits a journal holds into the catalog files; open_dt2 opens the
  // description file when records of it wait. Nothing without a journal.
  void SaveInto(DosFile& dta, const std::function<DosFile&()>& open_dt2);

  // True once after Begin found a journal left behind by a program that did not close.
  bool TakeUncleanNotice();

 private:
  void ApplyLeftJournal(std::vector<std::uint8_t>& dta);
  void MarkUnsaved(int i);

  Dos& dos_;
  std::vector<std::uint8_t> committed_;  // the .DTA as of the last commit
  std::uint64_t committed_length_ = 0;   // its length in bytes
  std::vector<bool> unsaved_;            // records committed but not yet in the catalog file
  int unsaved_low_ = 0;
  int unsaved_high_ = -1;
  std::map<std::uint64_t, std::vector<std::uint8_t>> desc_unsaved_;
  std::string journal_file_;
  DosFile journal_;                   // open while it holds commits not yet saved
  std::uint64_t journal_synced_ = 0;  // bytes of the journal on the device, its directory entry too
  std::uint64_t journal_length_ = 0;
  std::uint32_t journal_salt_ = 0;
  std::uint32_t journal_sequence_ = 1;
  bool unclean_notice_ = false;
};

}  // namespace ox5
