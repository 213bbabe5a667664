/*
 * Feeds hand-picked frame times and draw-call counts to FrameStats and checks the percentiles,
 * means, maximum and report text that come back.
 */
#include "platform/app/backend/FrameStats.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FrameStats, PercentilesAreNearestRank) {
  FrameStats stats;
  for (int ms = 1; ms <= 100; ++ms) stats.Add(ms, ms % 7);
  EXPECT_EQ(stats.Percentile(50), 50);
  EXPECT_EQ(stats.Percentile(95), 95);
  EXPECT_EQ(stats.Percentile(100), 100);
  // Percentile 0 has no rank of its own and gives the smallest sample.
  EXPECT_EQ(stats.Percentile(0), 1);
  EXPECT_EQ(stats.maxDrawCalls(), 6);
}

TEST(FrameStats, OneSlowFrameOfTwentyIsTheNinetyFifthPercentile) {
  FrameStats stats;
  for (int i = 0; i < 19; ++i) stats.Add(5, 8);
  stats.Add(40, 8);
  // Nearest rank rounds p/100 * n up: of 20 frames p95 is the 19th smallest, still 5 ms, while p99
  // rounds 19.8 up to the 20th, the slow one.
  EXPECT_EQ(stats.Percentile(95), 5);
  EXPECT_EQ(stats.Percentile(99), 40);
  EXPECT_DOUBLE_EQ(stats.meanDrawCalls(), 8);
}

TEST(FrameStats, NoFramesReportZeros) {
  FrameStats stats;
  EXPECT_EQ(stats.Percentile(95), 0);
  EXPECT_EQ(stats.meanDrawCalls(), 0);
  EXPECT_NE(stats.Report().find("0 frames"), std::string::npos);
}

TEST(FrameStats, TheReportNamesThePercentilesAndTheDrawCalls) {
  FrameStats stats;
  stats.Add(2.5, 9);
  // Phase means divide by the two AddPhases calls, not by the one Add: update (1 + 2) / 2 = 1.5.
  stats.AddPhases(1, 0.5, 1);
  stats.AddPhases(2, 1.5, 3);
  EXPECT_DOUBLE_EQ(stats.meanPhases().draw, 1);
  EXPECT_DOUBLE_EQ(stats.meanPhases().present, 2);
  const std::string report = stats.Report();
  EXPECT_NE(report.find("p95 2.50 ms"), std::string::npos) << report;
  EXPECT_NE(report.find("at most 9"), std::string::npos) << report;
  EXPECT_NE(report.find("update 1.50 ms"), std::string::npos) << report;
}

}  // namespace
}  // namespace engine
