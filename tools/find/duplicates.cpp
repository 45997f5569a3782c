// Files kept more than once: on other disks or in other folders of one disk.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <ostream>
#include <tuple>

#include "catalog/long_names.h"
#include "platform/codepage/cp437.h"
#include "tools/find/find_tool.h"

namespace ox5 {

void DuplicateFinder::Add(const std::string& catalog, const std::vector<CatalogFile>& files) {
  const auto catalog_number = static_cast<std::uint32_t>(catalogs_.size());
  catalogs_.push_back(catalog);
  std::map<const CatalogTree::Path*, std::uint32_t> place_of;  // the folders of this catalog
  for (const CatalogFile& f : files) {
    auto [at, added] = place_of.try_emplace(f.path, static_cast<std::uint32_t>(places_.size()));
    if (added) {
      places_.push_back({catalog_number, ShownText(f.disk->record.disk_name()), Cp437ToUtf8(f.path->full_path)});
    }
    const Record& r = f.file->record;
    Copy copy{};
    std::memcpy(copy.name.data(), RecordNameView(r).data(), copy.name.size());
    copy.date_key = r.date_key();
    copy.place = at->second;
    copy.size = r.file_size();
    copy.size_key = std::bit_cast<std::uint64_t>(std::round(copy.size));
    copy.order = static_cast<std::uint32_t>(copies_.size());
    copies_.push_back(copy);
  }
}

int DuplicateFinder::Print(std::ostream& out, bool json) {
  // The copies of one file side by side, each group in the order its files came in.
  std::sort(copies_.begin(), copies_.end(), [](const Copy& a, const Copy& b) {
    return std::tie(a.name, a.size_key, a.date_key, a.order) < std::tie(b.name, b.size_key, b.date_key, b.order);
  });
  struct Found {
    std::size_t first, count;  // the group's copies in copies_
    double extra_bytes;        // its size (as its first file gives it) for each copy beyond one
    std::string name;
  };
  std::vector<Found> found;
  for (std::size_t first = 0, end = 0; first < copies_.size(); first = end) {
    const Copy& c = copies_[first];
    for (end = first + 1; end < copies_.size(); ++end) {
      const Copy& d = copies_[end];
      if (d.name != c.name || d.size_key != c.size_key || d.date_key != c.date_key) break;
    }
    // Every copy counts: on another disk, or in another folder of the same one.
    if (end - first < 2) continue;
    Record r;
    r.set_file_name(std::string(c.name.data(), 8));
    r.set_file_ext(std::string(c.name.data() + 8, 3));
    found.push_back({first, end - first, c.size * static_cast<double>(end - first - 1), ShownFileName(r)});
  }
  // Largest waste first, then by name, then in the order the files first came in.
  std::sort(found.begin(), found.end(), [this](const Found& a, const Found& b) {
    if (a.extra_bytes != b.extra_bytes) return a.extra_bytes > b.extra_bytes;
    if (a.name != b.name) return a.name < b.name;
    return copies_[a.first].order < copies_[b.first].order;
  });
  for (const Found& f : found) {
    const Copy& first = copies_[f.first];
    const std::string copies = std::to_string(f.count);
    const std::string date = DateKeyIso(first.date_key);
    if (json) {
      out << "{\"name\": " << JsonString(f.name) << ", \"size\": " << WholeNumber(first.size)
          << ", \"date\": " << JsonString(date) << ", \"copies\": " << copies
          << ", \"extra_bytes\": " << WholeNumber(f.extra_bytes) << ", \"places\": [";
      for (std::size_t i = 0; i < f.count; ++i) {
        const Place& p = places_[copies_[f.first + i].place];
        out << (i ? ", " : "") << "{\"catalog\": " << JsonString(catalogs_[p.catalog])
            << ", \"disk\": " << JsonString(p.disk) << ", \"path\": " << JsonString(p.path) << "}";
      }
      out << "]}\n";
      continue;
    }
    out << f.name << ", " << WholeNumber(first.size) << " bytes, " << date << ": " << copies << " copies, "
        << WholeNumber(f.extra_bytes) << " bytes in the extra copies\n";
    for (std::size_t i = 0; i < f.count; ++i) {
      const Place& p = places_[copies_[f.first + i].place];
      out << "\t" << catalogs_[p.catalog] << "\t" << p.disk << "\t" << p.path << "\n";
    }
  }
  return static_cast<int>(found.size());
}

}  // namespace ox5
