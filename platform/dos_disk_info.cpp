// The drive queries: free space and media byte.
#include <sys/statvfs.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/dos_internal.h"
#include "platform/dos_values.h"

namespace ox5 {

namespace {

constexpr std::uint64_t kWordMax = 0xFFFF;
constexpr std::uint8_t kFixedDisk = 0xF8;

// The prime factors of n, largest first, when none is above 65535.
std::optional<std::vector<std::uint64_t>> SmallPrimeFactors(std::uint64_t n) {
  std::vector<std::uint64_t> factors;
  for (std::uint64_t d = 2; d <= kWordMax && d * d <= n; ++d) {
    while (n % d == 0) {
      factors.push_back(d);
      n /= d;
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
  int budget = 100'000;  // a split is found at once in practice; give up on pathological ones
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

}  // namespace

FreeSpaceInfo SplitFreeSpace(std::uint64_t free_bytes, std::uint64_t total_bytes) {
  FreeSpaceInfo info;
  if (free_bytes >= kWordMax * kWordMax * kWordMax) {
    return FreeSpaceInfo{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  }
  std::array<std::uint64_t, 3> words{1, 512, 0};  // nothing free
  for (std::uint64_t n = free_bytes; n > 0; --n) {
    if (auto split = ThreeWords(n)) {
      words = *split;
      break;
    }
  }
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

FreeSpaceInfo Dos::FreeSpace(int drive) {
  const std::string& root = map_.Root(drive);
  struct statvfs vfs {};
  if (root.empty() || statvfs(root.c_str(), &vfs) != 0) return FreeSpaceInfo{};
  return SplitFreeSpace(static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize,
                        static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize);
}

MediaInfo Dos::DriveMedia(int drive) {
  const std::string& root = map_.Root(drive);
  struct stat st {};
  if (root.empty() || stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return MediaInfo{0, 0xFF};
  }
  return MediaInfo{kFixedDisk, 0};
}

}  // namespace ox5
