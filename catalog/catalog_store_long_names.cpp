// The long names of the catalog's records: the file beside the catalog read at open, the
// entries set by the disk reading, and the file written again at a Save after they changed.
#include "catalog/catalog_store.h"
#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"

namespace ox5 {

namespace {

// Whether host_name is the name a path or file record shows, as UTF-8 ("GAMES", "READ.ME"),
// compared glyph by glyph: a long name differs within its first few. A printable ASCII byte is
// its own glyph; only the others need the code page.
bool ShowsAs(const Record& r, std::string_view host_name) {
  const std::string_view field = RecordNameView(r);
  const std::string shown = r.kind() == kind::kPath ? TrimRight(field) : DottedName(field);
  for (const char byte : shown) {
    if (byte >= ' ' && byte < 0x7F) {
      if (!host_name.starts_with(byte)) return false;
      host_name.remove_prefix(1);
      continue;
    }
    const std::string glyph = Cp437ToUtf8(std::string_view(&byte, 1));
    if (!host_name.starts_with(glyph)) return false;
    host_name.remove_prefix(glyph.size());
  }
  return host_name.empty();
}

}  // namespace

bool CatalogStore::LongNameHolds(int index, const LongNameView& entry) const {
  if (index <= 0 || index >= counters_.record_count) return false;
  const Record r = Fetch(index);
  return r.kind() == entry.kind && r.parent() == entry.parent && RecordNameView(r) == entry.name;
}

void CatalogStore::DropLongName(int index) {
  if (!long_names_.Contains(index)) return;
  long_names_.Erase(index);
  long_names_changed_ = true;
}

void CatalogStore::SetLongName(int index, std::string host_name) {
  CheckLink(index);
  const Record r = Fetch(index);
  // An update that finds the name it read before: nothing to check or copy.
  if (const std::optional<LongNameView> held = long_names_.Find(index)) {
    if (held->kind == r.kind() && held->parent == r.parent() && held->host_name == host_name &&
        RecordNameView(r) == held->name) {
      return;
    }
  }
  const bool named = r.kind() == kind::kPath || r.kind() == kind::kFile;
  if (!named || ShowsAs(r, host_name) || !StorableHostName(host_name)) {
    DropLongName(index);
    return;
  }
  long_names_.Set(index, r.kind(), RecordNameView(r), r.parent(), host_name);
  long_names_changed_ = true;
}

std::optional<std::string_view> CatalogStore::LongNameOf(int index) const {
  const std::optional<LongNameView> entry = long_names_.Find(index);
  if (!entry || !LongNameHolds(index, *entry)) return std::nullopt;
  return entry->host_name;
}

// The indexes of the entries that no longer hold.
std::vector<int> CatalogStore::StaleLongNames() const {
  std::vector<int> stale;
  for (const auto& [index, entry] : long_names_) {
    if (!LongNameHolds(index, entry)) stale.push_back(index);
  }
  return stale;
}

void CatalogStore::LoadLongNamesOfCatalog() {
  // Held as read, the file's text and all, but for the entries that no longer hold: those are
  // left out of the file at the next write, and a catalog only read leaves the file as it is.
  long_names_ = LoadLongNames(dos_, catalog_file_);
  for (const int index : StaleLongNames()) long_names_.Erase(index);
  long_names_changed_ = false;
}

void CatalogStore::SaveLongNamesIfChanged() {
  for (const int index : StaleLongNames()) DropLongName(index);
  if (!long_names_changed_) return;
  SaveLongNames(dos_, catalog_file_, long_names_);
  long_names_changed_ = false;
}

}  // namespace ox5
