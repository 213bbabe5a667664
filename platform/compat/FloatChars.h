#pragma once
#include <charconv>

namespace engine {

// Floats to text and back exactly as std::to_chars and std::from_chars give
// them in the C locale, built on printf and strtof because the browser
// build's C++ library lacks the floating-point forms. Saved files written
// by either build are byte-identical and read back to the same bits.

// The shortest text that reads back as the same float, in fixed or
// scientific notation, whichever is shorter (fixed on a tie).
std::to_chars_result FloatToChars(char* first, char* last, float value);
// With a precision: significant digits for general (printf's %g), digits
// after the point for fixed (%f) and scientific (%e).
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format, int precision);

// Reads a decimal float (no hexadecimal form) at the start of the text: an
// optional minus, digits with an optional point, an exponent (not for
// fixed; required for scientific), or inf, infinity and nan. The value is
// left alone on invalid_argument and result_out_of_range.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format format = std::chars_format::general);

}  // namespace engine
