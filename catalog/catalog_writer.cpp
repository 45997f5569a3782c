#include "catalog/catalog_writer.h"

#include "catalog/catalog_store.h"

namespace ox5 {

DescriptionRecord BlankCatalogDescription(int length) {
  DescriptionRecord d(length);
  d.Fill(' ');
  d.set_kind(kind::kDescription);
  d.set_owner(1);
  d.set_next_free(0);
  return d;
}

void CatalogWriter::Create(Dos& dos, const std::string& name) {
  ForgetEarlierCatalog(dos, name + ".DTA");
  for (auto [file, ext] : {std::pair{&dta_, ".DTA"}, std::pair{&dt2_, ".DT2"}}) {
    dos.Open(name + ext, OpenMode::kOutput).Close();
    *file = dos.Open(name + ext, OpenMode::kRandom);
  }
}

void CatalogWriter::Close() {
  if (dta_.is_open()) dta_.Close();
  if (dt2_.is_open()) dt2_.Close();
}

Record CatalogWriter::Read(int index) const {
  Record r;
  dta_.ReadAt(static_cast<std::uint64_t>(index) * kRecordSize, r.bytes());
  return r;
}

void CatalogWriter::Write(int index, const Record& record) {
  dta_.WriteAt(static_cast<std::uint64_t>(index) * kRecordSize, record.bytes());
}

void CatalogWriter::WriteDescription(int n, const DescriptionRecord& d) {
  dt2_.WriteAt(static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(d.length()),
               d.bytes());
}

}  // namespace ox5
