#include "flow/money/GeneralFloatFormat.h"

#include <cmath>
#include <cstdio>

std::string FormatGeneralFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // %G picks fixed or exponent notation by the same rule and drops trailing zeros.
  char text[32];
  std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
  return text;
}
