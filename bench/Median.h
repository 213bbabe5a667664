#pragma once
#include <algorithm>
#include <vector>

namespace bench {
// Figures are the median of their repetitions: one run disturbed by the machine does not move them.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}
}  // namespace bench
