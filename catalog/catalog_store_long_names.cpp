// The long names of the catalog's records: the file beside the catalog read at open, the
// entries set by the disk reading, and the file written again at a Save after they changed.
#include "catalog/catalog_store.h"
#include "platform/codepage/cp437.h"

namespace ox5 {

namespace {

// Whether host_name is the name a path or file record shows, as UTF-8 ("GAMES", "READ.ME"),
// compared glyph by glyph: a long name differs within its first few. A printable ASCII byte is
// its own glyph; only the others need the code page.
bool ShowsAs(const Record& r, std::string_view host_name) {
  const std::string_view field = RecordNameView(r);
  auto trimmed = [](std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); };
  const bool path = r.kind() == kind::kPath;
  const std::string_view base = trimmed(path ? field : field.substr(0, 8));
  const std::string_view ext = path ? std::string_view() : trimmed(field.substr(8));
  auto take = [&host_name](std::string_view bytes) {
    for (const char byte : bytes) {
      if (byte >= ' ' && byte < 0x7F) {
        if (!host_name.starts_with(byte)) return false;
        host_name.remove_prefix(1);
        continue;
      }
      const std::string glyph = Cp437ToUtf8(std::string_view(&byte, 1));
      if (!host_name.starts_with(glyph)) return false;
      host_name.remove_prefix(glyph.size());
    }
    return true;
  };
  if (!take(base)) return false;
  if (!ext.empty()) {
    if (!host_name.starts_with('.')) return false;
    host_name.remove_prefix(1);
    if (!take(ext)) return false;
  }
  return host_name.empty();
}

}  // namespace

bool CatalogStore::LongNameHolds(int index, const LongName& entry) const {
  if (index <= 0 || index >= counters_.record_count) return false;
  const Record r = Fetch(index);
  return r.kind() == entry.kind && r.parent() == entry.parent && RecordNameView(r) == entry.name;
}

LongName& CatalogStore::LongNameSlot(int index) {
  const auto i = static_cast<std::size_t>(index);
  if (i >= long_names_.size()) {
    // Room for every record a catalog can hold, taken once (its pages are touched only as it
    // fills): a read that names thousands of new records would otherwise move the whole table
    // to fresh memory at every doubling.
    long_names_.reserve(kMaxRecords);
    long_names_.resize(i + 1);
  }
  return long_names_[i];
}

void CatalogStore::DropLongName(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= long_names_.size() || long_names_[index].kind == 0) return;
  long_names_[index] = LongName{};
  long_names_changed_ = true;
}

void CatalogStore::SetLongName(int index, std::string host_name) {
  CheckLink(index);
  const Record r = Fetch(index);
  // An update that finds the name it read before: nothing to check or copy.
  if (static_cast<std::size_t>(index) < long_names_.size()) {
    const LongName& held = long_names_[index];
    if (held.kind != 0 && held.kind == r.kind() && held.parent == r.parent() && held.host_name == host_name &&
        RecordNameView(r) == held.name) {
      return;
    }
  }
  const bool named = r.kind() == kind::kPath || r.kind() == kind::kFile;
  if (!named || ShowsAs(r, host_name) || !StorableHostName(host_name)) {
    DropLongName(index);
    return;
  }
  LongNameSlot(index) = {r.kind(), RecordNameField(r), r.parent(), std::move(host_name)};
  long_names_changed_ = true;
}

const std::string* CatalogStore::LongNameOf(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= long_names_.size()) return nullptr;
  const LongName& entry = long_names_[index];
  if (entry.kind == 0 || !LongNameHolds(index, entry)) return nullptr;
  return &entry.host_name;
}

void CatalogStore::LoadLongNamesOfCatalog() {
  long_names_.clear();
  for (auto& [index, entry] : LoadLongNames(dos_, catalog_file_)) {
    if (!LongNameHolds(index, entry)) continue;
    LongNameSlot(index) = std::move(entry);
  }
  // Entries that no longer hold are dropped at the next write; a catalog only read leaves the
  // file as it is.
  long_names_changed_ = false;
}

void CatalogStore::SaveLongNamesIfChanged() {
  for (std::size_t index = 0; index < long_names_.size(); ++index) {
    if (long_names_[index].kind != 0 && !LongNameHolds(static_cast<int>(index), long_names_[index])) {
      DropLongName(static_cast<int>(index));
    }
  }
  if (!long_names_changed_) return;
  SaveLongNameTable(dos_, catalog_file_, long_names_);
  long_names_changed_ = false;
}

}  // namespace ox5
