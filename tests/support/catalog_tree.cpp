#include "tests/support/catalog_tree.h"

#include <fstream>
#include <iterator>

#include "catalog/records.h"
#include "tests/support/catalog_files.h"
#include "tests/support/fixture_tree.h"

namespace ox5::testing {

namespace {}  // namespace

CatalogBuilder BuildTree(const FixtureCatalog& c, Layout layout) {
  CatalogBuilder b(c.desc_width + kDescHeaderSize);
  // Descriptions in file order, owned by the entry's index as the copy writes them; a scattered
  // catalog has one freed record among them.
  auto describe = [&](int index, const std::string& category, const std::string& text) {
    if (category.empty() && text.empty()) return;
    if (layout == Layout::kScattered && b.description_count() == 2) b.AddFreeDescription();
    b.Describe(index, category, text, index == 0 ? 1 : index);
  };
  auto add_path = [&](int disk, const FixturePath& p) {
    const int path = b.AddPath(disk, p.name, p.level, p.total_size);
    describe(path, p.category, p.description);
    for (const FixtureEntry& f : p.files) {
      describe(b.AddFile(path, f.name, f.ext, f.size, f.date_key, f.attributes), f.category, f.description);
    }
  };
  if (c.header_description) describe(0, c.header_category, c.header_text);

  if (layout == Layout::kCompact) {  // the header, the disks, then each path and its files
    std::vector<int> disks;
    for (const FixtureDisk& d : c.disks) {
      disks.push_back(b.AddDisk(d.name, d.disk_type, d.free_kb));
      describe(disks.back(), d.category, d.description);
    }
    for (std::size_t k = 0; k < c.disks.size(); ++k)
      for (const FixturePath& p : c.disks[k].paths) add_path(disks[k], p);
  } else {  // disks in reverse on the file, each with its paths, a free record after each
    for (auto d = c.disks.rbegin(); d != c.disks.rend(); ++d) {
      const int disk = b.AddDiskAtHead(d->name, d->disk_type, d->free_kb);
      describe(disk, d->category, d->description);
      for (const FixturePath& p : d->paths) {
        add_path(disk, p);
        b.AddFree();
      }
    }
  }

  return b;
}

void WriteFixture(const std::filesystem::path& base, const FixtureCatalog& catalog, Layout layout) {
  WriteCatalogFiles(base, BuildTree(catalog, layout).Bytes());
}

CatalogBytes ReadPair(const std::filesystem::path& base) {
  CatalogBytes c;
  c.dta = FileBytes(base.string() + ".DTA");
  if (std::filesystem::exists(base.string() + ".DT2")) c.dt2 = FileBytes(base.string() + ".DT2");
  return c;
}

}  // namespace ox5::testing
