/*
 * Makes up random catalogs for the sort and compare benchmarks with a CatalogBuilder and a
 * generator of fixed seed. Each file's key goes out as text from the same values that go into the
 * catalog, so both describe the same data. The numbers come from one generator in sequence, so
 * adding, removing or moving a draw changes everything generated after it.
 */
#include "tests/support/bench_catalogs.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "catalog/records.h"

namespace ox5 {

namespace {

constexpr int kFilesPerDisk = 3'000;

// The number is padded to seven digits, so a name always fills the eight characters of a DOS name:
// 'F' and a draw of 42 give F0000042. Nothing keeps two files from drawing the same name.
std::string RandomName(std::mt19937& random, char first) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%07u", first, static_cast<unsigned>(random() % 10'000'000));
  return name;
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file);
  for (const std::string& line : lines) out << line << "\n";
}

}  // namespace

CatalogBuilder SortBenchCatalog(const std::filesystem::path& folder) {
  CatalogBuilder c;
  std::mt19937 random(30000);
  std::ofstream names(folder / "names.txt"), dates(folder / "dates.txt");
  for (int d = 0; d < 10; ++d) {
    const int root = c.AddPath(c.AddDisk("DISK" + std::to_string(d)), "", 0);
    for (int f = 0; f < kFilesPerDisk; ++f) {
      const std::string name = RandomName(random, 'F');
      // Years count from 1900, so 80 to 167 means 1980 to 2067. The day stops at 28, which every
      // month has.
      const int year = 80 + static_cast<int>(random() % 88), month = 1 + static_cast<int>(random() % 12);
      const int day = 1 + static_cast<int>(random() % 28);
      c.AddFile(root, name, "DAT", static_cast<double>(random() % 100'000), DateKey(year, month, day));
      names << name << " DAT DISK" << d << "\n";
      char date[16];
      // Zero padding gives every date eight digits, so that sorting the lines as text sorts them
      // by date: year 89, month 4, day 1 becomes 19890401.
      std::snprintf(date, sizeof date, "%04d%02d%02d", 1900 + year, month, day);
      dates << date << " " << name << " DAT DISK" << d << "\n";
    }
  }
  return c;
}

CompareBenchCatalogs MakeCompareBenchCatalogs(int first_disks, int second_disks, const std::filesystem::path& folder) {
  std::mt19937 random(15000);
  CompareBenchCatalogs two;
  std::vector<std::string> first_names, second_names;
  for (int d = 0; d < first_disks; ++d) {
    const std::string disk = "DISK" + std::to_string(d);
    const bool in_second = d < second_disks;
    const int root1 = two.first.AddPath(two.first.AddDisk(disk), "", 0);
    const int root2 = in_second ? two.second.AddPath(two.second.AddDisk(disk), "", 0) : 0;
    for (int f = 0; f < kFilesPerDisk; ++f) {
      std::string name = RandomName(random, 'F');
      const double size = static_cast<double>(random() % 100'000);
      const int date = DateKey(80 + static_cast<int>(random() % 88), 1 + static_cast<int>(random() % 12), 1);
      // One value of 0 to 19 settles what happens to the file: 0 replaces it, 1 and 2 (one in ten)
      // keep the name but add 1 to the size, and the other 17 leave it unchanged.
      const auto fate = random() % 20;
      two.first.AddFile(root1, name, "DAT", size, date);
      first_names.push_back(name + " DAT");
      if (!in_second) continue;
      // First-catalog names all begin with F, so a G name can't match one by chance.
      if (fate == 0) name = RandomName(random, 'G');  // gone; another file in its place
      two.second.AddFile(root2, name, "DAT", fate < 3 ? size + 1 : size, date);
      second_names.push_back(name + " DAT");
    }
  }
  // The lists are written before the sort below, which reorders them in place.
  WriteLines(folder / "first.txt", first_names);
  WriteLines(folder / "second.txt", second_names);
  std::sort(first_names.begin(), first_names.end());
  std::sort(second_names.begin(), second_names.end());
  WriteLines(folder / "first.sorted", first_names);
  WriteLines(folder / "second.sorted", second_names);
  return two;
}

}  // namespace ox5
