// Reading a catalog pair from host file names, for the command-line tools.
#include "catalog/host_catalog.h"

#include <algorithm>
#include <fstream>

#include "platform/codepage/dos_text.h"

namespace ox5 {

namespace fs = std::filesystem;

namespace {

// The bytes of a host file up to limit. A larger file is refused (length null), or its first
// limit bytes are read and *length receives its whole length.
std::optional<std::vector<std::uint8_t>> ReadBounded(const fs::path& path, std::uintmax_t limit, std::string& error,
                                                     std::uint64_t* length = nullptr) {
  std::error_code code;
  if (!fs::is_regular_file(path, code)) {
    error = "cannot read " + path.string() + ": " + (code ? code.message() : "not a file");
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(path, code);
  if (!code && size > limit) {
    if (!length) {
      error =
          "cannot read " + path.string() + ": " + std::to_string(size) + " bytes, more than a catalog file can hold";
      return std::nullopt;
    }
    *length = size;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(code ? 0 : static_cast<std::size_t>(std::min(size, limit)));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Unreadable, or it grew meanwhile.
  if (!in || (bytes.size() == size && in.peek() != std::char_traits<char>::eof())) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  return bytes;
}

// The sound frames of the journal at path applied to the pair, read a frame at a time.
std::optional<int> ApplyHostJournal(const fs::path& path, CatalogBytes& bytes, std::string& error) {
  std::error_code code;
  const std::uintmax_t size = fs::file_size(path, code);
  std::ifstream in(path, std::ios::binary);
  if (code || !in) {
    error = "cannot read " + path.string() + (code ? ": " + code.message() : "");
    return std::nullopt;
  }
  bool read_failed = false;
  const JournalReading reading = ApplyJournal(
      size,
      [&in, &read_failed](std::uint64_t offset, std::span<std::uint8_t> out) {
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
        read_failed = !in;
        return !read_failed;
      },
      bytes.dta, bytes.dt2);
  if (read_failed) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  return reading.frames;
}

}  // namespace

std::optional<fs::path> FileBeside(const fs::path& catalog, const std::string& extension) {
  // Names compared in the code page's upper case, whatever the user's locale: "café.dta" has
  // "CAFÉ.DT2" beside it.
  const std::string wanted = UpperHostText(catalog.stem().string() + extension);
  std::error_code error;
  const fs::path folder = catalog.parent_path().empty() ? fs::path(".") : catalog.parent_path();
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (UpperHostText(entry.path().filename().string()) == wanted && entry.is_regular_file(error)) return entry.path();
  }
  return std::nullopt;
}

namespace {

// The .DTL beside a catalog read by read_names (ReadLongNames or ReadLongNameLines).
template <typename Names>
Names ReadHostThrough(const fs::path& catalog,
                      Names (*read_names)(const std::function<std::size_t(std::span<char>)>&, std::uint64_t)) {
  const auto path = FileBeside(catalog, ".DTL");
  std::error_code code;
  if (!path || !fs::is_regular_file(*path, code)) return {};
  std::uintmax_t left = fs::file_size(*path, code);
  if (code || left > kMaxLongNamesBytes) return {};
  // Read straight into the entries, no more than the file held when it was looked at.
  std::ifstream in(*path, std::ios::binary);
  bool failed = false;
  Names names = read_names(
      [&](std::span<char> buffer) {
        in.read(buffer.data(), static_cast<std::streamsize>(std::min<std::uintmax_t>(buffer.size(), left)));
        failed = in.bad();
        const auto got = failed ? 0 : static_cast<std::size_t>(in.gcount());
        left -= got;
        return got;
      },
      left);
  if (failed || !in.is_open()) return {};
  return names;
}

}  // namespace

LongNames ReadHostLongNames(const fs::path& catalog) { return ReadHostThrough(catalog, &ReadLongNames); }

LongNameLines ReadHostLongNameLines(const fs::path& catalog) { return ReadHostThrough(catalog, &ReadLongNameLines); }

std::optional<CatalogBytes> ReadHostCatalog(const fs::path& catalog, std::string& error, LargeCatalogFile large,
                                            LongNameFile long_names) {
  const bool first_part = large == LargeCatalogFile::kFirstPart;
  CatalogBytes bytes;
  auto dta = ReadBounded(catalog, kMaxCatalogBytes, error, first_part ? &bytes.dta_length : nullptr);
  if (!dta) return std::nullopt;
  bytes.dta = std::move(*dta);
  if (const auto dt2_path = FileBeside(catalog, ".DT2")) {
    bytes.dt2 = ReadBounded(*dt2_path, kMaxDescriptionBytes, error, first_part ? &bytes.dt2_length : nullptr);
    if (!bytes.dt2) return std::nullopt;
  }
  if (const auto journal_path = FileBeside(catalog, ".DTJ")) {
    bytes.journal_frames = ApplyHostJournal(*journal_path, bytes, error);
    if (!bytes.journal_frames) return std::nullopt;
  }
  if (long_names == LongNameFile::kRead) bytes.long_names = ReadHostLongNames(catalog);
  return bytes;
}

}  // namespace ox5
