#pragma once
// Catalogs described as a tree and written as a catalog pair, for the copy tests. The same
// tree can be laid out the way the copy writes it (header, disks, then each path followed by
// its files, no free records) or scattered (disks in reverse order on the file, a free record
// after every path, a freed description record), as a catalog looks after years of editing.
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_check.h"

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

// Writes base + ".DTA" and base + ".DT2" (no .DT2 when no entry has a description and the
// header has none).
void WriteFixture(const std::filesystem::path& base, const FixtureCatalog& catalog, Layout layout);

CatalogBytes ReadPair(const std::filesystem::path& base);
// Every violation of the checker, one a line ("" for a clean catalog).
std::string Violations(const CatalogBytes& catalog);

}  // namespace ox5::testing
