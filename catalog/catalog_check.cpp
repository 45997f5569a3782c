// The walk of the check tool: every chain followed with its links checked against
// record_count, every record reached at most once, then the counters, the free lists and
// the description references compared with what the walk found.
#include "catalog/catalog_check.h"

#include "catalog/catalog_journal.h"
#include "catalog/chain_walk.h"
#include "catalog/path_order.h"
#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"

#include <algorithm>
#include <cstdio>

namespace ox5 {

namespace {

// Shows a kind byte so that it can be read in a report: a printable character in quotes, zero as
// 0, others in hex, so a blank is 20h. The cast to unsigned char keeps a byte from 80h up at two
// digits where char is signed.
std::string KindText(char k) {
  if (k >= 0x21 && k <= 0x7E) return std::string("\"") + k + "\"";
  if (k == 0) return "0";
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", static_cast<unsigned char>(k));
  return text;
}

std::string Num(int v) { return std::to_string(v); }

// Walks one catalog once. Run follows the disk, path and file chains, then the free list, and
// marks in reached_ what it meets; the later checks build on those marks and on the tree collected
// so far. Faults are gathered as violations instead of stopping the check, except where the header
// is too damaged to go on. Run moves the tree out, so a Walker serves for a single call.
class Walker {
 public:
  // long_names: those of catalog, or of the files it was made from by applying their journal.
  Walker(const CatalogBytes& catalog, const LongNames& long_names) : c_(catalog), long_names_(long_names) {}

  // The order of the steps matters: the long names are settled before the paths that show them,
  // the chains are walked before the free list so that a record on both is reported there, and the
  // unreached records are sought after both.
  CatalogTree Run() {
    const std::size_t size = c_.dta.size();
    if (size < kRecordSize) {
      Report(0, "the file holds no header record (length " + std::to_string(size) + ")");
      return std::move(tree_);
    }
    // A file longer than any catalog is held only as far as a link can reach.
    const std::uint64_t length = c_.dta_length != 0 ? c_.dta_length : size;
    // With a file held in part, size is that of the part, so its remainder and its record count
    // say nothing about the file; both comparisons are left out.
    if (c_.dta_length != 0) {
      Report(0, "file length " + std::to_string(length) + " is more than a catalog can hold (" +
                    std::to_string(kMaxRecords) + " records of 32 bytes); only those records were read");
    } else if (size % kRecordSize != 0) {
      Report(0, "file length " + std::to_string(size) + " is not a whole number of 32-byte records");
    }
    const Record header = At(0);
    tree_.header = header;
    if (header.kind() != kind::kHeader) Report(0, "kind " + KindText(header.kind()) + ", expected \"H\"");
    n_ = header.record_count();
    // A count below 1 would leave reached_ without even the header's element, and a negative one
    // would turn into a huge size.
    if (n_ < 1) {
      Report(0, "record_count " + Num(n_));
      return std::move(tree_);
    }
    // Rounds down: 100 bytes hold 3 whole records, and the 4 bytes left over are not read as a
    // record.
    const auto file_records = static_cast<int>(size / kRecordSize);
    if (file_records != n_ && c_.dta_length == 0) {
      Report(0, "record_count " + Num(n_) + " but the file holds " + Num(file_records) + " records");
    }
    if (header.next() != 0 || header.prev() != 0) {
      Report(0, "next " + Num(header.next()) + " and prev " + Num(header.prev()) + ", expected 0");
    }
    reached_.assign(static_cast<std::size_t>(n_), false);
    reached_[0] = true;
    // WalkDisk asks LongNameOf for each path, which needs this table filled.
    HoldLongNames(file_records);

    const Chain disks = Follow(0, header.first_disk(), kind::kDisk, 0, "disk chain", "first_disk");
    // A chain cut short by a fault has already been reported, and its length would give a second,
    // misleading message.
    if (disks.complete && static_cast<int>(disks.members.size()) != header.disk_count()) {
      Report(0, "disk_count " + Num(header.disk_count()) + " but the disk chain holds " +
                    Num(static_cast<int>(disks.members.size())) + " records");
    }
    for (const int d : disks.members) tree_.disks.push_back(WalkDisk(d));
    // The free list shares reached_ with the chains, so a record in use that is also listed as
    // free shows up here.
    WalkFreeList(header);
    CompareCounters(header);
    ReportUnreached();
    CheckDescriptions(header);
    return std::move(tree_);
  }

 private:
  struct Chain {
    std::vector<int> members;
    bool complete = true;  // the walk reached a 0 link, not a fault
  };

  // i must not be negative: the cast would wrap it round, and -1 gives an offset that passes the
  // bounds test. Links are therefore put through InRange first.
  Record At(int i) const {
    Record r;
    const auto offset = static_cast<std::size_t>(i) * kRecordSize;
    if (offset + kRecordSize <= c_.dta.size()) {
      r = Record(std::span<const std::uint8_t, kRecordSize>(c_.dta.data() + offset, kRecordSize));
    }
    return r;  // records the file lacks read as zero bytes
  }
  // Excludes 0, which is the header's index and, as a link, the end of a chain. The limit is the
  // header's record_count, not the file's length, so a record in range may still be lacking in the
  // file.
  bool InRange(int i) const { return i >= 1 && i < n_; }

  void Report(int index, std::string text) {
    tree_.violations.push_back({Violation::File::kCatalog, index, std::move(text)});
  }
  void ReportDescription(int n, std::string text) {
    tree_.violations.push_back({Violation::File::kDescriptions, n, std::move(text)});
  }
  std::string OutsideText(int i) const { return Num(i) + " is outside the catalog (record_count " + Num(n_) + ")"; }

  // Follows one sibling chain from its owner's first link. A record reached twice ends it
  // before it could run longer than the catalog; a wrong parent or prev is reported and the
  // chain followed on, since the check reports every fault it can reach.
  Chain Follow(int owner, int first, char kind, int parent, const std::string& name, const std::string& first_link) {
    Chain chain;
    int before = 0;
    ChainWalk walk(n_, kind);
    for (int i = first; walk.Enter(i);) {
      // A bad link is reported at the record that holds it: the owner for the first link, the
      // previous sibling for the others.
      const int from = before == 0 ? owner : before;
      const std::string link = before == 0 ? first_link : "next";
      if (!InRange(i)) {
        Report(from, link + " " + OutsideText(i));
        chain.complete = false;
        break;
      }
      // The marks are shared by all chains, so this catches both a circle such as 5, 6, 5 and a
      // record that another disk or path already holds.
      if (reached_[i]) {
        Report(from, link + " " + Num(i) + " leads to a record already reached (a circle or a shared record)");
        chain.complete = false;
        break;
      }
      const Record r = At(i);
      // A record of the wrong kind is left unmarked, as the walk leaves it before reached_ is set.
      // Its proper chain can still claim it later; otherwise ReportUnreached or the free list
      // accounts for it.
      if (!walk.Holds(r)) {
        Report(i, "kind " + KindText(r.kind()) + " in the " + name + ", expected " + KindText(kind));
        chain.complete = false;
        break;
      }
      reached_[i] = true;
      if (r.parent() != parent) Report(i, "parent " + Num(r.parent()) + ", expected " + Num(parent));
      // before is still 0 at the first member, so the first sibling must have prev 0 and not its
      // owner's index.
      if (r.prev() != before) Report(i, "prev " + Num(r.prev()) + ", expected " + Num(before));
      chain.members.push_back(i);
      before = i;
      i = r.next();
    }
    return chain;
  }

  void CompareChildCount(int owner, const Record& r, const Chain& chain, const std::string& name) {
    const auto length = static_cast<int>(chain.members.size());
    // As with disk_count, the length means something only when the chain was followed to its end.
    if (chain.complete && r.child_count() != length) {
      Report(owner, "child_count " + Num(r.child_count()) + " but its " + name + " holds " + Num(length) + " records");
    }
  }

  // Takes the paths in chain order and completes each with its files before going on to the next.
  // That order carries the directory structure, since a path's parent directory is found from the
  // levels of the records before it.
  CatalogTree::Disk WalkDisk(int d) {
    CatalogTree::Disk disk{d, At(d), {}};
    const Chain paths =
        Follow(d, disk.record.first_child(), kind::kPath, d, "path chain of disk " + Num(d), "first_child");
    CompareChildCount(d, disk.record, paths, "path chain");
    std::vector<std::string> names;       // the directory names of the levels above, for full paths
    std::vector<std::string> long_names;  // the same with the long names where they hold
    // Stands for no path yet, one below the root's level 0.
    int last_level = -1;
    for (std::size_t k = 0; k < paths.members.size(); ++k) {
      const int p = paths.members[k];
      CatalogTree::Path path{p, At(p), {}, {}};
      const int level = path.record.level();
      const PathOrderFaults order = PathOrderOf(last_level, path.record);
      if (order.first_not_root) {
        Report(p, "the first path of disk " + Num(d) + " is not the root (level " + Num(level) + ")");
      } else if (order.second_root) {
        Report(p, "a second level-0 path on disk " + Num(d));
      } else if (order.level_skipped) {
        Report(p, "level " + Num(level) + " follows level " + Num(last_level) + ": a level is missing");
      }
      if (order.blank_name) Report(p, "a blank directory name at level " + Num(level));
      // Set even after a fault, so that the next path is measured against this one and not against
      // the last good one.
      last_level = level;
      const std::string shown = TrimRight(path.record.dir_name());
      path.full_path = FullPath(names, level, shown);
      // Valid because HoldLongNames has run. The long names keep a list of their own beside names,
      // since that one holds CP437 and this one UTF-8; a directory without a long name enters it
      // converted.
      const std::string_view long_name = tree_.LongNameOf(p);
      // A host name that is no UTF-8 shows its other bytes as replacement marks.
      path.long_path = FullPath(long_names, level, long_name.empty() ? Cp437ToUtf8(shown) : Utf8Shown(long_name));

      const Chain files =
          Follow(p, path.record.first_child(), kind::kFile, p, "file chain of path " + Num(p), "first_child");
      CompareChildCount(p, path.record, files, "file chain");
      path.files.reserve(files.members.size());
      for (const int f : files.members) {
        const Record file = At(f);
        // A file is the lowest level, so its child fields must be 0. They are reported but not
        // followed.
        if (file.first_child() != 0) Report(f, "first_child " + Num(file.first_child()) + " in a file record");
        if (file.child_count() != 0) Report(f, "child_count " + Num(file.child_count()) + " in a file record");
        path.files.push_back({f, file});
      }
      disk.paths.push_back(std::move(path));
    }
    return disk;
  }

  // The full path of a path record: the names of the nearest earlier records one level up.
  static std::string FullPath(std::vector<std::string>& names, int level, const std::string& name) {
    // Cuts off the deeper levels of an earlier branch and adds empty names for levels skipped.
    // After \GAMES\SUB, a level-1 DOCS leaves two entries and gives \DOCS; a level-2 SUB straight
    // after the root gives \?\SUB.
    names.resize(static_cast<std::size_t>(level) + 1);
    names[static_cast<std::size_t>(level)] = name;
    // The root's own name is stored but does not appear in a path, as the loop below starts at
    // level 1.
    if (level == 0) return "\\";
    std::string full;
    for (int l = 1; l <= level; ++l) {
      full +=
          "\\" + (names[static_cast<std::size_t>(l)].empty() ? std::string("?") : names[static_cast<std::size_t>(l)]);
    }
    return full;
  }

  // The entries that still hold: the record at the entry's index, inside the header's
  // record_count and the file, has the entry's kind, name field and parent. Each other one is
  // a note.
  void HoldLongNames(int file_records) {
    if (long_names_.empty()) return;
    // Points into the caller's long names, so these must outlive the tree. It stays null when
    // there are none, and long_name_holds then stays empty.
    tree_.long_names = &long_names_;
    tree_.long_name_holds.assign(static_cast<std::size_t>(n_), false);
    for (const auto& [index, entry] : long_names_) {
      // Both limits are needed: the header may count records the file lacks, and the file may hold
      // records the header does not count.
      const bool in_file = index > 0 && index < n_ && index < file_records;
      const Record r = in_file ? At(index) : Record();
      if (in_file && r.kind() == entry.kind && r.parent() == entry.parent && RecordNameView(r) == entry.name) {
        tree_.long_name_holds[static_cast<std::size_t>(index)] = true;
      } else {
        NoteStaleLongName(index, entry);
      }
    }
  }

  // An entry of the .DTL that the records no longer bear out, with what changed.
  void NoteStaleLongName(int index, const LongNameView& entry) {
    const std::string made_for = entry.kind == kind::kPath ? "path" : "file";
    std::string why;
    // Names the first difference in the order range, kind, name, parent. The last branch needs no
    // test, since HoldLongNames sends here only entries that failed one of the four. A record the
    // header counts but the file lacks reads as zero bytes and is described by its kind, 0.
    if (!InRange(index)) {
      why = "the record is outside the catalog (record_count " + Num(n_) + ")";
    } else if (const Record r = At(index); r.kind() != entry.kind) {
      why = "the record is of kind " + KindText(r.kind()) + " now; it was made for a " + made_for;
    } else if (RecordNameView(r) != entry.name) {
      why = "the record is named " + ShownNameField(r.kind(), RecordNameField(r)) + " now; it was made for " +
            ShownNameField(entry.kind, entry.name);
    } else {
      why = "the record's parent is " + Num(r.parent()) + " now; it was made under " + Num(entry.parent);
    }
    tree_.notes.push_back("record " + Num(index) + ": the long name \"" + Utf8Shown(entry.host_name) +
                          "\" no longer holds: " + why);
  }

  // A name field as the tree shows it, quoted: "README.TXT", "GAMES".
  static std::string ShownNameField(char k, std::string_view field) {
    return "\"" + (k == kind::kFile ? Cp437ToUtf8(DottedName(field)) : ShownText(std::string(field))) + "\"";
  }

  // Only the next links are followed: parent and prev are not checked on free records. A record of
  // the wrong kind is reported and the list followed on.
  void WalkFreeList(const Record& header) {
    int count = 0;
    bool complete = true;
    int before = 0;
    for (int i = header.free_head(); i != 0;) {
      const int from = before;
      const std::string link = before == 0 ? "free_head" : "next";
      if (!InRange(i)) {
        Report(from, link + " " + OutsideText(i));
        complete = false;
        break;
      }
      // Also what ends the loop: each round marks a record not marked before, so there are fewer
      // rounds than record_count.
      if (reached_[i]) {
        Report(from, link + " " + Num(i) +
                         " leads to a record already reached (the free list runs in a circle or into a chain)");
        complete = false;
        break;
      }
      const Record r = At(i);
      if (r.kind() != kind::kFree) Report(i, "kind " + KindText(r.kind()) + " on the free list, expected \"D\"");
      reached_[i] = true;
      ++count;
      before = i;
      i = r.next();
    }
    if (complete && count != header.free_count()) {
      Report(0, "free_count " + Num(header.free_count()) + " but the free list holds " + Num(count) + " records");
    }
  }

  // Counts by kind over the whole record range, whether or not a chain reaches the record. A disk
  // lost from its chain thus disagrees with the chain's length in Run but may still agree with
  // disk_count here.
  void CompareCounters(const Record& header) {
    int disks = 0, paths = 0, files = 0;
    for (int i = 1; i < n_; ++i) {
      switch (At(i).kind()) {
        case kind::kDisk: ++disks; break;
        case kind::kPath: ++paths; break;
        case kind::kFile: ++files; break;
        default: break;
      }
    }
    auto compare = [this](const char* field, int stored, int counted, const char* what) {
      if (stored != counted) {
        Report(0, std::string(field) + " " + Num(stored) + " but the catalog holds " + Num(counted) + " " + what);
      }
    };
    compare("disk_count", header.disk_count(), disks, "disk records");
    compare("path_count", header.path_count(), paths, "path records");
    compare("file_count", header.file_count(), files, "file records");
  }

  // A run of such records of one kind is one violation with its length: a catalog whose
  // header lost its chains must not print a line for each of 32,767 records.
  void ReportUnreached() {
    // Relies on the chains and the free list having been walked. If records 5, 6 and 7 are
    // unreached and of one kind, record 5 is reported with "(and the 2 records after it)" and the
    // scan goes on at 8.
    for (int i = 1; i < n_;) {
      if (reached_[i]) {
        ++i;
        continue;
      }
      const char k = At(i).kind();
      int last = i;
      while (last + 1 < n_ && !reached_[last + 1] && At(last + 1).kind() == k) ++last;
      Report(i, "kind " + KindText(k) + ", on no chain and not on the free list" + Following(last - i));
      i = last + 1;
    }
  }

  static std::string Following(int more) { return more == 0 ? "" : " (and the " + Num(more) + " records after it)"; }

  void CheckDescriptions(const Record& header) {
    const int length = DescRecordLengthOf(header);
    // The length is the divisor and the step for all that follows, so without a usable one nothing
    // more of the description file can be checked.
    if (!IsDescRecordLength(length)) {
      Report(0, "desc_record_length " + Num(header.desc_record_length()) + " is outside 15-64");
      return;
    }
    const auto l = static_cast<std::size_t>(length);
    int records = 0;  // whole records in the .DT2
    if (c_.dt2) {
      const std::uint64_t size = c_.dt2_length != 0 ? c_.dt2_length : c_.dt2->size();
      // Rounded down and taken from the bytes in memory, so that any number from 1 to records can
      // be read without passing the end of dt2.
      records = static_cast<int>(c_.dt2->size() / l);  // the records held in memory
      if (size % l != 0) {
        ReportDescription(
            0, "file length " + std::to_string(size) + " is not a whole number of " + Num(length) + "-byte records");
      }
      // desc_record_count is held against the length rounded to the nearest record, unlike records
      // above: with 40-byte records, 1030 bytes count as 26 and 1010 bytes as 25.
      const auto rounded = static_cast<std::int64_t>((size + l / 2) / l);
      if (header.desc_record_count() != rounded) {
        Report(0, "desc_record_count " + Num(header.desc_record_count()) + " but the .DT2 holds " +
                      std::to_string(rounded) + " records");
      }
    } else if (header.desc_record_count() != 0) {
      Report(0, "desc_record_count " + Num(header.desc_record_count()) + " but there is no .DT2");
    }
    // The kind is the first byte of a record, and numbers start at 1. Callers make sure that dt2
    // is present and n lies within 1 to records.
    auto kind_of = [&](int n) { return static_cast<char>((*c_.dt2)[static_cast<std::size_t>(n - 1) * l]); };

    // Live entries: the header and everything reached through the chains.
    std::vector<int> owner(static_cast<std::size_t>(records) + 1, -1);
    // Checks one entry's reference and enters the entry as owner of that description, so that a
    // second entry naming it is reported with the first one's index. A reference of 0 means no
    // description.
    auto check_ref = [&](int index, const Record& r) {
      const int d = r.description_ref();
      if (d == 0) return;
      if (!c_.dt2) {
        Report(index, "description_ref " + Num(d) + " but there is no .DT2");
      } else if (d < 1 || d > records) {
        Report(index, "description_ref " + Num(d) + " is outside the .DT2 (" + Num(records) + " records)");
      } else {
        // The owner is still entered after a wrong kind, so sharing such a record is reported as
        // well.
        if (kind_of(d) != kind::kDescription) {
          Report(index,
                 "description_ref " + Num(d) + " names a record of kind " + KindText(kind_of(d)) + ", expected \"S\"");
        }
        // Tests for 0 and up because the header, index 0, can own a description; -1 marks one
        // without an owner.
        if (owner[static_cast<std::size_t>(d)] >= 0) {
          Report(index,
                 "description_ref " + Num(d) + " is also used by record " + Num(owner[static_cast<std::size_t>(d)]));
        } else {
          owner[static_cast<std::size_t>(d)] = index;
        }
      }
    };
    check_ref(0, tree_.header);
    for (const auto& disk : tree_.disks) {
      check_ref(disk.index, disk.record);
      for (const auto& path : disk.paths) {
        check_ref(path.index, path.record);
        for (const auto& file : path.files) check_ref(file.index, file.record);
      }
    }

    // From here on kind_of reads dt2, so a catalog without one has to stop here.
    if (!c_.dt2) {
      if (header.desc_free_head() != 0) {
        Report(0, "desc_free_head " + Num(header.desc_free_head()) + " but there is no .DT2");
      }
      return;
    }
    for (int n = 1; n <= records;) {
      const char k = kind_of(n);
      int last = n;
      while (last < records && kind_of(last + 1) == k) ++last;
      if (k != kind::kDescription && k != kind::kFree) {
        ReportDescription(n, "kind " + KindText(k) + ", expected \"S\" or \"D\"" + Following(last - n));
      }
      n = last + 1;
    }
    // Separate from reached_, which is indexed by catalog records and not by description numbers.
    std::vector<bool> on_chain(static_cast<std::size_t>(records) + 1, false);
    int count = 0;
    bool complete = true;
    int before = 0;
    for (int n = header.desc_free_head(); n != 0;) {
      // The first link lies in the catalog's header, the later ones in description records, so the
      // fault is reported against the file that holds the link.
      auto report_link = [&](const std::string& text) {
        if (before == 0) {
          Report(0, "desc_free_head " + text);
        } else {
          ReportDescription(before, "next_free " + text);
        }
      };
      if (n < 1 || n > records) {
        report_link(Num(n) + " is outside the .DT2 (" + Num(records) + " records)");
        complete = false;
        break;
      }
      if (on_chain[static_cast<std::size_t>(n)]) {
        report_link(Num(n) + " leads back into the free chain (a circle)");
        complete = false;
        break;
      }
      on_chain[static_cast<std::size_t>(n)] = true;
      // Reported but followed on, as in WalkFreeList.
      if (kind_of(n) != kind::kFree) {
        ReportDescription(n, "kind " + KindText(kind_of(n)) + " on the free chain, expected \"D\"");
      }
      ++count;
      before = n;
      // The link to the next free record is a signed 16-bit number at bytes 3 and 4, low byte
      // first: 05 00 is record 5, and FF FF becomes -1, which the range test reports. The smallest
      // allowed length, 15, keeps both bytes inside the record.
      const std::size_t at = static_cast<std::size_t>(n - 1) * l + 3;
      n = static_cast<std::int16_t>((*c_.dt2)[at] | ((*c_.dt2)[at + 1] << 8));
    }
    if (complete && count != header.desc_free_count()) {
      Report(0, "desc_free_count " + Num(header.desc_free_count()) + " but the free chain holds " + Num(count) +
                    " records");
    }
  }

  // Both references must stay valid while Run works; the tree keeps a pointer to the long names
  // beyond that.
  const CatalogBytes& c_;
  const LongNames& long_names_;
  // The header's record_count, which limits links and sizes reached_. It is 0 until Run has read
  // the header.
  int n_ = 0;
  // By record index, set when a chain or the free list takes the record in. Shared by all the
  // walks, which is how records in two places are found.
  std::vector<bool> reached_;
  CatalogTree tree_;
};

}  // namespace

// The size test also covers a catalog without long names, where the table is empty and long_names
// is null. Find needs no check for a missing entry, because flags are set only for indexes taken
// from those same long names.
std::string_view CatalogTree::LongNameOf(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= long_name_holds.size() ||
      !long_name_holds[static_cast<std::size_t>(index)]) {
    return {};
  }
  return long_names->Find(index)->host_name;
}

std::size_t CatalogTree::LongNameCount() const {
  return static_cast<std::size_t>(std::count(long_name_holds.begin(), long_name_holds.end(), true));
}

std::string ViolationText(const Violation& violation) {
  // Index 0 means the file as a whole here, since description numbers start at 1; in the catalog
  // file, 0 is the header record.
  if (violation.file == Violation::File::kDescriptions) {
    if (violation.index == 0) return "description file: " + violation.text;
    return "description " + std::to_string(violation.index) + ": " + violation.text;
  }
  return "record " + std::to_string(violation.index) + ": " + violation.text;
}

CatalogBytes AfterJournal(const CatalogBytes& catalog, int* frames) {
  // Works on a copy, so the caller's bytes stay as they were read, and drops the journal from it
  // so that it is not applied a second time.
  CatalogBytes after = catalog;
  after.journal.reset();
  // Without a journal, *frames is left untouched, so a caller that passes it should set it
  // beforehand.
  if (!catalog.journal) return after;
  const std::vector<std::uint8_t>& journal = *catalog.journal;
  const JournalReading reading = ApplyJournal(
      journal.size(),
      [&journal](std::uint64_t offset, std::span<std::uint8_t> out) {
        // Copies without a bounds test, relying on requests that stay within the journal.size()
        // passed above.
        std::copy_n(journal.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
      },
      after.dta, after.dt2);
  after.journal_frames = reading.frames;
  if (frames) *frames = reading.frames;
  return after;
}

CatalogTree WalkCatalog(const CatalogBytes& catalog) {
  if (catalog.journal) {
    // The journal leaves the long names alone: the tree keeps pointing into catalog's.
    const CatalogBytes after = AfterJournal(catalog);
    // after lives only until this return, long enough for Run, which is why the long names are
    // taken from catalog.
    return Walker(after, catalog.long_names).Run();
  }
  return Walker(catalog, catalog.long_names).Run();
}

std::vector<Violation> CheckCatalog(const CatalogBytes& catalog) { return WalkCatalog(catalog).violations; }

// Reads the bytes as given, without applying a journal. A number of 3 with 40-byte records starts
// at byte 80 and needs 120 bytes in dt2; where a check fails, both texts are empty.
DescriptionText DescriptionOf(const CatalogBytes& catalog, int description_ref) {
  if (description_ref < 1 || !catalog.dt2 || catalog.dta.size() < kRecordSize) return {};
  const Record header(std::span<const std::uint8_t, kRecordSize>(catalog.dta.data(), kRecordSize));
  const int length = DescRecordLengthOf(header);
  if (!IsDescRecordLength(length)) return {};
  const auto offset = static_cast<std::size_t>(description_ref - 1) * static_cast<std::size_t>(length);
  if (offset + static_cast<std::size_t>(length) > catalog.dt2->size()) return {};
  DescriptionRecord d(length);
  std::copy_n(catalog.dt2->begin() + static_cast<std::ptrdiff_t>(offset), length, d.bytes().begin());
  // A record that is not a live description, such as one on the free chain, gives empty texts
  // instead of its leftover bytes.
  if (d.kind() != kind::kDescription) return {};
  return {d.category(), d.description()};
}

}  // namespace ox5
