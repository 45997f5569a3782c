#include "kit/program_context.h"

namespace ox5 {

namespace {
void CloseOnTheWayOut(CatalogStore& store) {
  try {
    store.CloseCatalog();
  } catch (const FileError&) {
  }
}
}  // namespace

int ProgramContext::RunClosingCatalog(const std::function<void()>& main) {
  try {
    main();
  } catch (const EndProgram& end) {
    CloseOnTheWayOut(store);
    return end.status;
  } catch (...) {
    CloseOnTheWayOut(store);
    throw;
  }
  return 0;
}

}  // namespace ox5
