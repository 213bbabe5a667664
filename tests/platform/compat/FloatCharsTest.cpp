/*
 * Checks the replacement functions that turn floats into text and back. A large generated set of
 * floats is run through them and, where the standard library has its own floating-point forms,
 * compared with those for text, bits, error code and end position. A round trip test needs no such
 * reference, so it also covers builds without them. A short table pins down exact texts and the
 * error cases.
 */
#include "platform/compat/FloatChars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/compat/BitCast.h"

namespace engine {
namespace {

// The text is cut at the returned end pointer, so nothing here relies on a terminating zero.
std::string ToText(float value) {
  char buffer[64];
  const auto [end, ec] = FloatToChars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(ec, std::errc());
  return {buffer, end};
}

std::string ToText(float value, std::chars_format format, int precision) {
  char buffer[128];
  const auto [end, ec] = FloatToChars(buffer, buffer + sizeof buffer, value, format, precision);
  EXPECT_EQ(ec, std::errc());
  return {buffer, end};
}

// Floats from every corner: random bit patterns (all exponents, subnormals
// included), the integers and tenths a designer types, powers of two and
// their neighbours, and the extremes.
std::vector<float> ManyFloats() {
  std::vector<float> values;
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    const float f = BitCast<float>(static_cast<std::uint32_t>(random()));
    // Infinities and NaNs are dropped.
    if (std::isfinite(f)) values.push_back(f);
  }
  for (int i = -2000; i <= 2000; ++i) values.push_back(static_cast<float>(i) / 10.f);
  // 2^-149 is the smallest subnormal float and 2^127 the largest power of two a float can hold.
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.f, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.f), std::nextafter(p, 1e38f), -p});
  }
  // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it is stored as 16777216.
  values.insert(values.end(), {0.f, -0.f, 1e7f, 123456789.f, 3.40282347e38f, 1.17549435e-38f,
                               std::numeric_limits<float>::denorm_min(), 0.1f, 1.f / 3.f, 16777217.f});
  return values;
}

#if defined(__cpp_lib_to_chars)
// Where the C++ library has the floating-point forms, the replacement gives
// the same bytes and reads the same bits.
TEST(FloatChars, WritesExactlyWhatTheLibraryWrites) {
  for (const float f : ManyFloats()) {
    char expected[128];
    auto [end, ec] = std::to_chars(expected, expected + sizeof expected, f);
    ASSERT_EQ(ToText(f), std::string(expected, end)) << "shortest of bits " << BitCast<std::uint32_t>(f);
    for (int precision : {1, 6, 7, 9}) {
      auto [gend, gec] = std::to_chars(expected, expected + sizeof expected, f, std::chars_format::general, precision);
      ASSERT_EQ(ToText(f, std::chars_format::general, precision), std::string(expected, gend)) << precision;
    }
  }
}

TEST(FloatChars, ReadsExactlyWhatTheLibraryReads) {
  // Besides plain numbers, these hold half-finished exponents, where "1e" should stop after the 1,
  // and values at the limits of the range: 3.4028235e38 rounds to the largest float, 3.4028236e38
  // overflows, and 7e-46 is just under half the smallest subnormal.
  std::vector<std::string> texts = {"1", "-0", "0.1", ".5", "5.", "1e5", "1E+5", "1e-5", "1e", "1e+", "1.5e3x",
                                    "inf", "-INF", "Infinity", "infin", "nan", "NaN(123)", "nan(", "+1", " 1",
                                    "-", ".", "e5", "1e39", "-1e39", "1e-50", "1e-45", "1.4e-45", "7e-46",
                                    "3.4028236e38", "3.4028235e38", "0x1p3", "00012.5000", "1.17549435e-38"};
  for (const float f : ManyFloats()) {
    texts.push_back(ToText(f));
    texts.push_back(ToText(f, std::chars_format::general, 9));
  }
  for (const std::string& text : texts) {
    // The format changes how much is read: for "1e5", fixed stops before the e, while scientific
    // rejects texts without an exponent.
    for (auto format : {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
      // Both start from the same value, so a parse that fails and leaves its output alone still
      // compares equal.
      float expected = 42.f, got = 42.f;
      const auto want = std::from_chars(text.data(), text.data() + text.size(), expected, format);
      const auto have = FloatFromChars(text.data(), text.data() + text.size(), got, format);
      ASSERT_EQ(have.ec, want.ec) << "'" << text << "' format " << static_cast<int>(format);
      ASSERT_EQ(have.ptr - text.data(), want.ptr - text.data()) << "'" << text << "'";
      // Bits tell -0 from 0, which == would not. For NaN only the kind is compared, not the sign
      // or payload.
      if (!std::isnan(expected)) ASSERT_EQ(BitCast<std::uint32_t>(got), BitCast<std::uint32_t>(expected)) << text;
      else ASSERT_TRUE(std::isnan(got)) << text;
    }
  }
}
#endif

// The same promises on a build without the library's forms to compare with.
TEST(FloatChars, EveryTextReadsBackToTheSameBits) {
  for (const float f : ManyFloats()) {
    // Nine significant digits are enough to identify any float, so the longer form must survive
    // the trip as well as the shortest.
    for (const std::string& text : {ToText(f), ToText(f, std::chars_format::general, 9)}) {
      float back = 0.f;
      const auto [end, ec] = FloatFromChars(text.data(), text.data() + text.size(), back);
      ASSERT_EQ(ec, std::errc()) << text;
      ASSERT_EQ(end, text.data() + text.size()) << text;
      ASSERT_EQ(BitCast<std::uint32_t>(back), BitCast<std::uint32_t>(f)) << text;
    }
  }
}

TEST(FloatChars, KnownTexts) {
  struct Case {
    float value;
    const char* shortest;
    const char* sevenDigits;
  };
  // Shortest means fewest characters: 1e7 becomes "1e+07" rather than "10000000". The float
  // nearest 123456789 is 123456792, written plainly in the first form, but its exponent of 8 does
  // not fit seven digits, so the second form is scientific.
  for (const Case& c : {Case{12.5f, "12.5", "12.5"}, Case{1e7f, "1e+07", "1e+07"}, Case{0.1f, "0.1", "0.1"},
                        Case{3.40282347e38f, "3.4028235e+38", "3.402823e+38"}, Case{-0.f, "-0", "-0"},
                        Case{123456789.f, "123456792", "1.234568e+08"}, Case{1.26217745e-29f, "1.2621775e-29", "1.262177e-29"}, Case{1e-5f, "1e-05", "1e-05"},
                        Case{0.001f, "0.001", "0.001"}, Case{1.f / 3.f, "0.33333334", "0.3333333"}}) {
    EXPECT_EQ(ToText(c.value), c.shortest);
    EXPECT_EQ(ToText(c.value, std::chars_format::general, 7), c.sevenDigits);
  }
  // "12.5" needs four characters and only three are offered.
  char small[3];
  EXPECT_EQ(FloatToChars(small, small + sizeof small, 12.5f).ec, std::errc::value_too_large);
  float untouched = 42.f;
  const std::string big = "1e39", junk = "x1";
  EXPECT_EQ(FloatFromChars(big.data(), big.data() + big.size(), untouched).ec, std::errc::result_out_of_range);
  EXPECT_EQ(FloatFromChars(junk.data(), junk.data() + junk.size(), untouched).ec, std::errc::invalid_argument);
  // Neither the overflow nor the text that is no number may write to the output.
  EXPECT_EQ(untouched, 42.f);
}

}  // namespace
}  // namespace engine
