// The four values of the free-space query for any byte count.
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/drive/dos_values.h"

namespace ox5 {

namespace {

constexpr std::uint64_t kWordMax = 0xFFFF;

// Counts tried below the free byte count for an exact split, before settling for a close one.
constexpr std::uint64_t kExactTries = 256;

const std::vector<std::uint32_t>& PrimesToWordMax() {
  static const std::vector<std::uint32_t> primes = [] {
    std::vector<bool> composite(kWordMax + 1);
    std::vector<std::uint32_t> found;
    for (std::uint32_t p = 2; p <= kWordMax; ++p) {
      if (composite[p]) continue;
      found.push_back(p);
      for (std::uint64_t m = std::uint64_t{p} * p; m <= kWordMax; m += p) composite[m] = true;
    }
    return found;
  }();
  return primes;
}

// The prime factors of n, largest first, when none is above 65535.
std::optional<std::vector<std::uint64_t>> SmallPrimeFactors(std::uint64_t n) {
  std::vector<std::uint64_t> factors;
  for (const std::uint64_t p : PrimesToWordMax()) {
    if (p * p > n) break;
    while (n % p == 0) {
      factors.push_back(p);
      n /= p;
    }
  }
  if (n > kWordMax) return std::nullopt;
  if (n > 1) factors.push_back(n);
  std::sort(factors.rbegin(), factors.rend());
  return factors;
}

// Three factors of at most 65535 whose product is n, smallest first, if there are any.
std::optional<std::array<std::uint64_t, 3>> ThreeWords(std::uint64_t n) {
  const auto factors = SmallPrimeFactors(n);
  if (!factors) return std::nullopt;
  std::array<std::uint64_t, 3> bins{1, 1, 1};
  int budget = 10'000;  // a split is found at once in practice; give up on pathological ones
  const std::function<bool(std::size_t)> place = [&](std::size_t i) {
    if (i == factors->size()) return true;
    if (--budget < 0) return false;
    for (std::size_t b = 0; b < 3; ++b) {
      if (b > 0 && bins[b] == bins[b - 1]) continue;  // the same split in another bin
      if (bins[b] * (*factors)[i] > kWordMax) continue;
      bins[b] *= (*factors)[i];
      if (place(i + 1)) return true;
      bins[b] /= (*factors)[i];
    }
    return false;
  };
  if (!place(0)) return std::nullopt;
  std::sort(bins.begin(), bins.end());
  return bins;
}

// Three words whose product is as close below n as a few clusters sizes near the largest
// allow: for the largest counts, where exact splits are rare.
std::array<std::uint64_t, 3> CloseWords(std::uint64_t n) {
  std::array<std::uint64_t, 3> best{1, 512, 0};
  std::uint64_t best_product = 0;
  for (std::uint64_t a = kWordMax; a > kWordMax - kExactTries; --a) {
    const std::uint64_t rest = n / a;
    const std::uint64_t b = std::max<std::uint64_t>(1, (rest + kWordMax - 1) / kWordMax);
    if (b > kWordMax) continue;
    const std::uint64_t c = std::min(kWordMax, rest / b);
    if (a * b * c > best_product) {
      best_product = a * b * c;
      best = {std::min(b, c), std::max(b, c), a};
      std::sort(best.begin(), best.end());
    }
  }
  return best;
}

}  // namespace

FreeSpaceInfo SplitFreeSpace(std::uint64_t free_bytes, std::uint64_t total_bytes) {
  FreeSpaceInfo info;
  if (free_bytes >= kWordMax * kWordMax * kWordMax) {
    // Sectors per cluster stays below 0xFFFF, the mark of an invalid drive: file systems that
    // report exabytes free (network and object stores) are drives all the same.
    return FreeSpaceInfo{0xFFFE, 0xFFFF, 0xFFFF, 0xFFFF};
  }
  std::array<std::uint64_t, 3> words{1, 512, 0};  // nothing free
  bool exact = free_bytes == 0;
  for (std::uint64_t n = free_bytes; n > 0 && n + kExactTries > free_bytes && !exact; --n) {
    if (auto split = ThreeWords(n)) {
      words = *split;
      exact = true;
    }
  }
  if (!exact) words = CloseWords(free_bytes);
  // Smallest factor as sectors per cluster, the middle one as bytes per sector, the largest as
  // the cluster count, which reads most like a real disk.
  info.sectors_per_cluster = static_cast<std::uint16_t>(words[0]);
  info.bytes_per_sector = static_cast<std::uint16_t>(words[1]);
  info.free_clusters = static_cast<std::uint16_t>(words[2]);
  const std::uint64_t cluster_bytes = words[0] * words[1];
  info.total_clusters =
      static_cast<std::uint16_t>(std::min(kWordMax, std::max<std::uint64_t>(total_bytes / cluster_bytes, words[2])));
  return info;
}

}  // namespace ox5
