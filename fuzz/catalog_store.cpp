// CatalogStore on any .DTA, .DT2 and journal: opened, walked and changed by the operations the
// last part of the input names, committed and closed. A damaged catalog may only ever give
// FileError, never a crash, a read or write outside its buffers or undefined behaviour.
#include "catalog/catalog_store.h"
#include "catalog/catalog_check.h"
#include "fuzz/fuzz_input.h"

namespace {

void Run(ox5::CatalogStore& store, const std::vector<std::uint8_t>& ops) {
  store.OpenCatalog();
  for (std::size_t k = 0; k + 1 < ops.size() && k < 64; k += 2) {
    const int arg = ops[k + 1];
    switch (ops[k] % 14) {
      case 0: store.FindDiskByName(std::string(1, static_cast<char>('A' + arg % 4))); break;
      case 1: store.AddDisk(std::string(1, static_cast<char>('A' + arg % 4)), 5, 1); break;
      case 2: store.FindPath(arg % 2 ? "" : "SUB", arg % 3, arg % 8); break;
      case 3: store.AddPath(arg % 2 ? "" : "SUB", arg % 3); break;
      case 4: store.DeleteFilesOfPath(store.current_path()); break;
      case 5: store.ReadAndDelete(arg % 40); break;
      case 6: store.AllocateRecord(); break;
      case 7: store.InsertAfter(arg % 16, arg / 16); break;
      case 8: store.NextSibling(); break;
      case 9: store.ReadDescription(1 + arg % 8); break;
      case 10: store.WriteDescription(1 + arg % 8); break;
      case 11: store.FreeDescription(1 + arg % 8); break;
      case 12: store.Flush(); break;
      case 13: store.Save(); break;
    }
    store.SelectDisk(ops[k + 1] % 12);
    store.SelectPath(ops[k + 1] / 12);
  }
  store.CloseCatalog();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ox5::fuzz::ScratchDrive drive;
  auto parts = ox5::fuzz::Parts(data, size, 4);
  drive.Clear();
  drive.Write("CAT.DTA", parts[0]);
  if (!parts[1].empty()) drive.Write("CAT.DT2", parts[1]);
  if (!parts[2].empty()) drive.Write("CAT.DTJ", parts[2]);
  ox5::Dos dos(drive.Drives());
  {
    ox5::CatalogStore store(dos);
    store.SetFileNames("C:CAT.DTA", "C:CAT.DT2");
    try {
      Run(store, parts[3]);
    } catch (const ox5::FileError&) {
    }
  }
  ox5::CheckCatalog(ox5::ReadCatalogFiles(dos, "C:CAT.DTA", "C:CAT.DT2"));
  return 0;
}
