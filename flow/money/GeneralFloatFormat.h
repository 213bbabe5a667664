#pragma once
#include <string>

// A 32-bit float in the general numeric format: up to 7 significant digits,
// no trailing zeros, exponent notation (1E+07, 1E-05) when the exponent is
// below -4 or above 6, "NaN", "Infinity", "-Infinity". The game runs in
// the invariant culture, so the decimal separator is '.'.
std::string FormatGeneralFloat(float value);
