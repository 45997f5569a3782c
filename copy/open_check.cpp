// One copy from opening the source to the end prompt; opening and checking the source, the
// question about an existing new catalog, creating the new files.
#include <algorithm>

#include "copy/copy_program.h"
#include "platform/drive/errors.h"
#include "platform/pc/console.h"

namespace ox5 {

bool CopyProgram::CopyCatalog() {
  CloseFiles();
  records_written_ = descriptions_written_ = 0;
  disks_written_ = paths_written_ = files_written_ = 0;
  selection_ = false;
  new_long_names_.Clear();

  // A copy or conversion into either name that a kill cut short is finished (or undone) first.
  ctx_.trap.At(copy_step::kOpenSource);
  SettleCatalogInstall(pc_.dos, source_name_);
  ctx_.trap.At(copy_step::kReuse);
  SettleCatalogInstall(pc_.dos, new_name_);
  OpenSource();
  if (source_.header().disk_count() == 0) ShowMessage("No FILEs in directory");
  if (!ConfirmReuse()) return EndPrompt();

  PrintAt("Loading DISKs: ", 25, 25);
  // The source is loaded and checked before the new files exist, so a damaged source or one
  // with too many disks leaves no half-made catalog behind.
  LoadDisks();
  CreateNewCatalog();
  try {
    ShellSortByName(disks_);
    RunSelectionGrid();
    const int n = ChooseDisks(disks_, selection_);
    ClearRow(25);
    WriteCopy(n);
  } catch (const Terminated&) {
    // Ended by a hang-up or termination signal before the commit: the new catalog was only
    // in memory, and any catalog of the new name stays as it was.
    new_catalog_.Discard();
    throw;
  }
  return EndPrompt();
}

void CopyProgram::OpenSource() {
  ctx_.trap.At(copy_step::kOpenSource);
  const std::string dta = source_name_ + ".DTA";
  if (!pc_.dos.Exists(dta)) ShowMessage(dta + " not found.");
  source_.Open(pc_.dos, dta, source_name_ + ".DT2");
  // The default for the next copy; a source wider than the widest copy gives the widest.
  default_width_ = std::min(source_.desc_width(), kDefaultDescWidth);
}

bool CopyProgram::ConfirmReuse() {
  ctx_.trap.At(copy_step::kReuse);
  const std::string dta = new_name_ + ".DTA";
  if (!pc_.dos.Exists(dta)) return true;
  const std::string exists = "'" + dta + "' Catalog already exists.";
  const RowText shown = FitOnRow(exists, 22);
  PrintAt(shown.text, 22, shown.col);
  PrintAt("Re-use? (Y/N) ", 23, 32);
  PromptTone();
  pc_.video.SetCursor(23, 46);
  pc_.video.ShowCursor(true);
  const Key k = pc_.ReadKey();
  if (k == key::Ascii(key::kEsc) || k == key::Ascii('N') || k == key::Ascii('n')) return false;
  if (!k.extended()) PrintAt(std::string(1, static_cast<char>(k.ascii)), 23, 46);
  // The old catalog (its pair, long names and journal) stays whole until the new one, once
  // complete, replaces it.
  return true;
}

void CopyProgram::CreateNewCatalog() {
  ctx_.trap.At(copy_step::kCreateNew);
  new_catalog_.Create(pc_.dos, new_name_);

  ctx_.trap.At(copy_step::kNewHeader);
  Record header;
  header.set_kind(kind::kHeader);
  header.set_first_disk(1);
  header.set_desc_record_length(desc_width_ + kDescHeaderSize);
  header.set_description_ref(1);
  header.set_disk_count(1);
  new_catalog_.Write(0, header);
  records_written_ = 1;
  WriteHeaderDescription();
}

}  // namespace ox5
