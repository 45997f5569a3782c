/*
 * Makes a real commit through CatalogStore in a temporary folder, then mixes old and committed
 * bytes into a half-saved catalog. The order matters: the journal is read after Flush but before
 * CloseCatalog, and the committed pair after the close.
 */
#include "tests/support/left_journal.h"

#include <fstream>
#include <stdexcept>

#include "catalog/catalog_store.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {

LeftJournal MakeLeftJournal(const CatalogBuilder& before, int described, int after) {
  FixtureTree tree;
  const CatalogBytes old = before.Bytes();
  if (!old.dt2) throw std::logic_error("the catalog needs a .DT2");
  WriteCatalogFiles(tree.Path("CAT"), old);
  Dos dos(tree.Drives());
  LeftJournal result;
  {
    CatalogStore store(dos);
    store.SetFileNames("C:CAT.DTA", "C:CAT.DT2");
    store.OpenCatalog();
    store.OpenDescriptions();
    const int n = store.AllocateDescription();
    DescriptionRecord& d = store.description();
    d.Fill(' ');
    d.set_kind(kind::kDescription);
    // The owner is stored one above the record index: index 6 gives 7.
    d.set_owner(described + 1);
    d.set_next_free(0);
    d.set_category(kLeftCategory);
    d.set_description(kLeftDescription);
    store.WriteDescription(n);
    store.ReadRecord(described);
    store.record().set_description_ref(n);
    store.WriteRecord();

    // ReadRecord loads the record that record() shows, so the described file's record has to be
    // written before this.
    store.ReadRecord(after);
    result.added = store.AddFile(store.record().parent(), after, kLeftAddedName, "TXT");
    store.record().set_file_size(kLeftAddedSize);
    store.record().set_attributes(0x20);
    store.WriteRecord();
    store.Flush();  // the commit: a frame of the journal, the files untouched

    result.left.journal = ReadCatalogFiles(dos, "C:CAT.DTA", "C:CAT.DT2").journal;
    if (!result.left.journal) throw std::logic_error("the commit wrote no journal");
    store.CloseCatalog();
  }
  result.committed = ReadCatalogFiles(dos, "C:CAT.DTA", "C:CAT.DT2");
  if (!CheckCatalog(result.committed).empty()) throw std::logic_error("the change left a damaged catalog");
  // The save was cut off after the described file's record: the rest is still as before.
  result.left.dta = old.dta;
  // Record n starts at byte n * kRecordSize, so exactly one record is taken over. described must
  // be an index inside the old catalog, as the copy does not lengthen left.dta.
  std::copy_n(result.committed.dta.begin() + described * kRecordSize, kRecordSize,
              result.left.dta.begin() + described * kRecordSize);
  result.left.dt2 = old.dt2;
  return result;
}

}  // namespace ox5
