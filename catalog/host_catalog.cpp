// Reading a catalog pair from host file names, for the command-line tools.
#include "catalog/host_catalog.h"

#include <cctype>
#include <fstream>
#include <limits>

namespace ox5 {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::optional<std::vector<std::uint8_t>> ReadBounded(const fs::path& path, std::uintmax_t limit,
                                                     std::string& error) {
  std::error_code code;
  if (!fs::is_regular_file(path, code)) {
    error = "cannot read " + path.string() + ": " +
            (code ? code.message() : "not a file");
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(path, code);
  if (!code && size > limit) {
    error = "cannot read " + path.string() + ": " + std::to_string(size) +
            " bytes, more than a catalog file can hold";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(code ? 0 : static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in || in.peek() != std::char_traits<char>::eof()) {  // unreadable, or it grew meanwhile
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<fs::path> FileBeside(const fs::path& catalog, const std::string& extension) {
  const std::string wanted = Upper(catalog.stem().string() + extension);
  std::error_code error;
  const fs::path folder = catalog.parent_path().empty() ? fs::path(".") : catalog.parent_path();
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (Upper(entry.path().filename().string()) == wanted && entry.is_regular_file(error)) return entry.path();
  }
  return std::nullopt;
}

LongNames ReadHostLongNames(const fs::path& catalog) {
  const auto path = FileBeside(catalog, ".DTL");
  std::string ignored;
  const auto bytes = path ? ReadBounded(*path, kMaxLongNamesBytes, ignored) : std::nullopt;
  return bytes ? ParseLongNames(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
               : LongNames();
}

std::optional<CatalogBytes> ReadHostCatalog(const fs::path& catalog, std::string& error) {
  CatalogBytes bytes;
  auto dta = ReadBounded(catalog, kMaxCatalogBytes, error);
  if (!dta) return std::nullopt;
  bytes.dta = std::move(*dta);
  if (const auto dt2_path = FileBeside(catalog, ".DT2")) {
    bytes.dt2 = ReadBounded(*dt2_path, kMaxDescriptionBytes, error);
    if (!bytes.dt2) return std::nullopt;
  }
  if (const auto journal_path = FileBeside(catalog, ".DTJ")) {
    bytes.journal = ReadBounded(*journal_path, std::numeric_limits<std::uintmax_t>::max(), error);
    if (!bytes.journal) return std::nullopt;
  }
  bytes.long_names = ReadHostLongNames(catalog);
  return bytes;
}

}  // namespace ox5
