#pragma once
// Catalogs described as a tree of disks, paths and files, built with CatalogBuilder. The same
// tree can be laid out the way the copy writes it (header, disks, then each path followed by
// its files, no free records) or scattered (disks in reverse order on the file, a free record
// after every path, a freed description record), as a catalog looks after years of editing.
// Descriptions are owned by the entry's index, as the copy and the conversion write them.
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_check.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/catalog_files.h"

namespace ox5::testing {

struct FixtureEntry {  // a file, or the description part of a disk or path
  std::string name, ext;
  int attributes = 0x20;
  int date_key = 0;
  double size = 0;
  std::string category, description;  // both empty: no description record
};

struct FixturePath {
  std::string name;  // "" for the root
  int level = 0;
  double total_size = 0;
  std::string category, description;
  std::vector<FixtureEntry> files;
};

struct FixtureDisk {
  std::string name;
  int disk_type = 4;
  double free_kb = 12;
  std::string category, description;
  std::vector<FixturePath> paths;
};

struct FixtureCatalog {
  std::vector<FixtureDisk> disks;  // in chain order
  bool header_description = true;
  std::string header_category = "Header", header_text = "SRC.DTA catalog header record.";
  int desc_width = 49;
};

enum class Layout { kCompact, kScattered };

CatalogBuilder BuildTree(const FixtureCatalog& catalog, Layout layout);
// BuildTree's bytes as base + ".DTA" and base + ".DT2" (no .DT2 when no entry has a
// description and the header has none).
void WriteFixture(const std::filesystem::path& base, const FixtureCatalog& catalog, Layout layout);

// The pair's files as they are on the host (no .DT2 file: none).
CatalogBytes ReadPair(const std::filesystem::path& base);

}  // namespace ox5::testing
