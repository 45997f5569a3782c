// Disks and root paths: the counts and disk lines of the old .DT2 become a disk record and an
// empty root path record for every old disk.
#include <cmath>

#include "conv/conv_program.h"
#include "kit/number_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
// The numbers of a line: its pieces between commas and blanks.
std::vector<std::string_view> NumberPieces(std::string_view line) {
  std::vector<std::string_view> pieces;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ',' || line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ',' && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) pieces.push_back(line.substr(start, i - start));
  }
  return pieces;
}
}  // namespace

// The disk count and the record count, read as numbers over as many lines as they take.
void ConvProgram::ReadCounts(DosFile& old_dt2) {
  const std::string file = old_name_ + ".DT2";
  std::vector<int> counts;
  std::string line;
  while (counts.size() < 2) {
    if (!old_dt2.ReadLine(line)) Damaged(file, "no disk and record counts");
    for (std::string_view piece : NumberPieces(line)) {
      const std::optional<double> value = V4Number(piece);
      if (!value || *value < 0 || *value != std::floor(*value) || *value > kMaxRecords)
        Damaged(file, "no disk and record counts");
      counts.push_back(static_cast<int>(*value));
      if (counts.size() == 2) break;  // the rest of the line is not read
    }
  }
  disk_count_ = counts[0];
  old_records_ = counts[1];
  if (1 + 2 * disk_count_ > kMaxRecords) throw FileError(err::kCatalogFull, "too many disks");
}

void ConvProgram::ConvertDisks() {
  ctx_.trap.At(conv_step::kReadCounts);
  DosFile old_dt2;
  try {
    old_dt2 = pc_.dos.Open(old_name_ + ".DT2", OpenMode::kInput);
  } catch (const FileError&) {
    throw RunFailed{"'" + old_name_ + ".DT2' not found"};
  }
  ReadCounts(old_dt2);

  Record header;
  header.set_kind(kind::kHeader);
  header.set_first_disk(disk_count_ > 0 ? 1 : 0);  // a catalog of no disks links none
  new_catalog_.Write(0, header);
  records_ = 1;
  WriteCatalogDescription();

  ctx_.trap.At(conv_step::kWriteDisks);
  disks_.assign(static_cast<std::size_t>(disk_count_), DiskEntry{});
  for (int i = 1; i <= disk_count_; ++i) {
    std::string line;
    if (!old_dt2.ReadLine(line)) Damaged(old_name_ + ".DT2", "disk line " + std::to_string(i) + " is missing");
    const V4DiskLine parsed = ParseDiskLine(line);
    DiskEntry& entry = disks_[static_cast<std::size_t>(i - 1)];
    entry.name = parsed.name;
    entry.disk_link = 2 * i - 1;
    entry.root_link = 2 * i;

    Record disk;
    disk.set_kind(kind::kDisk);
    disk.set_disk_name(parsed.name);
    disk.set_disk_type(parsed.disk_type);
    disk.set_free_kb(parsed.free_space);
    disk.set_child_count(1);
    disk.set_first_child(2 * i);
    disk.set_next(i < disk_count_ ? 2 * i + 1 : 0);
    disk.set_prev(i > 1 ? 2 * i - 3 : 0);
    new_catalog_.Write(entry.disk_link, disk);
    ++records_;
    pc_.video.SetCursor(pc_.video.cursor_row(), 35);
    pc_.video.Teletype(SignedNumberField(i) + parsed.name, kNormal);

    Record root;
    root.set_kind(kind::kPath);
    root.set_parent(entry.disk_link);
    root.set_dir_name(std::string(12, ' '));
    new_catalog_.Write(entry.root_link, root);
    ++records_;
    ++paths_;
  }
  old_dt2.Close();
}

}  // namespace ox5
