// Finishing: the header is completed and the summary lines are shown.
#include "conv/conv_program.h"

namespace ox5 {

namespace {
std::string RightAligned(int n, int width) {
  std::string text = std::to_string(n);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}
}  // namespace

// Record 1 of the new .DT2 is the catalog's own description, blank; the files' descriptions
// follow it. The description editor then finds the catalog's record in place and never
// writes its own record 1 over a file's description.
void ConvProgram::WriteCatalogDescription() {
  new_catalog_.WriteDescription(1, BlankCatalogDescription(desc_width_ + kDescHeaderSize));
  descriptions_ = 1;
}

void ConvProgram::Finish() {
  ctx_.trap.At(conv_step::kHeader);
  Record header = new_catalog_.Read(0);
  header.set_disk_count(disk_count_);
  header.set_path_count(paths_);
  header.set_file_count(files_);
  header.set_record_count(records_);
  header.set_desc_record_length(desc_width_ + kDescHeaderSize);
  header.set_desc_record_count(descriptions_);
  header.set_description_ref(1);
  new_catalog_.Write(0, header);
  new_catalog_.Commit();

  pc_.video.Teletype("\r\n\r\n", kNormal);
  PrintLine(RightAligned(disk_count_, 5) + " Disks", 28);
  PrintLine(RightAligned(files_, 5) + " Files", 28);
  PrintLine(RightAligned(descriptions_ - 1, 5) + " Descriptions", 28);
  if (left_over_ > 0) {
    PrintLine(RightAligned(left_over_, 5) + " records after the count of " + old_name_ + ".DT2 were left out", 28);
  }
}

}  // namespace ox5
