#pragma once
// The benchmarks that compare a routine of ours with a plain tool run every benchmark of their
// binary through FastestRuns and then print their ratios from the fastest run of each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ox5 {

// Prints the runs as usual and keeps the fastest time of each benchmark function.
class FastestRuns : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      const double t = run.GetAdjustedRealTime();
      if (!fastest_.count(name) || t < fastest_[name]) fastest_[name] = t;
    }
  }

  // "label: ratio" of the fastest runs of two functions; nothing when either did not run.
  void PrintRatio(const std::string& label, const std::string& measured, const std::string& plain) const {
    const auto m = fastest_.find(measured);
    const auto p = fastest_.find(plain);
    if (m == fastest_.end() || p == fastest_.end() || p->second <= 0) return;
    std::printf("%s: %.2f\n", label.c_str(), m->second / p->second);
  }

 private:
  std::map<std::string, double> fastest_;
};

// Runs every benchmark of the binary through `runs`; false when the arguments were not understood.
inline bool RunBenchmarks(int& argc, char** argv, FastestRuns& runs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&runs);
  benchmark::Shutdown();
  return true;
}

}  // namespace ox5
