// Files: every old record that is a file becomes a file record under its disk's root path,
// chained after the disk's last file, with a description record when it has a category or a
// description.
#include <algorithm>

#include "conv/conv_program.h"
#include "kit/number_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

int ConvProgram::FindDisk(const std::string& name) {
  for (std::size_t d = 0; d < disks_.size(); ++d)
    if (disks_[d].name == name) return static_cast<int>(d);
  return -1;
}

void ConvProgram::ConvertFiles() {
  ctx_.trap.At(conv_step::kOpenOldRecords);
  const std::string file = old_name_ + ".DTA";
  DosFile old_dta = pc_.dos.Open(file, OpenMode::kInput);
  // Fewer records than the count announces: the file was cut short. More: the first ones
  // are converted and the others counted as left over.
  const std::uint64_t held = old_dta.Size() / kV4RecordSize;
  if (held < static_cast<std::uint64_t>(old_records_)) {
    Damaged(file, "it holds " + std::to_string(held) + " records, not " + std::to_string(old_records_));
  }
  left_over_ = static_cast<int>(std::min<std::uint64_t>(held - static_cast<std::uint64_t>(old_records_), kMaxRecords));

  ctx_.trap.At(conv_step::kWriteFiles);
  int current = -1;
  for (int r = 1; r <= old_records_; ++r) {
    V4Record old;
    old_dta.ReadAt(static_cast<std::uint64_t>(r - 1) * kV4RecordSize, old.bytes());
    if (old.SkippedByName()) continue;
    const std::string disk_name = old.disk_name();
    if (current < 0 || disks_[static_cast<std::size_t>(current)].name != disk_name) current = FindDisk(disk_name);
    if (current < 0) throw RunFailed{disk_name + "not in OX4's .DT2 file."};
    if (old.SkippedByCategory()) continue;
    ConvertFile(r, old, disks_[static_cast<std::size_t>(current)]);
  }
  old_dta.Close();

  ctx_.trap.At(conv_step::kPathTotals);
  for (const DiskEntry& disk : disks_) {
    Record root = new_catalog_.Read(disk.root_link);
    root.set_child_count(disk.files);
    root.set_total_size(disk.total_bytes);
    new_catalog_.Write(disk.root_link, root);
  }
}

void ConvProgram::ConvertFile(int r, const V4Record& old, DiskEntry& disk) {
  const double size = V4Amount(old.size());
  if (records_ >= kMaxRecords) throw FileError(err::kCatalogFull, "too many files");

  Record file;
  file.set_kind(kind::kFile);
  file.set_parent(disk.root_link);
  file.set_prev(disk.last_file);
  file.set_file_name(old.file_name());
  file.set_file_ext(old.file_ext());
  file.set_attributes(' ');  // never set by the conversion: a blank left in the record buffer
  file.set_date_key(old.DateKey());
  file.set_file_size(size);
  ++disk.files;
  disk.total_bytes += static_cast<float>(size);
  ++files_;
  if (old.HasDescription()) file.set_description_ref(++descriptions_);

  const int link = records_++;
  PrintLine(SignedNumberField(r) + old.file_name() + "." + old.file_ext(), 35);
  new_catalog_.Write(link, file);

  // Chain it after the disk's last file, or make it the root path's first file.
  const int before = disk.last_file != 0 ? disk.last_file : disk.root_link;
  Record chained = new_catalog_.Read(before);
  if (disk.last_file != 0) {
    chained.set_next(link);
  } else {
    chained.set_first_child(link);
  }
  new_catalog_.Write(before, chained);
  disk.last_file = link;

  if (file.description_ref() != 0) {
    DescriptionRecord d(desc_width_ + kDescHeaderSize);
    d.Fill(' ');
    d.set_kind(kind::kDescription);
    d.set_owner(link);
    d.set_next_free(0);
    d.set_category(old.category());
    d.set_description(old.description());
    new_catalog_.WriteDescription(file.description_ref(), d);
  }
}

}  // namespace ox5
