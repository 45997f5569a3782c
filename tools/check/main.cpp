// ox5-check [--tree | --json | --csv] NAME.DTA
// Checks a catalog (and the .DT2 beside it, when there is one) against every rule of its
// format and prints each violation with its record index. A journal beside it (a program did
// not close the catalog) is reported, and the pair is checked as the next open leaves it;
// nothing is changed. The long names of the .DTL beside it are shown with their entries, and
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
#include <iterator>
#include <optional>
#include <span>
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

// At most this much of a .DT2 is held in memory: record 32,767 of the longest records ends
// there, and no reference reaches further.
constexpr std::uint64_t kDescriptionPrefix = 32767u * 64u;

// The first bytes of a file, up to limit.
std::optional<std::vector<std::uint8_t>> ReadHostPrefix(const fs::path& path, std::uint64_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(limit));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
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
    "is checked as the next program to open it will leave it; nothing is changed. The long\n"
    "names kept in NAME.DTL are shown with their entries; one that no longer fits its record\n"
    "is listed as a \"note:\" line, never as a violation.\n"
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
  const auto dt2_path = ox5::FileBeside(*catalog_path, ".DT2");
  if (dt2_path) {
    std::error_code error;
    const std::uint64_t length = fs::file_size(*dt2_path, error);
    const auto prefix = error ? std::nullopt : ReadHostPrefix(*dt2_path, std::min(length, kDescriptionPrefix));
    if (!prefix) return CannotRead(*dt2_path, error ? error.message() : "a read error");
    catalog.dt2 = std::move(*prefix);
    if (length > kDescriptionPrefix) catalog.dt2_length = length;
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
  // The long names are an extra: a missing or damaged file changes nothing, and an entry
  // that no longer holds is a note, never a violation.
  catalog.long_names = ox5::ReadHostLongNames(*catalog_path);
  const ox5::CatalogTree walked = ox5::WalkCatalog(catalog);
  const auto& violations = walked.violations;
  for (const auto& violation : violations) report << ox5::Cp437ToUtf8(ox5::ViolationText(violation)) << "\n";
  for (const std::string& note : walked.notes) report << "note: " << note << "\n";
  std::size_t total = violations.size();
  if (catalog.dt2_length != 0 && catalog.dta.size() >= ox5::kRecordSize) {
    const ox5::Record header(std::span<const std::uint8_t, ox5::kRecordSize>(
        ox5::AfterJournal(catalog).dta.data(), ox5::kRecordSize));
    const int length = header.desc_record_length() == 0 ? ox5::kDefaultDescRecordLength : header.desc_record_length();
    if (length >= ox5::kDescHeaderSize && length <= ox5::kDescHeaderSize + 49) {
      total += static_cast<std::size_t>(
          CheckDescriptionTail(*dt2_path, catalog.dt2->size(), catalog.dt2_length, length, report));
    }
  }
  switch (output) {
    case Output::kTree: std::cout << ox5::RenderTree(catalog); break;
    case Output::kJson: std::cout << ox5::RenderJson(catalog); break;
    case Output::kCsv: std::cout << ox5::RenderCsv(catalog); break;
    case Output::kViolations:
      std::cout << catalog_path->filename().string() << ": "
                << (total == 0 ? "no violations" : std::to_string(total) + " violations")
                << "\n";
      break;
  }
  return total == 0 ? 0 : 1;
}
