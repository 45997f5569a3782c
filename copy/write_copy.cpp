// Writing the new catalog in tree order: the header, the n chosen disks, then under each disk
// its paths, each followed directly by its files; descriptions are copied to the new length.
#include <algorithm>

#include "copy/copy_program.h"

namespace ox5 {

namespace {
// The source record's bytes in a record of the new length: cut when longer, blank-padded
// when shorter.
DescriptionRecord Resized(const DescriptionRecord& source, int length) {
  DescriptionRecord out(length);
  out.Fill(' ');
  const auto& from = source.bytes();
  std::copy_n(from.begin(), std::min(from.size(), out.bytes().size()), out.bytes().begin());
  return out;
}
}  // namespace

void CopyProgram::CopyDescription(Record& item, int new_index) {
  if (item.description_ref() <= 0) return;
  DescriptionRecord d = Resized(source_.ReadDescription(item.description_ref()), desc_width_ + kDescHeaderSize);
  d.set_owner(new_index);
  const int n = ++descriptions_written_;
  new_catalog_.WriteDescription(n, d);
  item.set_description_ref(n);
}

// The source record's long name, when it has one that holds, made anew for the record written
// in its place: the new index and parent.
void CopyProgram::CarryLongName(int source_index, int new_index, const Record& written) {
  const std::optional<LongNameView> entry = source_.long_names().Find(source_index);
  if (!entry) return;
  new_long_names_.Set(new_index, written.kind(), RecordNameView(written), written.parent(), entry->host_name);
}

// Record 1 of the new .DT2 is the catalog's own description. A source that never had one
// gets a blank record there, so the header's link 1 names a record in use.
void CopyProgram::WriteHeaderDescription() {
  const int length = desc_width_ + kDescHeaderSize;
  const int source_ref = source_.header().description_ref();
  new_catalog_.WriteDescription(
      1, source_ref > 0 ? Resized(source_.ReadDescription(source_ref), length) : BlankCatalogDescription(length));
  descriptions_written_ = 1;
}

void CopyProgram::WriteCopy(int n) {
  ctx_.trap.At(copy_step::kWriteDisks);
  for (int i = 1; i <= n; ++i) {
    Record& disk = disks_[static_cast<std::size_t>(i - 1)];
    disk.set_kind(kind::kDisk);
    disk.set_parent(0);  // every link of the copy is its own, whatever the source held
    disk.set_prev(i - 1);
    disk.set_next(i < n ? i + 1 : 0);
    CopyDescription(disk, i);
    new_catalog_.Write(i, disk);
    PrintAt(disk.disk_name(), 25, 1);
  }
  records_written_ = n + 1;
  disks_written_ = n;

  ctx_.trap.At(copy_step::kWritePaths);
  int i = 1;
  for (; i <= n; ++i) {
    if (pc_.KeyWaiting() && pc_.ReadKey() == key::Ascii(key::kEsc)) break;
    Record& disk = disks_[static_cast<std::size_t>(i - 1)];
    PrintAt(disk.disk_name(), 25, 1);
    const std::vector<int> paths = source_.Paths(disk);
    disk.set_first_child(paths.empty() ? 0 : records_written_);
    disk.set_child_count(static_cast<int>(paths.size()));
    new_catalog_.Write(i, disk);

    int previous_path = 0;
    for (std::size_t p = 0; p < paths.size(); ++p) {
      Record path = source_.At(paths[p]);
      const std::vector<int> files = source_.Files(path);
      const int path_link = records_written_++;
      path.set_parent(i);
      path.set_prev(previous_path);
      // The next path lands right after this path's files.
      path.set_next(p + 1 < paths.size() ? path_link + static_cast<int>(files.size()) + 1 : 0);
      path.set_first_child(files.empty() ? 0 : path_link + 1);
      CopyDescription(path, path_link);
      new_catalog_.Write(path_link, path);
      CarryLongName(paths[p], path_link, path);
      PrintAt("\\" + path.dir_name() + " ", 25, 13);
      previous_path = path_link;
      ++paths_written_;

      int previous_file = 0;
      for (std::size_t f = 0; f < files.size(); ++f) {
        Record file = source_.At(files[f]);
        const int file_link = records_written_++;
        file.set_parent(path_link);
        file.set_first_child(0);  // a file has no children
        file.set_child_count(0);
        file.set_prev(previous_file);
        file.set_next(f + 1 < files.size() ? file_link + 1 : 0);
        CopyDescription(file, file_link);
        new_catalog_.Write(file_link, file);
        CarryLongName(files[f], file_link, file);
        PrintAt("\\" + file.file_name() + "." + file.file_ext(), 25, 66);
        previous_file = file_link;
        ++files_written_;
      }
    }
  }
  // Disks not reached after an Esc are kept without paths, so every count agrees.
  for (; i <= n; ++i) {
    Record& disk = disks_[static_cast<std::size_t>(i - 1)];
    disk.set_first_child(0);
    disk.set_child_count(0);
    new_catalog_.Write(i, disk);
  }
  CompleteHeader(n);
  // The records complete, with their long names (a copy without any leaves no file), the
  // catalog goes to the disk in one piece.
  new_catalog_.SetLongNames(new_long_names_);
  new_catalog_.Commit();
  ShowSummary();
}

// Row 25 is cleared of the last names shown while writing, so the end prompt stands alone;
// what was copied goes on the grid page's empty second row.
void CopyProgram::ShowSummary() {
  ClearRow(25);
  const std::string summary = "  " + std::to_string(disks_written_) + " DISKs, " + std::to_string(paths_written_) +
                              " paths and " + std::to_string(files_written_) + " FILEs copied to '" + new_name_ +
                              ".DTA'";
  ClearRow(2);
  PrintAt(summary.substr(0, kScreenCols), 2, 1, highlight_);
}

void CopyProgram::CompleteHeader(int n) {
  ctx_.trap.At(copy_step::kCompleteHeader);
  Record header = new_catalog_.Read(0);
  header.set_record_count(records_written_);
  header.set_first_disk(n > 0 ? 1 : 0);  // every disk may have been left out
  header.set_path_count(paths_written_);
  header.set_file_count(files_written_);
  header.set_disk_count(disks_written_);
  header.set_desc_record_count(descriptions_written_);
  header.set_desc_record_length(desc_width_ + kDescHeaderSize);
  header.set_free_head(0);
  header.set_free_count(0);
  header.set_desc_free_head(0);
  header.set_desc_free_count(0);
  new_catalog_.Write(0, header);
}

}  // namespace ox5
