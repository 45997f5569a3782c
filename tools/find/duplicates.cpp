// Files kept more than once: on other disks or in other folders of one disk.
#include <algorithm>
#include <ostream>

#include "platform/cp437.h"
#include "tools/find/find_tool.h"

namespace ox5 {

void DuplicateFinder::Add(const std::string& catalog, const std::vector<CatalogFile>& files) {
  for (const CatalogFile& f : files) {
    const Record& r = f.file->record;
    const std::string key = r.file_name() + r.file_ext() + "\t" + WholeNumber(r.file_size()) + "\t" +
                            std::to_string(r.date_key());
    auto [at, added] = index_.try_emplace(key, groups_.size());
    if (added) groups_.push_back({ShownFileName(r), r.file_size(), r.date_key(), {}});
    groups_[at->second].places.push_back({catalog, ShownText(f.disk->record.disk_name()),
                                          Cp437ToUtf8(f.path->full_path), f.disk->index});
  }
}

int DuplicateFinder::Print(std::ostream& out, bool json) const {
  struct Found {
    const Group* group;
    double extra_bytes;
  };
  std::vector<Found> found;
  for (const Group& g : groups_) {
    // Every copy counts: on another disk, or in another folder of the same one.
    if (g.places.size() > 1) found.push_back({&g, g.size * static_cast<double>(g.places.size() - 1)});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.extra_bytes != b.extra_bytes) return a.extra_bytes > b.extra_bytes;
    return a.group->name < b.group->name;
  });
  for (const Found& f : found) {
    const Group& g = *f.group;
    const std::string copies = std::to_string(g.places.size());
    if (json) {
      out << "{\"name\": " << JsonString(g.name) << ", \"size\": " << WholeNumber(g.size)
          << ", \"date\": " << JsonString(DateKeyIso(static_cast<std::int16_t>(g.date_key)))
          << ", \"copies\": " << copies << ", \"extra_bytes\": " << WholeNumber(f.extra_bytes) << ", \"places\": [";
      for (std::size_t i = 0; i < g.places.size(); ++i) {
        const Place& p = g.places[i];
        out << (i ? ", " : "") << "{\"catalog\": " << JsonString(p.catalog) << ", \"disk\": " << JsonString(p.disk)
            << ", \"path\": " << JsonString(p.path) << "}";
      }
      out << "]}\n";
      continue;
    }
    out << g.name << ", " << WholeNumber(g.size) << " bytes, "
        << DateKeyIso(static_cast<std::int16_t>(g.date_key)) << ": " << copies << " copies, "
        << WholeNumber(f.extra_bytes) << " bytes in the extra copies\n";
    for (const Place& p : g.places) out << "\t" << p.catalog << "\t" << p.disk << "\t" << p.path << "\n";
  }
  return static_cast<int>(found.size());
}

}  // namespace ox5
