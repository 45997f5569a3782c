// Directory entry dates and times from host modification times.
#include <algorithm>
#include <ctime>

#include "platform/drive/drive_support.h"

namespace ox5 {

DosStamp ToDosStamp(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980) year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  if (year > 2067) year = 2067, month = 12, day = 31, hour = 23, minute = 59, second = 58;
  return DosStamp{static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day),
                  static_cast<std::uint16_t>(hour << 11 | minute << 5 | second / 2)};
}

DosStamp LocalDates::Stamp(const timespec& modified) {
  constexpr std::time_t kQuarterHour = 15 * 60;
  // Times outside 1970 ... 2072 give the first or the last date a directory entry holds in any
  // time zone; they are brought inside first, as the local time of far years cannot be had
  // (it would fail or overflow) and would only be clamped anyway.
  constexpr std::time_t kLatest = 3'250'000'000;  // 2072-12-27 UTC
  const std::time_t seconds = std::clamp<std::time_t>(modified.tv_sec, 0, kLatest);
  std::time_t into = seconds % kQuarterHour;
  if (into < 0) into += kQuarterHour;
  if (seconds - into != quarter_) {
    quarter_ = seconds - into;
    if (localtime_r(&quarter_, &local_) == nullptr) {
      quarter_ = -1;
      return ToDosStamp(1980, 1, 1, 0, 0, 0);
    }
    if (local_.tm_min % 15 != 0 || local_.tm_sec != 0) {  // an offset off the quarter hour
      quarter_ = -1;
      std::tm exact{};
      localtime_r(&seconds, &exact);
      return ToDosStamp(exact.tm_year + 1900, exact.tm_mon + 1, exact.tm_mday, exact.tm_hour, exact.tm_min,
                        exact.tm_sec);
    }
  }
  return ToDosStamp(local_.tm_year + 1900, local_.tm_mon + 1, local_.tm_mday, local_.tm_hour,
                    local_.tm_min + static_cast<int>(into / 60), static_cast<int>(into % 60));
}

}  // namespace ox5
