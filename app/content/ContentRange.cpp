/*
 * Puts a range into words for an error message. Describe picks the phrase by which bounds are
 * really set, and Number writes each bound as a designer would type it.
 */
#include "app/content/ContentRange.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// 10 and 2147483647 whole, 0.01f as "0.01" (the shortest form that reads back
// as the same float), very large bounds in short form.
std::string Number(double v) {
  char text[32];
  // In full, 3.4e38 would take 39 digits and be cut off by the 32-byte buffer.
  if (std::fabs(v) >= 1e15) {
    std::snprintf(text, sizeof text, "%.3g", v);
  } else if (v == std::floor(v)) {
    std::snprintf(text, sizeof text, "%.0f", v);
  } else {
    // 0.01f widened to a double is 0.00999999977...; six digits give "0.01", which reads back as
    // the same float, so the loop stops there.
    for (int digits = 6; digits <= 17; ++digits) {
      std::snprintf(text, sizeof text, "%.*g", digits, v);
      if (static_cast<float>(std::strtod(text, nullptr)) == static_cast<float>(v)) break;
    }
  }
  return text;
}

}  // namespace

std::string ContentRange::Describe() const {
  // A bound at the float limit counts as no bound, so Above(0) reads "must be above 0" without a
  // maximum.
  const bool noMax = max_ >= kFloatMax;
  const bool noMin = min_ <= -kFloatMax;
  if (noMin && noMax) return "must be a number a float holds";
  if (noMin) return "must be at most " + Number(max_);
  const std::string low = (openMin_ ? "above " : "at least ") + Number(min_);
  if (noMax) return "must be " + low;
  if (!openMin_) return "must lie between " + Number(min_) + " and " + Number(max_);
  return "must be " + low + " and at most " + Number(max_);
}
