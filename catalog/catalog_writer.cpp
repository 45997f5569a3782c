#include "catalog/catalog_writer.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "catalog/catalog_journal.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {

// The files of a catalog and of its commit.
struct InstallNames {
  explicit InstallNames(const std::string& name)
      : dta(name + ".DTA"), dt2(name + ".DT2"), dtl(LongNameFileName(dta)), journal(JournalFileName(dta)),
        writing(name + ".$TW"), finished(name + ".$TA"), new_dt2(name + ".$T2"), new_dtl(name + ".$TL") {}
  std::string dta, dt2, dtl, journal;
  std::string writing, finished, new_dt2, new_dtl;
};

int g_write_point = 0;

void WritePoint() {
  if (CatalogWriter::write_point_hook) CatalogWriter::write_point_hook(++g_write_point);
}

void DeleteIfThere(Dos& dos, const std::string& file) {
  if (!dos.Exists(file)) return;
  WritePoint();
  dos.Delete(file);
}

// The whole file in one write, then its data on the device. Its directory entry reaches the
// device with the folder's sync after the commit's rename.
void WriteDurably(Dos& dos, const std::string& file, std::span<const std::uint8_t> bytes) {
  WritePoint();
  DosFile out = dos.Open(file, OpenMode::kOutput);
  if (!bytes.empty()) out.WriteAt(0, bytes);
  out.Sync();
  out.Close();
}

// The renames done so far reach the device: the folder of the file is synced.
void SyncFolderOf(Dos& dos, const std::string& file) {
  DosFile f = dos.Open(file, OpenMode::kInput);
  f.Sync(true);
}

// On the way out of a failure: what cannot be deleted stays for the next settling.
void RemoveTemporaries(Dos& dos, const InstallNames& n) {
  for (const std::string* file : {&n.writing, &n.finished, &n.new_dt2, &n.new_dtl}) {
    try {
      DeleteIfThere(dos, *file);
    } catch (const FileError&) {
    }
  }
}

// The committed catalog (NAME.$TA there) put in place. Each step can be done again after a
// kill: the .DT2 step runs while NAME.$T2 is there, and the earlier journal and long-name
// file go within it, before the new long-name file takes their name.
void PutInPlace(Dos& dos, const InstallNames& n) {
  DeleteIfThere(dos, n.dta);  // readers find no catalog until the last rename
  if (dos.Exists(n.new_dt2)) {
    DeleteIfThere(dos, n.journal);
    DeleteIfThere(dos, n.dtl);
    DeleteIfThere(dos, n.dt2);
    WritePoint();
    dos.Rename(n.new_dt2, n.dt2);
  }
  if (dos.Exists(n.new_dtl)) {
    DeleteIfThere(dos, n.dtl);
    WritePoint();
    dos.Rename(n.new_dtl, n.dtl);
  }
  WritePoint();
  dos.Rename(n.finished, n.dta);
  SyncFolderOf(dos, n.dta);
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

DescriptionRecord BlankCatalogDescription(int length) {
  DescriptionRecord d(length);
  d.Fill(' ');
  d.set_kind(kind::kDescription);
  d.set_owner(1);
  d.set_next_free(0);
  return d;
}

void SettleCatalogInstall(Dos& dos, const std::string& name) {
  FindRecord found;  // one search for the common case, nothing left behind
  if (dos.DirSearch(kFindFirst, 0, name + ".$T?", found) != doserr::kOk) return;
  const InstallNames n(name);
  if (dos.Exists(n.finished)) {
    PutInPlace(dos, n);
  } else {
    for (const std::string* file : {&n.writing, &n.new_dt2, &n.new_dtl}) DeleteIfThere(dos, *file);
  }
}

void CatalogWriter::Create(Dos& dos, const std::string& name) {
  dos_ = &dos;
  name_ = name;
  dta_.clear();
  dt2_.clear();
  long_names_.Clear();
  dta_.reserve(std::size_t{kMaxRecords} * kRecordSize);  // a megabyte: no catalog outgrows it
}

Record CatalogWriter::Read(int index) const {
  Record r;
  const std::size_t at = static_cast<std::size_t>(index) * kRecordSize;
  if (at < dta_.size()) std::copy_n(dta_.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize, r.bytes().begin());
  return r;
}

void CatalogWriter::Write(int index, const Record& record) {
  const std::size_t at = static_cast<std::size_t>(index) * kRecordSize;
  if (dta_.size() < at + kRecordSize) dta_.resize(at + kRecordSize);
  std::copy(record.bytes().begin(), record.bytes().end(), dta_.begin() + static_cast<std::ptrdiff_t>(at));
}

void CatalogWriter::WriteDescription(int n, const DescriptionRecord& d) {
  const std::size_t length = d.bytes().size();
  const std::size_t at = static_cast<std::size_t>(n - 1) * length;
  if (dt2_.empty()) dt2_.reserve(std::size_t{kMaxRecords} * length);
  if (dt2_.size() < at + length) dt2_.resize(at + length);
  std::copy(d.bytes().begin(), d.bytes().end(), dt2_.begin() + static_cast<std::ptrdiff_t>(at));
}

void CatalogWriter::SetLongNames(const LongNames& names) { long_names_ = names; }

void CatalogWriter::Commit() {
  Dos& dos = *dos_;
  const InstallNames n(name_);
  g_write_point = 0;
  // Held while the earlier catalog is replaced, so no program opens it meanwhile.
  DosFile earlier;
  if (dos.Exists(n.dta)) {
    earlier = dos.Open(n.dta, OpenMode::kInput);
    if (!earlier.TryLock()) throw FileError(err::kCatalogInUse, n.dta);
  }
  try {
    WriteDurably(dos, n.new_dt2, dt2_);
    if (!long_names_.empty()) WriteDurably(dos, n.new_dtl, Bytes(FormatLongNames(long_names_)));
    WriteDurably(dos, n.writing, dta_);
    WritePoint();
    dos.Rename(n.writing, n.finished);  // the commit
    SyncFolderOf(dos, n.finished);
  } catch (...) {
    RemoveTemporaries(dos, n);
    throw;
  }
  try {
    PutInPlace(dos, n);
  } catch (...) {
    // The earlier catalog still whole: it stays. Else the new one is left to be settled.
    if (dos.Exists(n.dta) && dos.Exists(n.finished)) RemoveTemporaries(dos, n);
    throw;
  }
}

void CatalogWriter::Discard() {
  dta_.clear();
  dt2_.clear();
  long_names_.Clear();
}

}  // namespace ox5
