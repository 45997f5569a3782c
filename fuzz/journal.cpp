// The journal's frames read from any bytes, and a catalog read and opened with them beside it:
// always reported, applied without a crash, a write outside its buffers or undefined
// behaviour, and the same bytes whether the journal is read whole or a frame at a time.
#include <cstdlib>

#include "catalog/catalog_check.h"
#include "catalog/catalog_journal.h"
#include "catalog/catalog_store.h"
#include "catalog/catalog_view.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ox5::fuzz::ScratchDrive drive;
  auto parts = ox5::fuzz::Parts(data, size, 2);
  ox5::ReadJournal(parts[1], [](const ox5::JournalEntry&) {});
  drive.Clear();
  drive.Write("CAT.DTA", parts[0]);
  drive.Write("CAT.DTJ", parts[1]);
  ox5::Dos dos(drive.Drives());
  const ox5::CatalogBytes after = ox5::AfterJournal(ox5::ReadCatalogFiles(dos, "C:CAT.DTA", "C:CAT.DT2"));
  // The readers that take the journal a frame at a time from its file give the same bytes.
  const ox5::CatalogBytes committed = ox5::ReadCommittedCatalog(dos, "C:CAT.DTA", "C:CAT.DT2");
  if (committed.dta_length == 0 && (committed.dta != after.dta || committed.dt2 != after.dt2)) std::abort();
  try {
    ox5::CatalogView view;
    view.Open(dos, "C:CAT.DTA", "C:CAT.DT2");
    view.CheckTree();
  } catch (const ox5::FileError&) {
  }
  {
    ox5::CatalogStore store(dos);
    store.SetFileNames("C:CAT.DTA", "C:CAT.DT2");
    try {
      store.OpenCatalog();
      if (!store.TakeUncleanNotice()) std::abort();  // a journal beside it is always reported
    } catch (const ox5::FileError&) {
    }
  }
  return 0;
}
