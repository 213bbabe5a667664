#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/content/GameConfig.h"
#include "app/runner/GameSession.h"
#include "app/runner/RunnerOptions.h"

// How the levels play for a bot: each level of a range over many seeds, one
// first attempt each through the whole game, in parallel processes, summed
// up as a table per level (and the same as CSV for scripts/plot_balance.py).
class BalanceReport {
 public:
  struct Run {
    int level = 0;  // 1-based, as players count
    std::uint32_t seed = 0;
    GameSession::Attempt attempt;
  };
  struct Row {
    int level = 0, runs = 0, wins = 0;
    double winRate = 0;
    double medianTime = -1, p90Time = -1;  // seconds to win; -1 when nothing was won
    double healthLeft = -1;                // the gun's, on average over the wins
    double shots = 0, accuracy = 0, money = 0;
  };

  // Plays every level and seed the options name. Throws ContentError.
  static std::vector<Run> Play(const RunnerOptions& options);
  static std::vector<Row> Summarise(const std::vector<Run>& runs);
  static std::string Table(const std::vector<Row>& rows);
  static std::string Csv(const std::vector<Row>& rows);
  // The whole command: plays, prints the table, writes the CSV; the exit code.
  static int Main(const RunnerOptions& options);
  // The balance of a player at the start of a level (0-based) who won every
  // level before it once: the starting money, each reward and every bill.
  static int SavedMoney(const GameConfig& config, int levelIndex);
  // One first attempt at a level (1-based) with a seed, in a data folder of its own.
  static GameSession::Attempt PlayOne(const RunnerOptions& options, const GameConfig& config, int level,
                                      std::uint32_t seed);
};
