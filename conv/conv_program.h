#pragma once
// OX5-CONV: turns a version-4 catalog (text NAME.DT2, 82-byte records in NAME.DTA) into a
// version-5 catalog. Version 4 knew no directories: each old disk becomes a disk with one root
// path holding all its files. Fixed colours, plain prompts; the new catalog is built in memory
// and put in place whole (CatalogWriter::Commit) once complete, so a failure leaves none.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_writer.h"
#include "catalog/records.h"
#include "conv/v4_format.h"
#include "kit/program_context.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

namespace ox5 {

// The steps a failure is reported at ("Error 61  at line 31 ").
namespace conv_step {
inline constexpr int kCreateNew = 15;
inline constexpr int kReadCounts = 21;
inline constexpr int kWriteDisks = 23;
inline constexpr int kOpenOldRecords = 31;
inline constexpr int kWriteFiles = 32;
inline constexpr int kPathTotals = 33;
inline constexpr int kHeader = 41;
}  // namespace conv_step

class ConvProgram {
 public:
  explicit ConvProgram(Pc& pc);
  int Run();  // 0 when converted, 1 after a failure

 private:
  struct DiskEntry {   // the working table, one entry per old disk
    std::string name;  // 8 characters
    int disk_link = 0, root_link = 0, last_file = 0, files = 0;
    float total_bytes = 0;  // summed in single precision, as the catalog keeps it
  };

  // Questions (questions.cpp).
  void AskQuestions();
  std::string AskName(int row, std::string_view question);
  int AskDescriptionWidth();
  bool SameCatalog(const std::string& a, const std::string& b);
  void CheckOldFiles();
  void CreateNewFiles();

  // Disks and root paths (disks.cpp).
  void ConvertDisks();
  void ReadCounts(DosFile& old_dt2);

  // Files and their descriptions (files.cpp).
  void ConvertFiles();
  int FindDisk(const std::string& name);
  void ConvertFile(int r, const V4Record& old, DiskEntry& disk);

  // Header and summary (finishing.cpp).
  void WriteCatalogDescription();
  void Finish();

  // Failure lines (failure.cpp).
  void Beep();
  void ShowFailure(std::string_view message);
  [[noreturn]] void Damaged(std::string_view file, std::string_view what);

  // Plain screen output and input (plain_input.cpp).
  void PrintAt(std::string_view text, int row, int col, std::uint8_t attr = kNormal);
  void PrintLine(std::string_view text, int col);  // at the cursor's row, then a new line
  std::string ReadLineAt(int row, int col, int field_width, int max_length);

  static constexpr std::uint8_t kNormal = 0x07;   // 7 on 0
  static constexpr std::uint8_t kReverse = 0x70;  // 0 on 7

  ProgramContext ctx_;  // the trap holds the step a failure is reported at
  Pc& pc_;
  std::string old_name_, new_name_;
  int desc_width_ = 0;
  CatalogWriter new_catalog_;
  int disk_count_ = 0, old_records_ = 0;
  std::vector<DiskEntry> disks_;
  int records_ = 0, paths_ = 0, files_ = 0, descriptions_ = 0;
  int left_over_ = 0;  // old records after those the count announces
};

}  // namespace ox5
