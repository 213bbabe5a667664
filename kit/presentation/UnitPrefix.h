#pragma once
#include <cstdint>
#include <string>

namespace ZIDIV::Utils {

/// Large counts for display: a metric prefix, or only the leading digits.
class UnitPrefix {
 public:
  UnitPrefix() = delete;

  /// 999 and below (negative counts too) as plain digits; above that the
  /// count in k, M, G, T, P or E with at most two decimals: 1234 -> "1.23k".
  static std::string SetMetricPrefix(std::int64_t _value);
  /// The count's three (or two) leading digits, the lower ones zeroed; counts
  /// below 1000 (or 100) come back unchanged. Never rounds up.
  static std::int64_t SetNearLongOrder(std::int64_t _value, bool _orderThree);
};

}  // namespace ZIDIV::Utils
