// ox5-find over full catalogs of 32,767 records, against grep -c over the catalogs' CSV
// exports (ox5-check --csv) in the same run: one catalog without long names, and ten with a
// long name for every file and directory (NAME.DTL beside each). Both run as programs, so
// each pays for starting a process; ox5-find reads and checks every catalog, grep reads every
// CSV. Then the peak memory of each tool at a full catalog with long names and a description
// for every file, where it is largest.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/fastest_runs.h"
#include "catalog/catalog_check.h"
#include "catalog/long_names.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/full_catalog.h"

namespace ox5 {
namespace {

namespace fs = std::filesystem;

constexpr int kLongCatalogs = 10;

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A long name for every path and file: what a stick read from a host folder gives.
LongNames EveryLongName(CatalogBuilder& c) {
  LongNames names;
  for (int i = 1; i < c.record_count(); ++i) {
    const Record& r = c.record(i);
    std::string host;
    if (r.kind() == kind::kFile) {
      host = ShownFileName(r) == "UNIQUE.ONE" ? "The Unique One.txt"
                                              : "Holiday Photo " + std::to_string(i) + " of the Summer Party.jpeg";
    } else if (r.kind() == kind::kPath && r.level() > 0) {
      host = "Directory " + std::to_string(i) + " with a long name";
    }
    if (!host.empty()) names.Set(i, r.kind(), RecordNameView(r), r.parent(), host);
  }
  return names;
}

struct Files {
  FixtureTree tree;
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  std::uintmax_t dta_size = 0, csv_size = 0, dtl_size = 0, long_csv_size = 0;
  Files() {
    CatalogBuilder full = FullCatalog();
    const CatalogBytes bytes = full.Bytes();
    WriteBytes(tree.Path("FULL.DTA"), bytes.dta);
    std::ofstream(tree.Path("full.csv"), std::ios::binary) << RenderCsv(bytes);
    dta_size = fs::file_size(tree.Path("FULL.DTA"));
    csv_size = fs::file_size(tree.Path("full.csv"));

    const std::string long_names = FormatLongNames(EveryLongName(full));
    for (int n = 0; n < kLongCatalogs; ++n) {
      const std::string name = "LONG" + std::to_string(n);
      WriteBytes(tree.Path(name + ".DTA"), bytes.dta);
      std::ofstream(tree.Path(name + ".DTL"), std::ios::binary) << long_names;
      // The export as the check tool writes it.
      const std::string csv = tree.Path(name + ".csv").string();
      const std::string export_command =
          "'" + (bin / "ox5-check").string() + "' --csv '" + tree.Path(name + ".DTA").string() + "' > '" + csv + "'";
      if (std::system(export_command.c_str()) != 0) std::fprintf(stderr, "cannot export %s\n", name.c_str());
      long_csv_size += fs::file_size(csv);
    }
    dtl_size = long_names.size();

    // The largest a full catalog's output gets: long names and a description for every file.
    CatalogBuilder most = FullCatalog();
    for (int i = 1; i < most.record_count(); ++i) {
      if (most.record(i).kind() == kind::kFile) most.Describe(i, "PICTURES", "A summer party, " + std::to_string(i));
    }
    const CatalogBytes most_bytes = most.Bytes();
    WriteBytes(tree.Path("MOST.DTA"), most_bytes.dta);
    WriteBytes(tree.Path("MOST.DT2"), *most_bytes.dt2);
    std::ofstream(tree.Path("MOST.DTL"), std::ios::binary) << FormatLongNames(EveryLongName(most));
  }
  std::string Quoted(const std::string& name) const { return "'" + tree.Path(name).string() + "'"; }
  std::string Each(const std::string& extension) const {
    std::string names;
    for (int n = 0; n < kLongCatalogs; ++n) names += " " + Quoted("LONG" + std::to_string(n) + extension);
    return names;
  }
  std::string Tool(const std::string& name) const { return "'" + (bin / name).string() + "'"; }
};

Files& Catalog() {
  static Files files;
  return files;
}

// Runs a command with its output into a file, as often as the benchmark asks; the output of
// the last run is returned for the check.
std::string RunToFile(benchmark::State& state, const std::string& command) {
  const std::string out = Catalog().tree.Path("out").string();
  const std::string full = command + " > '" + out + "'";
  for (auto _ : state) {
    if (std::system(full.c_str()) == -1) state.SkipWithError("cannot run the command");
  }
  std::ifstream in(out);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_OxFindOneFile(benchmark::State& state) {
  const Files& f = Catalog();
  const std::string out = RunToFile(state, f.Tool("ox5-find") + " UNIQUE.ONE " + f.Quoted("FULL.DTA"));
  if (out.find("\tUNIQUE.ONE\t") == std::string::npos || out.find('\n') != out.size() - 1) {
    state.SkipWithError(("not the one match: " + out).c_str());
  }
}
BENCHMARK(BM_OxFindOneFile)->Unit(benchmark::kMillisecond);

void BM_GrepCountOverTheCsv(benchmark::State& state) {
  if (RunToFile(state, "grep -c ',UNIQUE,ONE,' " + Catalog().Quoted("full.csv")) != "1\n") {
    state.SkipWithError("grep did not count the one match");
  }
}
BENCHMARK(BM_GrepCountOverTheCsv)->Unit(benchmark::kMillisecond);

std::size_t Lines(const std::string& text, const std::string& holding) {
  std::size_t n = 0;
  for (std::size_t at = text.find(holding); at != std::string::npos; at = text.find(holding, at + 1)) ++n;
  return n;
}

void BM_OxFindLongNames(benchmark::State& state) {
  const Files& f = Catalog();
  const std::string out = RunToFile(state, f.Tool("ox5-find") + " '*unique one*'" + f.Each(".DTA"));
  if (Lines(out, "\tThe Unique One.txt\n") != kLongCatalogs || Lines(out, "\n") != kLongCatalogs) {
    state.SkipWithError(("not one match in each catalog: " + out).c_str());
  }
}
BENCHMARK(BM_OxFindLongNames)->Unit(benchmark::kMillisecond);

void BM_GrepCountOverTheLongCsvs(benchmark::State& state) {
  const std::string out = RunToFile(state, "grep -c 'The Unique One' " + Catalog().Each(".csv"));
  if (Lines(out, ":1\n") != kLongCatalogs) state.SkipWithError(("grep did not count one in each: " + out).c_str());
}
BENCHMARK(BM_GrepCountOverTheLongCsvs)->Unit(benchmark::kMillisecond);

// The largest resident set of program run with args (argv as execv takes it), its output
// discarded (KiB, -1 when it failed); printed by a fresh process of this benchmark started
// with "--peak-of", since a child counts the memory of the process it was forked from, and
// this one holds the catalogs it made.
int PrintPeakOfChild(char** argv) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  const bool ran = child > 0 && wait4(child, &status, 0, &usage) == child;
  std::printf("%ld\n", ran && WIFEXITED(status) && WEXITSTATUS(status) <= 1 ? usage.ru_maxrss : -1L);
  return 0;
}

long PeakKib(const std::string& tool, const std::vector<std::string>& args) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string program = (Catalog().bin / tool).string();
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[1], 1);
    std::vector<char*> argv{const_cast<char*>(self.c_str()), const_cast<char*>("--peak-of"),
                            const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(self.c_str(), argv.data());
    _exit(127);
  }
  close(pipe_ends[1]);
  char text[32] = {};
  const ssize_t got = read(pipe_ends[0], text, sizeof text - 1);
  close(pipe_ends[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  return got > 0 ? std::strtol(text, nullptr, 10) : -1;
}

void PrintPeaks() {
  const Files& f = Catalog();
  const std::string most = f.tree.Path("MOST.DTA").string();
  std::vector<std::string> ten;
  for (int n = 0; n < kLongCatalogs; ++n) ten.push_back(f.tree.Path("LONG" + std::to_string(n) + ".DTA").string());
  std::vector<std::string> find_ten{"*unique one*"};
  find_ten.insert(find_ten.end(), ten.begin(), ten.end());
  std::vector<std::string> duplicates_ten{"--duplicates"};
  duplicates_ten.insert(duplicates_ten.end(), ten.begin(), ten.end());
  struct Peak {
    const char* label;
    const char* tool;
    std::vector<std::string> args;
  };
  const std::vector<Peak> peaks = {
      {"ox5-check", "ox5-check", {most}},
      {"ox5-check --tree", "ox5-check", {"--tree", most}},
      {"ox5-check --json", "ox5-check", {"--json", most}},
      {"ox5-check --csv", "ox5-check", {"--csv", most}},
      {"ox5-find '*'", "ox5-find", {"*", most}},
      {"ox5-find --json '*'", "ox5-find", {"--json", "*", most}},
      {"ox5-find --duplicates", "ox5-find", {"--duplicates", most}},
      {"ox5-find, 10 catalogs", "ox5-find", find_ten},
      {"ox5-find --duplicates, 10 catalogs", "ox5-find", duplicates_ten},
  };
  std::printf("peak resident memory at a full catalog with long names and descriptions (limit 16384 KiB):\n");
  for (const Peak& p : peaks) std::printf("  %-36s %6ld KiB\n", p.label, PeakKib(p.tool, p.args));
}

}  // namespace
}  // namespace ox5

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--peak-of") return ox5::PrintPeakOfChild(argv + 2);
  ox5::FastestRuns runs;
  if (!ox5::RunBenchmarks(argc, argv, runs)) return 1;
  const ox5::Files& f = ox5::Catalog();
  std::printf(".DTA %ju bytes, its CSV %ju bytes; with long names: .DTL %ju bytes, 10 CSVs %ju bytes\n", f.dta_size,
              f.csv_size, f.dtl_size, f.long_csv_size);
  runs.PrintRatio("ox5-find / grep -c over the CSV", "BM_OxFindOneFile", "BM_GrepCountOverTheCsv");
  runs.PrintRatio("ox5-find / grep -c over the CSVs, 10 catalogs with long names", "BM_OxFindLongNames",
                  "BM_GrepCountOverTheLongCsvs");
  ox5::PrintPeaks();
  return 0;
}
