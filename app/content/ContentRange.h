#pragma once
#include <string>

// Where a designer's number must lie, declared beside the field it checks:
//   weapon.At("fireRate").Float(ContentRange::Above(0, 100))
// so the message of a value outside it says the range ("must be above 0 and
// at most 100"). Bounds are doubles, so one range serves floats and ints.
class ContentRange {
 public:
  // min <= v <= max.
  static constexpr ContentRange Between(double min, double max) { return {min, max, false}; }
  // min < v <= max.
  static constexpr ContentRange Above(double min, double max = kFloatMax) { return {min, max, true}; }
  // min <= v <= max.
  static constexpr ContentRange AtLeast(double min, double max = kFloatMax) { return {min, max, false}; }
  // Any number a float holds.
  static constexpr ContentRange AnyFloat() { return {-kFloatMax, kFloatMax, false}; }
  // Any number an int holds.
  static constexpr ContentRange AnyInt() { return {-2147483648.0, 2147483647.0, false}; }

  bool Contains(double v) const { return (openMin_ ? v > min_ : v >= min_) && v <= max_; }
  double min() const { return min_; }
  double max() const { return max_; }
  // "must lie between 0 and 1", "must be above 0", "must be at least 1 and at most 4096".
  std::string Describe() const;

  static constexpr double kFloatMax = 3.4028234663852886e38;

 private:
  constexpr ContentRange(double min, double max, bool openMin) : min_(min), max_(max), openMin_(openMin) {}

  double min_, max_;
  bool openMin_;
};
