/*
 * Checks the balance report from both ends: its arithmetic on hand-made runs, and real bot runs
 * played in one process and in two. Runs are summed up into one row a level, and the rows are
 * written as CSV, which the tests split again to look at single cells. The played runs must come
 * out in a fixed order with equal results, however many jobs share the work.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/BalanceReport.h"
#include "tests/support/SceneFixture.h"

namespace {

// A separator at the very end adds no empty part, so a header and two rows that end in a newline
// give three lines. Empty cells in the middle are kept.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, by)) parts.push_back(part);
  return parts;
}

BalanceReport::Run Made(int level, GameSession::Result result, double seconds, int health, int shots, int hits) {
  BalanceReport::Run run;
  run.level = level;
  run.attempt.result = result;
  run.attempt.seconds = seconds;
  run.attempt.healthLeft = health;
  run.attempt.shots = shots;
  run.attempt.hits = hits;
  run.attempt.moneyEarned = 100;
  return run;
}

TEST(BalanceReport, ARowSumsUpItsLevelsRunsAndALevelNeverWonShowsNoTimes) {
  using R = GameSession::Result;
  const std::vector<BalanceReport::Run> runs = {
      Made(1, R::Won, 40, 10, 100, 50), Made(1, R::Won, 60, 8, 100, 30), Made(1, R::Won, 50, 12, 100, 40),
      Made(1, R::Lost, 20, 0, 100, 20), Made(1, R::Won, 80, 6, 100, 60), Made(2, R::Lost, 30, 0, 50, 10),
      Made(2, R::GaveUp, 600, 3, 50, 15),
  };
  const auto rows = BalanceReport::Summarise(runs);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].runs, 5);
  EXPECT_EQ(rows[0].wins, 4);
  EXPECT_DOUBLE_EQ(rows[0].winRate, 0.8);
  EXPECT_DOUBLE_EQ(rows[0].medianTime, 55);  // between 50 and 60: only wins count
  // The wins in order are 40, 50, 60 and 80; 0.9 of the three gaps between them is 2.7, so 60 +
  // 0.7 * 20 = 74.
  EXPECT_DOUBLE_EQ(rows[0].p90Time, 74);     // 70% of the way from 60 to 80
  // Wins only again: (10 + 8 + 12 + 6) / 4 = 9. The lost run's 0 would pull it down to 7.2.
  EXPECT_DOUBLE_EQ(rows[0].healthLeft, 9);
  // 200 hits out of 500 shots.
  EXPECT_DOUBLE_EQ(rows[0].accuracy, 0.4);  // every shot counts, lost runs' too
  EXPECT_DOUBLE_EQ(rows[1].winRate, 0);
  const std::vector<std::string> csv = Split(BalanceReport::Csv(rows), '\n');
  ASSERT_EQ(csv.size(), 3u);
  // The three empty cells are the median time, the 90th percentile and the health left, which need
  // a win. The accuracy is 25 hits out of 100 shots.
  EXPECT_EQ(csv[2], "2,2,0,0.000,,,,50.0,0.250,100.0");
}

TEST(BalanceReport, TwoLevelsOverTwoSeedsInTwoProcessesPlayAsInOne) {
  RunnerOptions o;
  o.balance = o.bot = o.humanBot = true;
  o.fromLevel = 1;
  o.toLevel = 2;
  o.seeds = 2;
  o.seed = 5;
  o.jobs = 2;
  o.maxLevelSeconds = 300;
  o.dataDir = testing_support::MakeTempDir("balance").string();
  const auto parallel = BalanceReport::Play(o);
  o.jobs = 1;
  const auto serial = BalanceReport::Play(o);
  EXPECT_TRUE(std::filesystem::is_empty(o.dataDir)) << "the runs leave their folders behind";
  ASSERT_EQ(parallel.size(), 4u);
  ASSERT_EQ(serial.size(), 4u);
  for (std::size_t i = 0; i < parallel.size(); ++i) {
    // The order is by level, then by seed: (1, 5), (1, 6), (2, 5), (2, 6), also when two processes
    // share the runs.
    EXPECT_EQ(parallel[i].level, static_cast<int>(1 + i / 2));
    EXPECT_EQ(parallel[i].seed, 5u + i % 2);
    EXPECT_EQ(parallel[i].attempt.result, serial[i].attempt.result);
    EXPECT_DOUBLE_EQ(parallel[i].attempt.seconds, serial[i].attempt.seconds);
    EXPECT_EQ(parallel[i].attempt.shots, serial[i].attempt.shots);
    EXPECT_GT(parallel[i].attempt.shots, 0);
    EXPECT_GT(parallel[i].attempt.moneyEarned, 0);
  }
  const std::vector<std::string> csv = Split(BalanceReport::Csv(BalanceReport::Summarise(parallel)), '\n');
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[0], "level,runs,wins,win_rate,median_time_s,p90_time_s,health_left,shots,accuracy,money_earned");
  for (std::size_t line = 1; line < csv.size(); ++line) {
    const auto cells = Split(csv[line], ',');
    ASSERT_EQ(cells.size(), 10u) << csv[line];
    EXPECT_EQ(cells[0], std::to_string(line));
    EXPECT_EQ(cells[1], "2");
  }
}

}  // namespace
