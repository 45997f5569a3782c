#pragma once
// How long a benchmark runs. Run by hand, each runs rounds enough for steady figures; with the
// tests (OX5_BENCH_BRIEF set, as ctest does) each runs once, briefly, so that one that breaks
// fails them while its figures, not judged there, cost little.
#include <cstdlib>

namespace ox5 {

inline bool BriefBenchmarks() { return std::getenv("OX5_BENCH_BRIEF") != nullptr; }

// The least time of a benchmark, in seconds: so many when run by hand.
inline double BenchSeconds(double seconds) { return BriefBenchmarks() ? 0.01 : seconds; }

// A number of rounds, iterations or repetitions: so many when run by hand, else one.
inline int BenchRounds(int rounds) { return BriefBenchmarks() ? 1 : rounds; }

}  // namespace ox5
