#pragma once
// Menu choice 7: two catalogs compared file by file, and on request the descriptions that one
// of them lacks copied from the other. The file records of both go into one sorted list of
// comparison entries, which is walked with one cursor per catalog.
//
// Comparison entry (22 bytes): name (8) + extension (3) + date key (2, as stored) + size
// (4, as stored) + catalog tag ("F" first, "f" second) + description link (2) + file link (2).
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/catalog_store.h"
#include "catalog/catalog_view.h"
#include "catalog/records.h"

namespace ox5 {

class SortProgram;

inline constexpr int kComparisonEntryLength = 22;
inline constexpr char kFirstTag = 'F';
inline constexpr char kSecondTag = 'f';

using ComparisonBytes = std::array<char, kComparisonEntryLength>;
ComparisonBytes ComparisonEntry(const Record& file, char tag, int link);
inline char EntryTag(std::string_view entry) { return entry[17]; }
int EntryDescriptionRef(std::string_view entry);
int ComparisonLink(std::string_view entry);
// The stored date key and size of an entry.
std::int16_t EntryDateKey(std::string_view entry);
double EntrySize(std::string_view entry);

// The four report lines, without the left margin.
std::string OnlyFirstLine(std::string_view entry, std::string_view disk);
std::string OnlySecondLine(std::string_view entry, std::string_view disk);
std::string SameLine(std::string_view first);
std::string DifferentLine(std::string_view first, std::string_view second);
inline constexpr std::string_view kComparisonHeader =
    "Filename Ext  Disk Name     Filesize   Created      Filesize   Created";

// The name of the disk a file record lies on, found through its parent links.
std::string DiskNameOf(const CatalogView& catalog, int file);

// One of the two catalogs: the name as typed (without ".DTA"), its pair read for the walk and,
// when descriptions are copied, the record access that writes into it.
struct ComparedCatalog {
  std::string name;
  CatalogView view;
  CatalogStore* store = nullptr;  // open only while copying
  std::string dta() const { return name + ".DTA"; }
  std::string dt2() const { return name + ".DT2"; }
};

// Copies the description of the entry that has one into the catalog of the entry that has
// none; nothing when both or neither have one, or when the description link is damaged (past
// the .DT2, to a record not in use). The new record is the head of the free chain of the
// target's .DT2, else one past its end; a target without descriptions gets its .DT2 with
// record 1 (the catalog's own) first. Returns whether a record was written.
bool CopyDescription(ComparedCatalog& first, std::string_view first_entry, ComparedCatalog& second,
                     std::string_view second_entry);

class Comparison {
 public:
  explicit Comparison(SortProgram& program);
  // The whole of menu choice 7; ends by starting the program over (ReturnToMenu) or leaving
  // to DOS (EndProgram).
  [[noreturn]] void Run();

 private:
  bool AskCatalogs();  // false: Esc on the output menu later returns here; never false itself
  bool AskName(int row, int col, std::string_view prompt, std::string& name);
  void ListCatalogs(const std::string& drive);
  void BuildList();
  void ReadInto(ComparedCatalog& c, char tag);
  bool ChooseOutput();  // false: Esc on the output menu
  void OpenForCopying();
  void Walk();
  void Report(const std::string& line);
  void PageHeader();

  SortProgram& p_;
  ComparedCatalog first_, second_;
  bool copying_ = false;
  std::unique_ptr<CatalogStore> second_store_;
  std::string previous_first_, previous_second_;
  int lines_to_key_check_ = 0;  // lines to report before keys are looked for again
};

}  // namespace ox5
