#pragma once
// A catalog that a program left in the middle of a save, with its journal beside it: the last
// commit gave a file a description (a new .DT2 record) and added a file, and the save that
// followed wrote the described file's record into the .DTA before it was cut off (a kill, or a
// .DT2 that could no longer be written). The .DTA thus names a description that the .DT2 does
// not hold yet, and neither the new file nor the header's new counters are in the files: the
// half state that only the journal makes whole.
//
//   const LeftJournal left = MakeLeftJournal(builder, file, after);
//   WriteLeftJournal(dir / "OX5-FILE", left.left);  // OX5-FILE.DTA, .DT2 and .DTJ
//   ... a reader of dir/OX5-FILE.DTA must see left.committed
#include <filesystem>
#include <string>

#include "catalog/catalog_check.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_files.h"

namespace ox5 {

struct LeftJournal {
  CatalogBytes left;       // the files as left, the journal in left.journal
  CatalogBytes committed;  // the pair as of the last commit, no journal
  int added = 0;           // the record index of the added file
};

inline constexpr std::string_view kLeftCategory = "LEFT";
inline constexpr std::string_view kLeftDescription = "described in the last commit";
inline constexpr std::string_view kLeftAddedName = "ADDED";  // ADDED.TXT, 4321 bytes
inline constexpr double kLeftAddedSize = 4321;

// From the catalog of before (which has a .DT2): file described gets kLeftCategory and
// kLeftDescription, and ADDED.TXT is added to the path of file after, behind it.
LeftJournal MakeLeftJournal(const CatalogBuilder& before, int described, int after);

}  // namespace ox5
