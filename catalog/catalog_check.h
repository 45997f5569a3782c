#pragma once
// Reading a catalog pair as bytes and checking every rule of its format: kinds, links inside
// the file, chains whose next, prev and parent agree, child counts, header counters, path
// chains in pre-order, the free lists of both files and the description references.
// The same walk gives the indented tree and the JSON of the check tool. Everything here is
// a pure function of the file bytes, so tests can check catalogs in-process.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/long_names.h"
#include "catalog/records.h"
#include "platform/dos/dos.h"

namespace ox5 {

struct CatalogBytes {
  std::vector<std::uint8_t> dta;
  std::optional<std::vector<std::uint8_t>> dt2;  // absent when there is no .DT2
  // The .DT2's whole length when dt2 holds only its first bytes (0: dt2 is the whole file).
  // No reference reaches past record 32,767, so a tool need not hold the rest in memory.
  std::uint64_t dt2_length = 0;
  // A .DTJ left behind, not yet applied (ReadCatalogFiles gives the files as they are).
  std::optional<std::vector<std::uint8_t>> journal = std::nullopt;
  // The entries of the .DTL as read, not yet held against the records (none without one).
  LongNames long_names = {};
  // The .DTA's whole length when dta holds only the first kMaxCatalogBytes of a larger file,
  // which no catalog can be (0: dta is the whole file).
  std::uint64_t dta_length = 0;
  // Where a journal lay beside the files and was applied as they were read (the readers of
  // the committed catalog below): its sound frames, 0 when none was sound. journal is then
  // empty.
  std::optional<int> journal_frames = std::nullopt;
};

// The pair as the next open leaves it: the sound frames of the journal applied, no journal.
// frames (when given) receives their number.
CatalogBytes AfterJournal(const CatalogBytes& catalog, int* frames = nullptr);

struct Violation {
  enum class File { kCatalog, kDescriptions };
  File file = File::kCatalog;
  int index = 0;  // .DTA record index, or .DT2 record number
  std::string text;
};
// "record 5: next 40 is outside the catalog (record_count 30)", "description 3: ...".
std::string ViolationText(const Violation& violation);

// The entries reached from the header, in chain order, with what was found wrong on the way.
struct CatalogTree {
  struct File {
    int index = 0;
    Record record;
  };
  struct Path {
    int index = 0;
    Record record;
    std::string full_path;  // "\" for the root, "\GAMES\SUB.DIR" below it
    std::vector<File> files;
    // full_path with the long name of each directory that has one, as UTF-8.
    std::string long_path = {};
  };
  struct Disk {
    int index = 0;
    Record record;
    std::vector<Path> paths;
  };
  Record header;
  std::vector<Disk> disks;
  std::vector<Violation> violations;
  // The long names of the catalog walked (never copied) and, by record index, whether each
  // record's entry holds (empty for a catalog without long names); the long name of a record
  // by them (UTF-8, "" for none). A table beside the tree rather than a field of every file,
  // which would make the walk of a full catalog slower for the many catalogs without long names.
  const LongNames* long_names = nullptr;
  std::vector<bool> long_name_holds;
  std::string_view LongNameOf(int index) const;
  std::size_t LongNameCount() const;
  // The long-name entries that no longer hold, as UTF-8 text: never a violation, the .DTL is
  // an extra ("record 7: the long name \"notes.txt\" no longer holds: ...").
  std::vector<std::string> notes;
};

// Both check the pair as the next open leaves it (AfterJournal). The tree refers to the long
// names of catalog, which must outlive it (so no temporary catalog).
CatalogTree WalkCatalog(const CatalogBytes& catalog);
CatalogTree WalkCatalog(CatalogBytes&& catalog) = delete;
std::vector<Violation> CheckCatalog(const CatalogBytes& catalog);

// The category and description of a .DT2 record number (blanks when there is none).
struct DescriptionText {
  std::string category;
  std::string description;
};
DescriptionText DescriptionOf(const CatalogBytes& catalog, int description_ref);

std::string RenderTree(const CatalogBytes& catalog);
std::string RenderJson(const CatalogBytes& catalog);
std::string RenderCsv(const CatalogBytes& catalog);
// The same written out as they are made, so that no whole text is held: for a catalog as of its
// last commit (no journal left to apply) and its walk.
void PrintTree(const CatalogBytes& catalog, const CatalogTree& tree, std::ostream& out);
void PrintJson(const CatalogBytes& catalog, const CatalogTree& tree, std::ostream& out);
void PrintCsv(const CatalogBytes& catalog, const CatalogTree& tree, std::ostream& out);

// The texts of the tree, the JSON and the exports: CP437 text without its trailing blanks, as
// UTF-8; name and extension joined by "." (no dot without extension); the attribute bits
// 01, 02, 04, 20 as R, H, S, A ("-" when clear); a JSON string, quoted and escaped, and a
// long name as one (null for none); a real rounded to a whole number.
std::string ShownText(const std::string& cp437);
std::string ShownFileName(const Record& file);
std::string AttributeLetters(int attributes);
std::string JsonString(std::string_view utf8);
std::string JsonLongName(std::string_view long_name);
std::string WholeNumber(double value);

// The bytes of a catalog pair through the DOS services, with the long names beside it; a
// missing .DT2 or journal is left absent. The files as they are, for tests.
CatalogBytes ReadCatalogFiles(Dos& dos, std::string_view catalog_file, std::string_view description_file);

// Whether a reader takes the long names beside a catalog too: one that shows no long names (the
// duplicates of ox5-find) leaves them, their memory being the largest part of a full catalog's.
enum class LongNameFile { kRead, kLeft };

// How a reader takes a .DTA or .DT2 longer than any catalog's: refused (FileError 211 "N
// bytes, more than a catalog file can hold"), or its first kMaxCatalogBytes (kMaxDescriptionBytes)
// held with its whole length in dta_length (dt2_length), which is all a link can reach.
enum class LargeCatalogFile { kRefused, kFirstPart };

// The catalog as of its last commit, for a reader that does not change it (OX5-COPY's source,
// a comparison of OX5-SORT, ox5-find on a drive): the files through the DOS services with a
// journal left beside them applied in memory (ApplyJournal), nothing written; memory bounded
// by the largest catalog pair and one journal frame. A missing .DTA throws FileError 53.
CatalogBytes ReadCommittedCatalog(Dos& dos, std::string_view catalog_file, std::string_view description_file,
                                  LargeCatalogFile large = LargeCatalogFile::kFirstPart,
                                  LongNameFile long_names = LongNameFile::kRead);

}  // namespace ox5
