#include "kit/presentation/UnitPrefix.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace ZIDIV::Utils {
namespace {

struct Prefix {
  std::int64_t from;
  float divisor;
  const char* suffix;
};

// Largest first: the first row whose lower bound the count reaches applies.
constexpr std::array<Prefix, 6> kPrefixes{{
    {1'000'000'000'000'000'000, 1e18f, "E"},
    {1'000'000'000'000'000, 1e15f, "P"},
    {1'000'000'000'000, 1e12f, "T"},
    {1'000'000'000, 1e9f, "G"},
    {1'000'000, 1e6f, "M"},
    {1'000, 1e3f, "k"},
}};

// Rounds the decimal digits `digits` (a positive number whose point sits
// after `intDigits` of them) half up at `keep` digits, carrying as needed.
void RoundHalfUp(std::string& digits, int& intDigits, std::size_t keep) {
  if (digits.size() <= keep) return;
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (!up) return;
  for (std::size_t i = keep; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  ++intDigits;
}

// "0.##" of a positive float: its exact value cut to 7 significant digits,
// then to two decimals, both rounding half up; no trailing zeros or point.
std::string TwoDecimals(float q) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.60f", static_cast<double>(q));  // exact for a float
  const std::string_view text(buffer);
  const std::size_t point = text.find('.');
  std::string digits(text.substr(0, point));
  digits += text.substr(point + 1);
  int intDigits = static_cast<int>(point);
  const std::size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) return "0";
  // Significant digits start at `lead`; keep the leading zeros of a value below 1 as decimals.
  RoundHalfUp(digits, intDigits, lead + 7);
  RoundHalfUp(digits, intDigits, static_cast<std::size_t>(intDigits) + 2);
  std::string whole = digits.substr(0, static_cast<std::size_t>(intDigits));
  std::string fraction = digits.substr(static_cast<std::size_t>(intDigits));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  const std::size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
  return fraction.empty() ? whole : whole + "." + fraction;
}

}  // namespace

std::string UnitPrefix::SetMetricPrefix(std::int64_t _value) {
  if (_value <= 999) return std::to_string(_value);
  for (const Prefix& prefix : kPrefixes) {
    if (_value < prefix.from) continue;
    const float q = static_cast<float>(_value) / prefix.divisor;
    return TwoDecimals(q) + prefix.suffix;
  }
  return std::to_string(_value);  // not reached: every count above 999 has a row
}

std::int64_t UnitPrefix::SetNearLongOrder(std::int64_t _value, bool _orderThree) {
  const int kept = _orderThree ? 3 : 2;
  const std::int64_t threshold = _orderThree ? 1000 : 100;
  if (_value < threshold) return _value;
  int digits = 0;
  for (std::int64_t rest = _value; rest > 0; rest /= 10) ++digits;
  std::int64_t unit = 1;
  for (int i = 0; i < digits - kept; ++i) unit *= 10;
  return _value - _value % unit;
}

}  // namespace ZIDIV::Utils
