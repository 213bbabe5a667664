#include "platform/compat/FloatChars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {
namespace {

std::to_chars_result Copy(char* first, char* last, const char* text, std::size_t length) {
  if (length > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, std::errc()};
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithNoCase(const char* first, const char* last, const char* word) {
  const std::size_t n = std::strlen(word);
  if (static_cast<std::size_t>(last - first) < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = first[i] >= 'A' && first[i] <= 'Z' ? static_cast<char>(first[i] - 'A' + 'a') : first[i];
    if (c != word[i]) return false;
  }
  return true;
}

// The end of inf, infinity, nan or nan(n-char-sequence), or null.
const char* ScanSpecial(const char* p, const char* last) {
  if (StartsWithNoCase(p, last, "infinity")) return p + 8;
  if (StartsWithNoCase(p, last, "inf")) return p + 3;
  if (!StartsWithNoCase(p, last, "nan")) return nullptr;
  p += 3;
  if (p < last && *p == '(') {
    const char* q = p + 1;
    while (q < last && (IsDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_')) ++q;
    if (q < last && *q == ')') return q + 1;
  }
  return p;
}

// The end of the decimal number at p, or null when there is none.
const char* ScanDecimal(const char* p, const char* last, std::chars_format format) {
  const char* start = p;
  while (p < last && IsDigit(*p)) ++p;
  bool digits = p != start;
  if (p < last && *p == '.') {
    const char* fraction = ++p;
    while (p < last && IsDigit(*p)) ++p;
    digits = digits || p != fraction;
  }
  if (!digits) return nullptr;
  const bool exponentAllowed = format != std::chars_format::fixed;
  if (exponentAllowed && p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    const char* exponentDigits = q;
    while (q < last && IsDigit(*q)) ++q;
    if (q != exponentDigits) return q;
  }
  if (format == std::chars_format::scientific) return nullptr;
  return p;
}

// printf's %.*e digits of `value`: the digits without the point, and the
// decimal exponent of the first.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal Scientific(float value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
  Decimal d;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (IsDigit(*p)) d.digits += *p;
  d.exponent = std::atoi(p + 1);
  return d;
}

// A whole number wider than its shortest digits is written exactly
// (90282311680, not 90282310000): as long, and what the library writes.
std::string FixedText(const Decimal& d, float magnitude) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "0." + std::string(-d.exponent - 1, '0') + d.digits;
  if (d.exponent >= n - 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(magnitude));
    return text;
  }
  return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

std::string ScientificText(const Decimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return text + exponent;
}

bool ReadsBackAs(const Decimal& d, float magnitude) {
  return SameFloat(std::strtof(ScientificText(d).c_str(), nullptr), magnitude);
}

// The same number of digits, one unit higher in the last.
Decimal NextUp(Decimal d) {
  int i = static_cast<int>(d.digits.size()) - 1;
  for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits = "1" + d.digits.substr(0, d.digits.size() - 1);
    ++d.exponent;
  }
  return d;
}

// The fewest significant digits that read back as the same float (nine
// always do). Mostly the rounded value; at a power of two the gap to the
// float below is half the gap above, so the rounded value can fall out
// where the next one up still reads back.
Decimal Shortest(float magnitude) {
  Decimal d;
  for (int digits = 1; digits <= 9; ++digits) {
    d = Scientific(magnitude, digits);
    if (ReadsBackAs(d, magnitude)) return d;
    if (const Decimal up = NextUp(d); ReadsBackAs(up, magnitude)) return up;
  }
  return d;
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, float value) {
  std::string text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value == 0.f) {
    text = std::signbit(value) ? "-0" : "0";
  } else {
    const float magnitude = std::fabs(value);
    const Decimal d = Shortest(magnitude);
    const std::string fixed = FixedText(d, magnitude), scientific = ScientificText(d);
    text = std::string(value < 0 ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
  }
  return Copy(first, last, text.data(), text.size());
}

std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format, int precision) {
  const char* conversion = format == std::chars_format::fixed ? "%.*f"
                           : format == std::chars_format::scientific ? "%.*e"
                                                                      : "%.*g";
  if (precision < 0) precision = 6;
  const int length = std::snprintf(nullptr, 0, conversion, precision, static_cast<double>(value));
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), conversion, precision, static_cast<double>(value));
  return Copy(first, last, text.data(), static_cast<std::size_t>(length));
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value, std::chars_format format) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const char* end = ScanSpecial(p, last);
  const bool special = end != nullptr;
  if (!special) end = ScanDecimal(p, last, format);
  if (!end) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  const float read = std::strtof(text.c_str(), nullptr);
  // Subnormals are results; a finite text that overflows, or that is not
  // zero and rounds to zero, is out of range.
  if (!special) {
    const std::size_t mantissaEnd = text.find_first_of("eE");
    const bool nonzero = text.find_first_of("123456789") < mantissaEnd;
    if (std::isinf(read) || (read == 0.f && nonzero)) return {end, std::errc::result_out_of_range};
  }
  value = read;
  return {end, std::errc()};
}

}  // namespace engine
