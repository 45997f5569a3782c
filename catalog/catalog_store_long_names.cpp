// The long names of the catalog's records: the file beside the catalog read at open, the
// entries set by the disk reading, and the file written again at a Save after they changed.
#include "catalog/catalog_store.h"
#include "platform/cp437.h"

namespace ox5 {

namespace {

// The name a path or file record shows, as UTF-8: "GAMES", "READ.ME".
std::string ShownName(const Record& r) {
  auto trimmed = [](std::string text) { return text.erase(text.find_last_not_of(' ') + 1); };
  if (r.kind() == kind::kPath) return Cp437ToUtf8(trimmed(r.dir_name()));
  const std::string ext = trimmed(r.file_ext());
  return Cp437ToUtf8(trimmed(r.file_name()) + (ext.empty() ? "" : "." + ext));
}

}  // namespace

bool CatalogStore::LongNameHolds(int index, const LongName& entry) const {
  if (index <= 0 || index >= counters_.record_count) return false;
  const Record r = Fetch(index);
  return r.kind() == entry.kind && r.parent() == entry.parent && RecordNameField(r) == entry.name;
}

void CatalogStore::SetLongName(int index, std::string_view host_name) {
  CheckLink(index);
  const Record r = Fetch(index);
  const bool named = r.kind() == kind::kPath || r.kind() == kind::kFile;
  if (!named || !StorableHostName(host_name) || host_name == ShownName(r)) {
    if (long_names_.erase(index) != 0) long_names_changed_ = true;
    return;
  }
  LongName entry{r.kind(), RecordNameField(r), r.parent(), std::string(host_name)};
  LongName& held = long_names_[index];
  if (held.kind == entry.kind && held.name == entry.name && held.parent == entry.parent &&
      held.host_name == entry.host_name) {
    return;
  }
  held = std::move(entry);
  long_names_changed_ = true;
}

const std::string* CatalogStore::LongNameOf(int index) const {
  const auto found = long_names_.find(index);
  if (found == long_names_.end() || !LongNameHolds(index, found->second)) return nullptr;
  return &found->second.host_name;
}

void CatalogStore::LoadLongNamesOfCatalog() {
  long_names_ = ValidLongNames(LoadLongNames(dos_, catalog_file_), [this](int index) -> std::optional<Record> {
    if (index <= 0 || index >= counters_.record_count) return std::nullopt;
    return Fetch(index);
  });
  // Entries that no longer hold are dropped at the next write; a catalog only read leaves the
  // file as it is.
  long_names_changed_ = false;
}

void CatalogStore::SaveLongNamesIfChanged() {
  for (auto entry = long_names_.begin(); entry != long_names_.end();) {
    if (LongNameHolds(entry->first, entry->second)) {
      ++entry;
    } else {
      entry = long_names_.erase(entry);
      long_names_changed_ = true;
    }
  }
  if (!long_names_changed_) return;
  SaveLongNames(dos_, catalog_file_, long_names_);
  long_names_changed_ = false;
}

}  // namespace ox5
