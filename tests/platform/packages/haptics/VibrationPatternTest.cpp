/*
 * Checks the shape of the vibration patterns: how their total lengths compare and how many entries
 * each type has.
 */
#include "platform/packages/haptics/VibrationPattern.h"

#include <gtest/gtest.h>

#include <numeric>

namespace engine {
namespace {

// Adds up pulses and gaps alike, and gives 0 for an empty pattern.
int Total(const std::vector<int>& pattern) { return std::accumulate(pattern.begin(), pattern.end(), 0); }

TEST(VibrationPattern, ImpactsGrowWithTheirWeightAndNotificationsPulse) {
  EXPECT_LT(Total(VibrationPattern(HapticType::Selection)), Total(VibrationPattern(HapticType::LightImpact)));
  EXPECT_LT(Total(VibrationPattern(HapticType::LightImpact)), Total(VibrationPattern(HapticType::MediumImpact)));
  EXPECT_LT(Total(VibrationPattern(HapticType::MediumImpact)), Total(VibrationPattern(HapticType::HeavyImpact)));
  struct Case {
    HapticType type;
    // A pattern starts and ends with a pulse, so n pulses take 2n - 1 entries: 3 entries are two
    // pulses, 5 are three, and None has no entries at all.
    std::size_t entries;  // pulses and the gaps between them
  };
  for (const Case& c : {Case{HapticType::LightImpact, 1}, Case{HapticType::Success, 3}, Case{HapticType::Warning, 3},
                        Case{HapticType::Failure, 5}, Case{HapticType::None, 0}}) {
    const std::vector<int> pattern = VibrationPattern(c.type);
    EXPECT_EQ(pattern.size(), c.entries) << static_cast<int>(c.type);
    for (int ms : pattern) EXPECT_GT(ms, 0);
  }
}

}  // namespace
}  // namespace engine
