// Examine: "P" on the disk list prints the list of disks with their descriptions, 54 to a
// page under a heading with the catalog's name, the date and the page number.
#include "kit/number_text.h"
#include "kit/screen.h"
#include "read/examine.h"
#include "read/printed_lists.h"

namespace ox5 {

namespace {
constexpr int kLastLineOfPage = 57;
constexpr std::size_t kDescriptionWidth = 44;
constexpr int kPrintLocation = 510;

// "06-15-1990": the system date, month-day-year.
std::string SystemDate(const DateTime& now) {
  auto two = [](int v) { return std::string{char('0' + v / 10 % 10), char('0' + v % 10)}; };
  return two(now.month) + "-" + two(now.day) + "-" + std::to_string(now.year);
}
}  // namespace

void Examine::PrintDiskListHeading(ReportOutput& printer, int page) {
  printer.Line("     Listing of Disks in the " + ctx_.catalog_name() + " Catalog at " + SystemDate(ctx_.pc.Now()) +
               "          Page" + SignedNumberField(page));
  printer.Line("");
  printer.Line("      Disk Name  Disk Type   Free                Description");
  printer.Line("     ----------- ---------- ------ --------------------------------------------");
}

void Examine::PrintDiskList() {
  CatalogStore& store = ctx_.store;
  ctx_.trap.At(kPrintLocation);
  store.OpenDescriptions();
  RunPrintout(ctx_, [&](ReportOutput& printer) {
    int page = 1;
    PrintDiskListHeading(printer, page);
    int lines = 4;
    for (const Record& disk : disks_) {
      std::string description;
      if (disk.description_ref() != 0) {
        store.ReadDescription(disk.description_ref());
        description = store.description().description();
      }
      printer.Line("     " + disk.disk_name() + " " + std::string(DiskTypeName(disk.disk_type())) +
                   AfterColumn(FormattedNumber(disk.free_kb(), 6, false)) + "K " +
                   PadRight(description, kDescriptionWidth));
      if (++lines > kLastLineOfPage) {
        printer.FormFeed();
        PrintDiskListHeading(printer, ++page);
        lines = 4;
      }
    }
  });
}

}  // namespace ox5
