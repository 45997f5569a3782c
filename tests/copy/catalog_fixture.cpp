/*
 * Turns a FixtureCatalog tree into the bytes of a catalog pair on disk and reads such a pair back
 * for checking. The tree is first flattened into a vector of nodes that refer to each other by
 * position. WriteFixture then chooses a file order for the layout, numbers the nodes by it, and
 * only after that fills in links, descriptions and header counts, since each of these steps uses
 * the numbers set before it. ReadPair loads the two files again, and Violations turns the
 * checker's findings into text that a test can compare.
 */
#include "tests/copy/catalog_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "catalog/records.h"

namespace ox5::testing {

namespace {
struct Node {
  Record record;
  // Position in the node vector, not a record number; -1 marks the header, which has no parent.
  int parent = -1;
  std::vector<int> children;
  std::string category, description;
  bool described = false;
  // Record number in the .DTA, known only once WriteFixture has fixed the order; links written to
  // the file use this and never the vector position.
  int index = 0;
};

void Describe(Node& node, const std::string& category, const std::string& description) {
  node.category = category;
  node.description = description;
  node.described = !category.empty() || !description.empty();
}

// Flattens the tree depth first with the header at 0. Children are named by position because
// push_back may move the nodes, which would break pointers or references to them.
std::vector<Node> Nodes(const FixtureCatalog& c) {
  std::vector<Node> nodes(1);
  nodes[0].record.set_kind(kind::kHeader);
  // Does not go through Describe: a header asked to have a description gets a record even when
  // both its texts are empty.
  if (c.header_description) {
    nodes[0].described = true;
    nodes[0].category = c.header_category;
    nodes[0].description = c.header_text;
  }
  for (const FixtureDisk& d : c.disks) {
    Node disk;
    disk.record.set_kind(kind::kDisk);
    disk.record.set_disk_name(d.name);
    disk.record.set_disk_type(d.disk_type);
    disk.record.set_free_kb(d.free_kb);
    disk.parent = 0;
    Describe(disk, d.category, d.description);
    const int disk_id = static_cast<int>(nodes.size());
    nodes.push_back(disk);
    nodes[0].children.push_back(disk_id);
    for (const FixturePath& p : d.paths) {
      Node path;
      path.record.set_kind(kind::kPath);
      path.record.set_dir_name(p.name);
      path.record.set_level(p.level);
      path.record.set_total_size(p.total_size);
      path.parent = disk_id;
      Describe(path, p.category, p.description);
      const int path_id = static_cast<int>(nodes.size());
      nodes.push_back(path);
      // The local disk was copied into the vector before its paths were known, so the child has to
      // be added to the stored copy.
      nodes[static_cast<std::size_t>(disk_id)].children.push_back(path_id);
      for (const FixtureEntry& f : p.files) {
        Node file;
        file.record.set_kind(kind::kFile);
        file.record.set_file_name(f.name);
        file.record.set_file_ext(f.ext);
        file.record.set_attributes(f.attributes);
        file.record.set_date_key(f.date_key);
        file.record.set_file_size(f.size);
        file.parent = path_id;
        Describe(file, f.category, f.description);
        const int file_id = static_cast<int>(nodes.size());
        nodes.push_back(file);
        nodes[static_cast<std::size_t>(path_id)].children.push_back(file_id);
      }
    }
  }
  return nodes;
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

void WriteFixture(const std::filesystem::path& base, const FixtureCatalog& c, Layout layout) {
  std::vector<Node> nodes = Nodes(c);
  const Node& header = nodes[0];

  // Place the records: -1 in the order stands for a free record.
  std::vector<int> order{0};
  // Example with disks A and B, each with one path holding one file. Compact gives header 0, A 1,
  // B 2, A's path 3 and file 4, B's path 5 and file 6. Scattered gives header 0, B 1, its path 2
  // and file 3, free 4, A 5, its path 6 and file 7, free 8.
  const std::vector<int>& disks = header.children;
  if (layout == Layout::kCompact) {
    order.insert(order.end(), disks.begin(), disks.end());
    for (int d : disks)
      for (int p : nodes[static_cast<std::size_t>(d)].children) {
        order.push_back(p);
        for (int f : nodes[static_cast<std::size_t>(p)].children) order.push_back(f);
      }
  } else {
    for (auto d = disks.rbegin(); d != disks.rend(); ++d) {
      order.push_back(*d);
      for (int p : nodes[static_cast<std::size_t>(*d)].children) {
        order.push_back(p);
        for (int f : nodes[static_cast<std::size_t>(p)].children) order.push_back(f);
        order.push_back(-1);
      }
    }
  }
  std::vector<int> free_indexes;
  // Every node needs its number before any link is made, because a next sibling or a first child
  // may stand anywhere in the file.
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] < 0) {
      free_indexes.push_back(static_cast<int>(i));
    } else {
      nodes[static_cast<std::size_t>(order[i])].index = static_cast<int>(i);
    }
  }

  // Links and counts.
  for (Node& n : nodes) {
    if (n.parent >= 0) n.record.set_parent(nodes[static_cast<std::size_t>(n.parent)].index);
    if (n.record.kind() == kind::kDisk) n.record.set_parent(0);
    const auto& kids = n.children;
    // 0 can mean "none" in the links because record 0 is the header, which is nobody's child or
    // sibling.
    n.record.set_first_child(kids.empty() ? 0 : nodes[static_cast<std::size_t>(kids[0])].index);
    n.record.set_child_count(static_cast<int>(kids.size()));
    for (std::size_t k = 0; k < kids.size(); ++k) {
      Record& r = nodes[static_cast<std::size_t>(kids[k])].record;
      r.set_prev(k == 0 ? 0 : nodes[static_cast<std::size_t>(kids[k - 1])].index);
      r.set_next(k + 1 < kids.size() ? nodes[static_cast<std::size_t>(kids[k + 1])].index : 0);
    }
  }

  // Descriptions in file order; a scattered catalog has one freed record among them.
  const int length = c.desc_width + kDescHeaderSize;
  std::vector<DescriptionRecord> dt2;
  int desc_free_head = 0;
  auto describe = [&](Node& n, int owner) {
    if (!n.described) return;
    // True at most once, just before the third description: the freed record becomes number 3 and
    // that description number 4. With fewer than three descriptions none is freed.
    if (layout == Layout::kScattered && dt2.size() == 2) {
      DescriptionRecord freed(length);
      freed.Fill('D');
      freed.set_next_free(0);
      dt2.push_back(freed);
      desc_free_head = static_cast<int>(dt2.size());
    }
    DescriptionRecord d(length);
    d.set_kind(kind::kDescription);
    d.set_owner(owner);
    d.set_category(n.category);
    d.set_description(n.description);
    dt2.push_back(d);
    // References count from 1, so the size after the push is the number of the record just added.
    n.record.set_description_ref(static_cast<int>(dt2.size()));
  };
  // The header goes first and passes owner 1, although its own record number is 0.
  describe(nodes[0], 1);
  for (int id : order)
    if (id > 0) describe(nodes[static_cast<std::size_t>(id)], nodes[static_cast<std::size_t>(id)].index);

  Record& h = nodes[0].record;
  int paths = 0, files = 0;
  for (const Node& n : nodes) {
    paths += n.record.kind() == kind::kPath;
    files += n.record.kind() == kind::kFile;
  }
  h.set_record_count(static_cast<int>(order.size()));
  h.set_first_disk(disks.empty() ? 0 : nodes[static_cast<std::size_t>(disks[0])].index);
  h.set_path_count(paths);
  h.set_file_count(files);
  // The last free record heads the list and each points to the one before it: with free records 4
  // and 8, the head is 8, 8 leads to 4, and 4 ends the list with 0.
  h.set_free_head(free_indexes.empty() ? 0 : free_indexes.back());
  h.set_free_count(static_cast<int>(free_indexes.size()));
  h.set_desc_free_head(desc_free_head);
  h.set_desc_free_count(desc_free_head != 0 ? 1 : 0);
  h.set_desc_record_count(static_cast<int>(dt2.size()));
  h.set_desc_record_length(length);
  h.set_disk_count(static_cast<int>(disks.size()));

  std::vector<std::uint8_t> dta(order.size() * kRecordSize, 0);
  for (std::size_t i = 0; i < order.size(); ++i) {
    Record r;
    if (order[i] >= 0) {
      r = nodes[static_cast<std::size_t>(order[i])].record;
    } else {  // a deleted file, pushed on the free list
      r.set_kind(kind::kFree);
      r.set_file_name("GONE");
      const auto at = std::find(free_indexes.begin(), free_indexes.end(), static_cast<int>(i));
      r.set_next(at == free_indexes.begin() ? 0 : *(at - 1));
    }
    std::copy(r.bytes().begin(), r.bytes().end(), dta.begin() + static_cast<std::ptrdiff_t>(i * kRecordSize));
  }
  WriteBytes(base.string() + ".DTA", dta);
  if (!dt2.empty()) {
    std::vector<std::uint8_t> bytes;
    for (const DescriptionRecord& d : dt2) bytes.insert(bytes.end(), d.bytes().begin(), d.bytes().end());
    WriteBytes(base.string() + ".DT2", bytes);
  }
}

CatalogBytes ReadPair(const std::filesystem::path& base) {
  CatalogBytes c;
  c.dta = ReadBytes(base.string() + ".DTA");
  // dt2 stays unset when there is no such file, which keeps a missing .DT2 distinct from an empty
  // one.
  if (std::filesystem::exists(base.string() + ".DT2")) c.dt2 = ReadBytes(base.string() + ".DT2");
  return c;
}

std::string Violations(const CatalogBytes& catalog) {
  std::string text;
  for (const Violation& v : CheckCatalog(catalog)) text += ViolationText(v) + "\n";
  return text;
}

}  // namespace ox5::testing
