/*
 * Checks two ways of shortening large whole numbers: as text with a unit letter, and as a number
 * cut to its leading digits. The first rounds and the second truncates, so the tables concentrate
 * on values just below a step, on negatives and on the largest 64-bit value.
 */
#include "kit/presentation/UnitPrefix.h"

#include <gtest/gtest.h>

#include <limits>

namespace ZIDIV::Utils {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(UnitPrefixTest, SetMetricPrefixWritesAtMostTwoDecimalsAndTheUnit) {
  // Values below 1000, negatives included, stay plain digits. 1235 is 1.235k and rounds up to
  // 1.24k. 999995 rounds to 1000k and does not move on to 1M, because the unit is chosen before
  // the rounding.
  const struct {
    std::int64_t value;
    const char* text;
  } cases[] = {
      {999, "999"},         {0, "0"},                {-5, "-5"},
      {-1234567, "-1234567"}, {1000, "1k"},          {1234, "1.23k"},
      {1235, "1.24k"},      {1500, "1.5k"},          {9999, "10k"},
      {12345, "12.35k"},    {123456, "123.46k"},     {999995, "1000k"},
      {999999, "1000k"},    {1000000, "1M"},         {2500000, "2.5M"},
      {1234567890, "1.23G"}, {4'560'000'000'000, "4.56T"}, {7'000'000'000'000'000, "7P"},
      {1'000'000'000'000'000'000, "1E"}, {kMax, "9.22E"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnitPrefix::SetMetricPrefix(c.value), c.text) << c.value;
}

TEST(UnitPrefixTest, SetNearLongOrderKeepsTheLeadingDigitsAndNeverRoundsUp) {
  // The columns are the input, the result with three digits kept and the result with two: 1999
  // gives 1990 and 1900, never 2000. Negative input comes back unchanged.
  const struct {
    std::int64_t value, three, two;
  } cases[] = {
      {99, 99, 99},
      {999, 999, 990},
      {1234, 1230, 1200},
      {1999, 1990, 1900},
      {12345, 12300, 12000},
      {999999, 999000, 990000},
      {1234567, 1230000, 1200000},
      {-1234, -1234, -1234},
      {kMax, 9'220'000'000'000'000'000, 9'200'000'000'000'000'000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnitPrefix::SetNearLongOrder(c.value, true), c.three) << c.value;
    EXPECT_EQ(UnitPrefix::SetNearLongOrder(c.value, false), c.two) << c.value;
  }
}

TEST(UnitPrefixTest, TwoDigitModeKeepsTwoDigitsAtEveryLength) {
  std::int64_t value = 987;
  std::int64_t expected = 980;
  // Each round appends a 6 to the value and a 0 to the expected result: 987 gives 980, then 9876
  // gives 9800. It stops at 18 digits because a 19-digit number starting with 987 would overflow
  // 64 bits.
  for (int digits = 3;; ++digits) {
    EXPECT_EQ(UnitPrefix::SetNearLongOrder(value, false), expected) << value;
    if (digits == 18) break;
    value = value * 10 + 6;
    expected *= 10;
  }
}

}  // namespace
}  // namespace ZIDIV::Utils
