#pragma once
// A new catalog pair written from scratch: each record goes where its links say, each
// description to its number. The programs that build a whole catalog at once (copying a
// catalog, converting an old one) write through it; CatalogStore serves every later change.
#include <string>

#include "catalog/records.h"
#include "platform/dos.h"

namespace ox5 {

// Record 1 of a new .DT2, the catalog's own description: blank, owned by record 1 (what the
// description editor stores for the catalog's own record), on no free list.
DescriptionRecord BlankCatalogDescription(int length);

class CatalogWriter {
 public:
  // Creates (or empties) name + ".DTA" and name + ".DT2" and opens both for random access; a
  // journal or long-name file of an earlier catalog of that name is deleted first.
  void Create(Dos& dos, const std::string& name);
  void Close();  // closes whichever file is open

  Record Read(int index) const;  // a record written before (zero bytes past the end)
  void Write(int index, const Record& record);
  void WriteDescription(int n, const DescriptionRecord& d);  // n from 1, at (n - 1) x length

 private:
  DosFile dta_, dt2_;
};

}  // namespace ox5
