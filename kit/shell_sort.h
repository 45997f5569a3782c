#pragma once
// The in-memory sort of the lists whose equal entries can differ (directory tables, disk
// lists, categories): Shell's method with gaps halving from count div 2. For each gap, each
// entry in turn is swapped back along its gap chain while the entry before it is strictly
// greater, so two equal entries are never swapped with each other.
#include <cstddef>
#include <utility>

namespace ox5 {

// items: anything with size() and operator[] (a vector, an array, a span).
// greater(a, b): true when a belongs after b.
template <typename Items, typename Greater>
void shell_sort(Items& items, Greater greater) {
  const std::size_t count = items.size();
  for (std::size_t gap = count / 2; gap > 0; gap /= 2) {
    for (std::size_t j = gap; j < count; ++j) {
      for (std::size_t i = j; i >= gap && greater(items[i - gap], items[i]); i -= gap) {
        using std::swap;
        swap(items[i - gap], items[i]);
      }
    }
  }
}

}  // namespace ox5
