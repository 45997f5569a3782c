#include "kit/row_text.h"

#include <algorithm>

#include "platform/pc/video.h"

namespace ox5 {

RowText FitOnRow(std::string_view text, int col, int room) {
  const std::string_view shown = text.substr(0, static_cast<std::size_t>(std::max(0, kScreenCols - room)));
  const int last_start = kScreenCols + 1 - room - static_cast<int>(shown.size());
  return {shown, std::max(1, std::min(col, last_start))};
}

std::string_view CutAtRowEnd(std::string_view text, int col) {
  return text.substr(0, static_cast<std::size_t>(std::max(0, kScreenCols + 1 - col)));
}

RowText CentredOnRow(std::string_view text) {
  const std::string_view shown = text.substr(0, kScreenCols);
  return {shown, std::max(1, 40 - static_cast<int>(shown.size()) / 2)};
}

}  // namespace ox5
