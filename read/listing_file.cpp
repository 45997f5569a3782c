// Main-menu item 3: writes the directory listing file (option 6, "-DIRLIST" by default) of a
// catalogued disk onto the disk in a drive of the user's choice, replacing an earlier one.
#include "read/listing_file.h"

#include <cmath>

#include "catalog/chain_walk.h"
#include "kit/number_text.h"
#include "kit/report_output.h"
#include "kit/screen.h"
#include "read/choosers.h"
#include "read/menu_functions.h"

namespace ox5 {

namespace {
constexpr std::size_t kLineWidth = 79;
constexpr int kChooseLocation = 300;
constexpr int kReplaceLocation = 301;
constexpr int kWriteLocation = 302;
// The dated columns before the description take 40 characters, so a description of 39 just fills
// the 79 of a line.
constexpr int kWidestDatedLayout = 39;

// Heading, rule and file lines all choose their layout through this one test, so the columns stay
// in step.
bool Dated(int width) { return width <= kWidestDatedLayout; }

// The listing's lines all have the same width.
class ListingWriter {
 public:
  explicit ListingWriter(ReportOutput& file) : file_(file) {}
  void Line(std::string_view text) { file_.Line(PadRight(text, kLineWidth)); }

 private:
  // Borrowed: the caller keeps the output alive and ends it after the last line.
  ReportOutput& file_;
};

// "  " + the description of a record that has one.
std::string DescriptionSuffix(CatalogStore& store, const Record& r) {
  // A reference of 0 means no description. Otherwise the read replaces the store's current
  // description record, so a pointer to an earlier one must not be used after this call.
  if (r.description_ref() == 0) return {};
  store.ReadDescription(r.description_ref());
  return "  " + store.description().description();
}

// The drive letter, or "" after Esc.
std::string AskDrive(Screen& screen) {
  const std::string question = "Place disk into a drive and enter the drive spec. (A-Z):";
  // Asks again until the answer is one capital letter from A to Z, so an empty result can only
  // mean Esc.
  for (;;) {
    screen.PrintAt(question, 13, 11);
    screen.Locate(13, 11 + static_cast<int>(question.size()) + 1);
    const EditResult r = screen.AskKey();
    if (r.ending_key == key::kEsc) return {};
    if (r.text.size() == 1 && r.text[0] >= 'A' && r.text[0] <= 'Z') return r.text;
  }
}

void WriteListing(ReadContext& ctx, const Record& disk, ReportOutput& file) {
  CatalogStore& store = ctx.store;
  // Taken once, before other description records are read, so that the whole listing keeps one
  // layout.
  const int width = store.description().width();
  ListingWriter out(file);
  out.Line(disk.disk_name() + DescriptionSuffix(store, disk));
  out.Line(std::string(kLineWidth, '='));
  out.Line(ListingHeading(width));
  out.Line(ListingRule(width));

  ChainWalk paths(store, kind::kPath);
  for (int p = disk.first_child(); paths.Read(store, p);) {
    // Both walks share the store's single current record. The path is copied because reading its
    // files overwrites that record, and its next link is still needed after the inner loop.
    const Record path = store.record();
    out.Line("");
    out.Line("Subdirectory:  " + path.dir_name() + DescriptionSuffix(store, path));
    out.Line(std::string(27, '-'));
    ChainWalk files(store, kind::kFile);
    for (int f = path.first_child(); files.Read(store, f);) {
      const Record entry = store.record();
      // Stays null for a file without a description. Otherwise it points into the store's own
      // record, which holds only until the next ReadDescription, so the line is built in the same
      // pass.
      const DescriptionRecord* desc = nullptr;
      if (entry.description_ref() != 0) {
        store.ReadDescription(entry.description_ref());
        desc = &store.description();
      }
      // Padded here as well as in the writer because the line is also shown on row 8, where the
      // blanks wipe out the rest of a longer line before it.
      const std::string line = PadRight(ListingFileLine(entry, desc, width), kLineWidth);
      out.Line(line);
      ctx.screen.PrintAt(line, 8, 1);
      f = entry.next();
    }
    // The loop ends on a broken chain just as it does at the chain's end; without this check a
    // damaged catalog would give a short listing that looks complete.
    if (files.damaged()) throw FileError(err::kCatalogDamaged, "listing");
    p = path.next();
  }
  if (paths.damaged()) throw FileError(err::kCatalogDamaged, "listing");
}
}  // namespace

std::string ListingHeading(int width) {
  return Dated(width) ? " FILE NAME    SIZE    DATE    CATEGORY               DESCRIPTION"
                      : " FILE NAME    KB   CATEGORY                    DESCRIPTION";
}

std::string ListingRule(int width) {
  return Dated(width) ? "------------ ------ -------- ---------- ---------------------------------------"
                      : "------------ ---- ----------  --------------------------------------------------";
}

std::string ListingFileLine(const Record& file, const DescriptionRecord* desc, int width) {
  // Ten blanks stand in for a missing category so that the description still starts in its column.
  const std::string category = desc ? desc->category() : std::string(10, ' ');
  const std::string description = PadRight(desc ? desc->description() : std::string(), static_cast<std::size_t>(width));
  std::string line = FileNameField(file) + " ";
  if (Dated(width)) {
    // The size field is 7 wide with a trailing blank: 12345 becomes " 12345 ".
    line += RightAligned(NumberText(file.file_size()) + " ", 7) + DateKeyText(file.date_key()) + " " + category + " ";
  } else {
    // Thousands of bytes, not units of 1024, in a field of 5: a size of 12345 becomes "  12 ".
    line += RightAligned(NumberText(std::round(file.file_size() / 1000)) + " ", 5) + category + "  ";
  }
  return line + description;
}

void GiveListingFile(ReadContext& ctx) {
  CatalogStore& store = ctx.store;
  Screen& screen = ctx.screen;
  for (;;) {
    ctx.trap.At(kChooseLocation);
    if (ChooseDisk(ctx) == kChooserEscaped) return;
    store.ReadRecord(store.current_disk());
    // Copied because writing the listing reads path and file records through the same store.
    const Record disk = store.record();
    if (disk.child_count() == 0) screen.ShowMessageAndReturn("No FILEs in directory");
    store.OpenCatalog();
    store.OpenDescriptions();
    screen.WipeToBand();
    const std::string drive = AskDrive(screen);
    // Esc at the drive question goes back to choosing a disk; Esc in the chooser leaves the
    // function.
    if (drive.empty()) continue;

    const std::string& name = ctx.options[opt::kListingName];
    screen.ClearInside(10, 16);
    screen.PrintAt("Saving as " + name, 13, 30);
    // With no backslash after the colon, as in "A:-DIRLIST", DOS puts the file in the drive's
    // current directory.
    const std::string file_path = drive + ":" + name;
    ctx.trap.At(kReplaceLocation);
    if (ctx.dos().Exists(file_path)) ctx.dos().Delete(file_path);
    ReportOutput file(ctx.pc, ctx.dos().Open(file_path, OpenMode::kOutput));
    ctx.trap.At(kWriteLocation);
    WriteListing(ctx, disk, file);
    file.End();
    return;
  }
}

}  // namespace ox5
