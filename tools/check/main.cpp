// ox5-check [--tree | --json | --csv] NAME.DTA
// Checks a catalog (and the .DT2 beside it, when there is one) against every rule of its
// format and prints each violation with its record index. A journal beside it (a program did
// not close the catalog) is reported, and the pair is checked as of its last commit, as the
// next open leaves it: the journal applied in memory, nothing changed. Memory is bounded
// whatever the files' lengths: the largest catalog pair (3 MiB), one journal frame (at most
// 16 MiB) while it is applied, the walk and the long-name entries; the output is written as it
// is made (a full catalog: about 16 MiB). The long names of the .DTL beside it are shown with their entries, and
// an entry the records no longer bear out is a note. --tree, --json and --csv print the
// catalog instead, with the violations and notes on standard error.
// Exit status: 0 clean, 1 violations found, 2 the catalog cannot be read.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalog/catalog_check.h"
#include "catalog/host_catalog.h"
#include "platform/codepage/cp437.h"
#include "platform/host_drive/host_lock.h"

namespace {

namespace fs = std::filesystem;

// The length of a host file and its first record, or why they cannot be read.
struct HostFile {
  std::uint64_t length = 0;
  std::vector<std::uint8_t> head;  // at most the 32 bytes of a header record
  std::string failure;             // "" when read
};

HostFile ReadHostHead(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return {0, {}, "no such file"};
  if (fs::is_directory(status)) return {0, {}, "not a catalog but a folder"};
  if (!error && !fs::is_regular_file(status)) return {0, {}, "not a catalog but a special file"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {0, {}, error ? error.message() : std::strerror(errno)};
  std::vector<std::uint8_t> head(32);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  if (in.bad()) return {0, {}, "a read error"};
  head.resize(static_cast<std::size_t>(in.gcount()));
  const std::uint64_t length = fs::file_size(path, error);
  if (error) return {0, {}, error.message()};
  return {length, std::move(head), {}};
}

int CannotRead(const fs::path& path, const std::string& why) {
  std::cerr << "ox5-check: cannot read " << path.string() << ": " << why << "\n";
  return 2;
}

// The kinds of the .DT2 records after the part held in memory, read a block at a time: each
// run of records of one kind that is neither "S" nor "D" is one violation line.
int CheckDescriptionTail(const fs::path& path, std::uint64_t from, std::uint64_t length, int record_length,
                         std::ostream& report) {
  std::ifstream in(path, std::ios::binary);
  const auto l = static_cast<std::uint64_t>(record_length);
  std::uint64_t n = from / l + 1;  // the first record not held whole in memory
  const std::uint64_t whole = length / l;
  int violations = 0;
  std::uint64_t run_start = 0;
  int run_kind = -1;
  auto end_run = [&](std::uint64_t last) {
    if (run_kind < 0 || run_kind == 'S' || run_kind == 'D') return;
    char kind_text[8];
    std::snprintf(kind_text, sizeof kind_text, run_kind >= 0x21 && run_kind <= 0x7E ? "\"%c\"" : "%02Xh", run_kind);
    report << "description " << run_start << ": kind " << (run_kind == 0 ? std::string("0") : std::string(kind_text))
           << ", expected \"S\" or \"D\"";
    if (last > run_start) report << " (and the " << last - run_start << " records after it)";
    report << "\n";
    ++violations;
  };
  std::vector<char> block(1u << 20);
  while (n <= whole) {
    const std::uint64_t count = std::min<std::uint64_t>(whole - n + 1, block.size() / l);
    in.seekg(static_cast<std::streamoff>((n - 1) * l));
    in.read(block.data(), static_cast<std::streamsize>(count * l));
    if (static_cast<std::uint64_t>(in.gcount()) < count * l) break;
    for (std::uint64_t k = 0; k < count; ++k) {
      const int kind = static_cast<unsigned char>(block[k * l]);
      if (kind != run_kind) {
        end_run(n + k - 1);
        run_kind = kind;
        run_start = n + k;
      }
    }
    n += count;
  }
  end_run(n - 1);
  return violations;
}

constexpr std::string_view kUsage =
    "Usage: ox5-check [--tree | --json | --csv] NAME.DTA\n"
    "       ox5-check --help | --version\n"
    "Checks a catalog (NAME.DTA with the NAME.DT2 and NAME.DTJ beside it) against every rule of\n"
    "its format and lists each violation with its record number. A catalog that was not closed\n"
    "is checked as of its last commit, as the next program to open it will leave it; nothing is\n"
    "changed. The long names kept in NAME.DTL are shown with their entries; one that no longer\n"
    "fits its record is listed as a \"note:\" line, never as a violation. A file of any length\n"
    "is checked in bounded memory.\n"
    "\n"
    "  --tree     the catalog as an indented tree, the violations and notes on standard error\n"
    "  --json     the catalog as JSON, the violations and notes on standard error\n"
    "  --csv      the catalog as CSV (UTF-8, a row per disk, path and file), the violations\n"
    "             and notes on standard error\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "\n"
    "Exit status: 0 no violations, 1 violations found, 2 the catalog cannot be read.\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  enum class Output { kViolations, kTree, kJson, kCsv } output = Output::kViolations;
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "ox5-check (ORBINEX 5) " OX5_VERSION "\n";
    return 0;
  }
  std::optional<fs::path> catalog_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--tree") {
      output = Output::kTree;
    } else if (arg == "--json") {
      output = Output::kJson;
    } else if (arg == "--csv") {
      output = Output::kCsv;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (!catalog_path) {
      catalog_path = arg;
    } else {
      return Usage();
    }
  }
  if (!catalog_path) return Usage();

  const HostFile dta = ReadHostHead(*catalog_path);
  if (!dta.failure.empty()) return CannotRead(*catalog_path, dta.failure);
  // A catalog begins with its 32-byte header record, kind "H".
  if (dta.length < 32) {
    return CannotRead(*catalog_path, "too short for a catalog (" + std::to_string(dta.length) +
                                         " bytes; the header record alone is 32)");
  }
  if (dta.head[0] != 'H') return CannotRead(*catalog_path, "not a catalog (it does not begin with a header record)");
  // A program that has the catalog open writes its header when it closes it.
  if (ox5::HostFileInUse(catalog_path->string())) {
    return CannotRead(*catalog_path, "in use by another program (check it once that program has closed it)");
  }
  // At most the records a catalog can hold, the .DT2 records a reference can reach and one
  // frame of a journal are held in memory, whatever the files' lengths; a longer .DTA is a
  // violation, the .DT2 records beyond are checked a block at a time below.
  std::string error;
  std::optional<ox5::CatalogBytes> read = ox5::ReadHostCatalog(*catalog_path, error, ox5::LargeCatalogFile::kFirstPart);
  if (!read) {
    std::cerr << "ox5-check: " << error << "\n";
    return 2;
  }
  ox5::CatalogBytes& catalog = *read;
  const auto dt2_path = ox5::FileBeside(*catalog_path, ".DT2");

  std::ostream& report = output == Output::kViolations ? std::cout : std::cerr;
  if (catalog.journal_frames) {
    const auto journal_path = ox5::FileBeside(*catalog_path, ".DTJ");
    report << (journal_path ? journal_path->filename().string() : std::string("the journal"))
           << ": the catalog was not closed; ";
    if (*catalog.journal_frames > 0) {
      report << *catalog.journal_frames
             << " commits not yet saved; checked as of the last commit, the journal applied in memory "
                "(nothing written; the next program to open the catalog saves them)\n";
    } else {
      report << "no commit in the journal is whole; the files checked as they are (the next program to open "
                "the catalog deletes the journal)\n";
    }
  }
  // The long names are an extra: a missing or damaged file changes nothing, and an entry
  // that no longer holds is a note, never a violation.
  const ox5::CatalogTree walked = ox5::WalkCatalog(catalog);
  const auto& violations = walked.violations;
  for (const auto& violation : violations) report << ox5::Cp437ToUtf8(ox5::ViolationText(violation)) << "\n";
  for (const std::string& note : walked.notes) report << "note: " << note << "\n";
  std::size_t total = violations.size();
  if (catalog.dt2_length != 0 && catalog.dta.size() >= ox5::kRecordSize) {
    const ox5::Record header(std::span<const std::uint8_t, ox5::kRecordSize>(catalog.dta.data(), ox5::kRecordSize));
    const int length = ox5::DescRecordLengthOf(header);
    if (ox5::IsDescRecordLength(length)) {
      total += static_cast<std::size_t>(
          CheckDescriptionTail(*dt2_path, catalog.dt2->size(), catalog.dt2_length, length, report));
    }
  }
  switch (output) {
    case Output::kTree: ox5::PrintTree(catalog, walked, std::cout); break;
    case Output::kJson: ox5::PrintJson(catalog, walked, std::cout); break;
    case Output::kCsv: ox5::PrintCsv(catalog, walked, std::cout); break;
    case Output::kViolations:
      std::cout << catalog_path->filename().string() << ": "
                << (total == 0 ? "no violations" : std::to_string(total) + " violations") << "\n";
      break;
  }
  return total == 0 ? 0 : 1;
}
