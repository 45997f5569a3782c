// ox5-check [--tree | --json | --csv] NAME.DTA
// Checks a catalog (and the .DT2 beside it, when there is one) against every rule of its
// format and prints each violation with its record index. A journal beside it (a program did
// not close the catalog) is reported, and the pair is checked as the next open leaves it;
// nothing is changed. --tree, --json and --csv print the catalog instead, with the violations
// on standard error.
// Exit status: 0 clean, 1 violations found, 2 the catalog cannot be read.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_check.h"
#include "catalog/host_catalog.h"
#include "platform/cp437.h"
#include "platform/host_lock.h"

namespace {

namespace fs = std::filesystem;

// The bytes of a host file, or why they cannot be read.
struct HostFile {
  std::vector<std::uint8_t> bytes;
  std::string failure;  // "" when read
};

HostFile ReadHostFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return {{}, "no such file"};
  if (fs::is_directory(status)) return {{}, "not a catalog but a folder"};
  if (!error && !fs::is_regular_file(status)) return {{}, "not a catalog but a special file"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, error ? error.message() : std::strerror(errno)};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {{}, "a read error"};
  return {std::move(bytes), {}};
}

int CannotRead(const fs::path& path, const std::string& why) {
  std::cerr << "ox5-check: cannot read " << path.string() << ": " << why << "\n";
  return 2;
}

constexpr std::string_view kUsage =
    "Usage: ox5-check [--tree | --json | --csv] NAME.DTA\n"
    "       ox5-check --help | --version\n"
    "Checks a catalog (NAME.DTA with the NAME.DT2 and NAME.DTJ beside it) against every rule of\n"
    "its format and lists each violation with its record number. A catalog that was not closed\n"
    "is checked as the next program to open it will leave it; nothing is changed.\n"
    "\n"
    "  --tree     the catalog as an indented tree, the violations on standard error\n"
    "  --json     the catalog as JSON, the violations on standard error\n"
    "  --csv      the catalog as CSV (UTF-8, a row per disk, path and file), the violations\n"
    "             on standard error\n"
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

  ox5::CatalogBytes catalog;
  HostFile dta = ReadHostFile(*catalog_path);
  if (!dta.failure.empty()) return CannotRead(*catalog_path, dta.failure);
  // A catalog begins with its 32-byte header record, kind "H".
  if (dta.bytes.size() < 32) {
    return CannotRead(*catalog_path, "too short for a catalog (" + std::to_string(dta.bytes.size()) +
                                         " bytes; the header record alone is 32)");
  }
  if (dta.bytes[0] != 'H') return CannotRead(*catalog_path, "not a catalog (it does not begin with a header record)");
  // A program that has the catalog open writes its header when it closes it.
  if (ox5::HostFileInUse(catalog_path->string())) {
    return CannotRead(*catalog_path, "in use by another program (check it once that program has closed it)");
  }
  catalog.dta = std::move(dta.bytes);
  if (const auto dt2_path = ox5::FileBeside(*catalog_path, ".DT2")) {
    HostFile dt2 = ReadHostFile(*dt2_path);
    if (!dt2.failure.empty()) return CannotRead(*dt2_path, dt2.failure);
    catalog.dt2 = std::move(dt2.bytes);
  }

  std::ostream& report = output == Output::kViolations ? std::cout : std::cerr;
  if (const auto journal_path = ox5::FileBeside(*catalog_path, ".DTJ")) {
    HostFile journal = ReadHostFile(*journal_path);
    if (!journal.failure.empty()) return CannotRead(*journal_path, journal.failure);
    catalog.journal = std::move(journal.bytes);
    int frames = 0;
    ox5::AfterJournal(catalog, &frames);
    report << journal_path->filename().string() << ": the catalog was not closed; " << frames
           << " commits not yet saved; checked as the next open leaves it\n";
  }
  const auto violations = ox5::CheckCatalog(catalog);
  for (const auto& violation : violations) report << ox5::Cp437ToUtf8(ox5::ViolationText(violation)) << "\n";
  switch (output) {
    case Output::kTree: std::cout << ox5::RenderTree(catalog); break;
    case Output::kJson: std::cout << ox5::RenderJson(catalog); break;
    case Output::kCsv: std::cout << ox5::RenderCsv(catalog); break;
    case Output::kViolations:
      std::cout << catalog_path->filename().string() << ": "
                << (violations.empty() ? "no violations" : std::to_string(violations.size()) + " violations")
                << "\n";
      break;
  }
  return violations.empty() ? 0 : 1;
}
