// Copying a description between the two compared catalogs, into the one whose file has none.
// A description is never lost or shared: a damaged link copies nothing, and the new record is
// taken as the description editor takes one (the free chain's head, else one past the end).
#include <optional>

#include "catalog/catalog_writer.h"
#include "platform/drive/errors.h"
#include "sort/comparison.h"

namespace ox5 {

namespace {
// Record n of the catalog's .DT2 when the link names a record in use.
std::optional<DescriptionRecord> DescriptionInUse(const CatalogView& catalog, int n) {
  if (n < 1 || n > catalog.desc_record_count()) return std::nullopt;
  DescriptionRecord d = catalog.ReadDescription(n);
  if (d.kind() != kind::kDescription) return std::nullopt;
  return d;
}

// A catalog that never had descriptions gets its .DT2 with record 1, the description of the
// catalog itself, before its first file description.
void GiveDescriptionFile(CatalogStore& store) {
  store.OpenDescriptions();
  if (store.counters().desc_record_count > 0) return;
  const int first = store.AllocateDescription();
  store.description() = BlankCatalogDescription(store.counters().desc_record_length);
  store.WriteDescription(first);
  store.MakeHeaderCurrent();
  store.record().set_description_ref(first);
  store.WriteRecord();
}

bool CopyInto(const ComparedCatalog& source, std::string_view source_entry, ComparedCatalog& target,
              std::string_view target_entry) {
  const std::optional<DescriptionRecord> d = DescriptionInUse(source.view, EntryDescriptionRef(source_entry));
  if (!d) return false;
  CatalogStore& store = *target.store;
  const int file = ComparisonLink(target_entry);
  store.ReadRecord(file);
  if (store.record().kind() != kind::kFile || store.record().description_ref() != 0) return false;
  GiveDescriptionFile(store);
  int n = 0;
  try {
    n = store.AllocateDescription();
  } catch (const FileError& e) {
    if (e.number() != err::kCatalogDamaged) throw;
    return false;  // a free chain that names a record in use: it is left alone
  }
  DescriptionRecord& out = store.description();
  out.Fill(' ');
  out.set_kind(kind::kDescription);
  out.set_owner(file + 1);
  out.set_next_free(0);
  out.set_category(d->category());
  out.set_description(d->description());
  store.WriteDescription(n);
  store.ReadRecord(file);
  store.record().set_description_ref(n);
  store.WriteRecord();
  return true;
}
}  // namespace

bool CopyDescription(ComparedCatalog& first, std::string_view first_entry, ComparedCatalog& second,
                     std::string_view second_entry) {
  const bool first_has = EntryDescriptionRef(first_entry) != 0;
  const bool second_has = EntryDescriptionRef(second_entry) != 0;
  if (first_has == second_has) return false;
  return first_has ? CopyInto(first, first_entry, second, second_entry)
                   : CopyInto(second, second_entry, first, first_entry);
}

}  // namespace ox5
