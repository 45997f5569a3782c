/*
 * Moves catalog bytes between a test and the host's files: written directly as binary files, read
 * back through the DOS layer and run through the catalog check.
 */
#include "tests/support/catalog_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace ox5 {

namespace {

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // This catches a failed open too, since the stream is then already in a failed state.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteCatalogFiles(const std::filesystem::path& base, const CatalogBytes& bytes) {
  WriteBytes(base.string() + ".DTA", bytes.dta);
  // A .DT2 or .DTJ already beside the base stays there when the bytes hold none.
  if (bytes.dt2) WriteBytes(base.string() + ".DT2", *bytes.dt2);
  if (bytes.journal) WriteBytes(base.string() + ".DTJ", *bytes.journal);
}

std::string Violations(const CatalogBytes& catalog) {
  std::string text;
  for (const Violation& v : CheckCatalog(catalog)) text += ViolationText(v) + "\n";
  return text;
}

CatalogBytes ReadBackChecked(const DriveMap& drives, std::string_view name) {
  Dos dos(drives);
  const std::string base(name);
  CatalogBytes bytes = ReadCatalogFiles(dos, base + ".DTA", base + ".DT2");
  // The bytes are returned even when faults were found, so the caller's own comparisons still run.
  EXPECT_EQ(Violations(bytes), "") << "the catalog " << base << " read back";
  return bytes;
}

}  // namespace ox5
