// The journal's frames read from any bytes, and a catalog opened with them beside it: always
// reported, applied without a crash, a write outside its buffers or undefined behaviour.
#include <cstdlib>

#include "catalog/catalog_check.h"
#include "catalog/catalog_journal.h"
#include "catalog/catalog_store.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ox5::fuzz::ScratchDrive drive;
  auto parts = ox5::fuzz::Parts(data, size, 2);
  ox5::ReadJournal(parts[1], [](const ox5::JournalEntry&) {});
  drive.Clear();
  drive.Write("CAT.DTA", parts[0]);
  drive.Write("CAT.DTJ", parts[1]);
  ox5::Dos dos(drive.Drives());
  ox5::AfterJournal(ox5::ReadCatalogFiles(dos, "C:CAT.DTA", "C:CAT.DT2"));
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
