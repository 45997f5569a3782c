#pragma once
// A new catalog written from scratch, whole or not at all: each record goes where its links
// say, each description to its number, all in memory; Commit writes the pair and the
// long-name file under temporary names beside the catalog, makes them durable and only then
// puts them in place of any earlier catalog of that name. The programs that build a whole
// catalog at once (copying a catalog, converting an old one) write through it; CatalogStore
// serves every later change.
//
// The temporary files of NAME: NAME.$TW (the .DTA being written), NAME.$T2 (.DT2), NAME.$TL
// (.DTL), and NAME.$TA, the finished .DTA. Renaming NAME.$TW to NAME.$TA is the commit: from
// then on the new catalog wins, and SettleCatalogInstall finishes putting it in place after a
// kill. Before it the earlier catalog is untouched, and the temporary files are only removed.
// Putting in place: NAME.DTA is deleted first (a reader then finds no catalog and says so),
// then the earlier journal and long-name file, then NAME.$T2 becomes NAME.DT2, NAME.$TL
// NAME.DTL, and last NAME.$TA becomes NAME.DTA. A reader that opens NAME.DTA and then
// NAME.DT2 never finds a new .DTA beside an old .DT2, nor a partial file.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalog/long_names.h"
#include "catalog/records.h"
#include "platform/dos/dos.h"

namespace ox5 {

// Record 1 of a new .DT2, the catalog's own description: blank, owned by record 1 (what the
// description editor stores for the catalog's own record), on no free list.
DescriptionRecord BlankCatalogDescription(int length);

// Finishes what a commit of NAME (a DOS path without extension) that was cut short left: the
// new catalog put in place when it was committed, else its temporary files removed. Nothing
// to do without temporary files.
void SettleCatalogInstall(Dos& dos, const std::string& name);

class CatalogWriter {
 public:
  // Starts a new catalog of that name in memory; the disk is not touched until Commit.
  void Create(Dos& dos, const std::string& name);

  Record Read(int index) const;  // a record written before (zero bytes past the end)
  void Write(int index, const Record& record);
  void WriteDescription(int n, const DescriptionRecord& d);  // n from 1, at (n - 1) x length
  void SetLongNames(const LongNames& names);                 // saved with the pair; none: no .DTL

  // Writes and puts the catalog in place (see above). A catalog of that name that another
  // program has open is refused with err::kCatalogInUse before anything is written. A
  // failure (a full disk ...) removes the temporary files and leaves the earlier catalog as
  // it was, unless the earlier .DTA was already deleted: then the new catalog is left
  // committed for SettleCatalogInstall, which the next run of the program calls.
  void Commit();
  // Forgets an unfinished catalog. Nothing is on the disk before Commit, and a commit is never
  // cut short by a signal: the programs act on one only at a key wait or a poll.
  void Discard();

  // Called with 1, 2, ... before each file operation of a commit; a test ends the process
  // there to see what a kill at that point leaves.
  static inline std::function<void(int)> write_point_hook;

 private:
  Dos* dos_ = nullptr;
  std::string name_;
  std::vector<std::uint8_t> dta_, dt2_;
  LongNames long_names_;
};

}  // namespace ox5
