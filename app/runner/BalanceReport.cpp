/*
 * Plays a bot over a grid of levels and seeds and boils the results down to one row per level.
 * Main drives the order: Play lists the tasks, forks workers that each play a share through
 * PlayOne, and gathers the runs; Summarise folds them into rows; Table and Csv turn the rows into
 * text. Parent and workers share no memory after the fork, so results travel as text lines, one
 * file per worker, in a folder named after the parent's process id. Summarise needs its runs
 * grouped by level, which the sort at the end of Play provides.
 */
#include "app/runner/BalanceReport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/app/Application.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// The money a first-time player starts with (the money manager's initial value).
constexpr int kStartingMoney = 100;
// Each zombie throws five bills of 10.
constexpr int kMoneyPerZombie = 50;

// Interpolates between the two nearest ranks and takes a copy because it sorts. Five values at p =
// 0.9 give a position of 3.6: the fourth value plus 0.6 of the gap to the fifth. No values give
// -1, which Number later turns into an empty text.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const double at = p * static_cast<double>(values.size() - 1);
  const auto low = static_cast<std::size_t>(at);
  // Stays on the last element when the position lands there, as it does for a single value.
  const std::size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

// The process id keeps reports running side by side apart. A worker calling this gets its own id,
// and so a different folder from its parent's.
fs::path WorkFolder(const RunnerOptions& options) {
  const fs::path parent = options.dataDir.empty() ? fs::temp_directory_path() : fs::path(options.dataDir);
  return parent / ("za-balance-" + std::to_string(::getpid()));
}

// ReadLine takes the fields back in this same order, so the two must change together.
std::string Line(const BalanceReport::Run& r) {
  const GameSession::Attempt& a = r.attempt;
  std::ostringstream out;
  out << r.level << ' ' << r.seed << ' ' << static_cast<int>(a.result) << ' ' << a.seconds << ' ' << a.healthLeft
      << ' ' << a.shots << ' ' << a.hits << ' ' << a.moneyEarned << '\n';
  return out.str();
}

bool ReadLine(const std::string& line, BalanceReport::Run& r) {
  std::istringstream in(line);
  int result = 0;
  GameSession::Attempt& a = r.attempt;
  if (!(in >> r.level >> r.seed >> result >> a.seconds >> a.healthLeft >> a.shots >> a.hits >> a.moneyEarned))
    return false;
  a.result = static_cast<GameSession::Result>(result);
  return true;
}

// A negative value stands for "nothing to show": Table prints a dash for it, Csv an empty cell.
std::string Number(double value, const char* format) {
  if (value < 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// Levels past the end of the list start again from the first, hence the modulo. With rewards 200
// and 300 and 3 and 4 zombies, index 2 gives 100 + 200 + 150 + 300 + 200 = 950.
int BalanceReport::SavedMoney(const GameConfig& config, int levelIndex) {
  long long money = kStartingMoney;
  const int count = static_cast<int>(config.levels.size());
  for (int i = 0; i < levelIndex; ++i) {
    const GameConfig::Level& level = config.levels[static_cast<std::size_t>(i % count)];
    money += level.reward;
    for (const GameConfig::Wave& wave : level.waves) money += kMoneyPerZombie * static_cast<long long>(wave.zombies.size());
  }
  // Summed in a wider type and capped before narrowing, so a very distant level cannot overflow an
  // int.
  return static_cast<int>(std::min<long long>(money, 2'000'000'000));
}

GameSession::Attempt BalanceReport::PlayOne(const RunnerOptions& base, const GameConfig& config, int level,
                                            std::uint32_t seed) {
  RunnerOptions o = base;
  o.seed = seed;
  o.flow = o.headless = o.bot = true;
  // Cleared because each run copies the same options: workers would otherwise write to one trace
  // or recording, and a replay path would replace the bot's input.
  o.tracePath.clear();
  o.recordPath.clear();
  o.replayPath.clear();
  const fs::path folder = WorkFolder(base) / (std::to_string(level) + "-" + std::to_string(seed));
  fs::create_directories(folder);
  o.dataDir = folder.string();
  o.startLevel = level;
  GameSession::Attempt attempt;
  {
    // The enclosing block destroys the session before its data folder is deleted below.
    GameSession session(o);
    // Has to come before the flow starts. The level is 1-based here and 0-based in SavedMoney, so
    // level 3 gets the earnings of two wins.
    if (o.shop) session.world().prefs().SetInt("MoneyData_Value", SavedMoney(config, level - 1));
    attempt = session.PlayFirstAttempt();
  }
  std::error_code ignored;
  // The error code keeps a failed clean-up from throwing away a finished attempt.
  fs::remove_all(folder, ignored);
  // A worker's own process folder goes with its last run; the report's folder, holding results, stays.
  fs::remove(folder.parent_path(), ignored);
  return attempt;
}

std::vector<BalanceReport::Run> BalanceReport::Play(const RunnerOptions& options) {
  const fs::path content =
      options.contentDir.empty() ? engine::Application::DefaultContentPath() : fs::path(options.contentDir);
  const GameConfig config = GameConfig::Load(content / "game.json");
  const int last = options.toLevel > 0 ? options.toLevel : static_cast<int>(config.levels.size());
  std::vector<Run> tasks;
  for (int level = options.fromLevel; level <= last; ++level)
    for (int k = 0; k < options.seeds; ++k) tasks.push_back({level, options.seed + static_cast<std::uint32_t>(k), {}});

  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // Never more workers than tasks: 8 cores and 3 tasks make 3 jobs.
  const int jobs = std::clamp(options.jobs > 0 ? options.jobs : static_cast<int>(cores), 1, static_cast<int>(tasks.size()));
  const fs::path folder = WorkFolder(options);
  fs::create_directories(folder);
  // Output still buffered here would be copied into each child and printed again from there.
  std::fflush(nullptr);
  // Processes, not threads: each game is a world of its own, and a crash costs one worker's share.
  std::vector<pid_t> workers;
  for (int j = 0; j < jobs; ++j) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      int code = 0;
      try {
        std::ofstream out(folder / ("worker-" + std::to_string(j)));
        // Strided shares: with 10 tasks and 4 jobs, worker 1 plays tasks 1, 5 and 9. Slow levels
        // are thus spread over the workers.
        for (std::size_t t = static_cast<std::size_t>(j); t < tasks.size(); t += static_cast<std::size_t>(jobs)) {
          Run run = tasks[t];
          run.attempt = PlayOne(options, config, run.level, run.seed);
          out << Line(run) << std::flush;
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "zombie-arena: balance worker %d: %s\n", j, e.what());
        code = 2;
      }
      // Flushed by hand because _exit skips that, along with the exit handlers and static
      // destructors copied from the parent.
      std::fflush(nullptr);
      ::_exit(code);
    }
    if (pid < 0) break;  // no processes to be had: what is left runs here
    workers.push_back(pid);
  }
  // Each worker is waited for before its file is read. Death by a signal counts as failure just as
  // a nonzero exit code does.
  bool failed = false;
  for (pid_t pid : workers) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  std::vector<Run> runs;
  for (std::size_t j = 0; j < workers.size(); ++j) {
    std::ifstream in(folder / ("worker-" + std::to_string(j)));
    for (std::string line; std::getline(in, line);) {
      Run run;
      if (ReadLine(line, run)) runs.push_back(run);
    }
  }
  // The shares of workers that could not be started run here.
  for (std::size_t j = workers.size(); j < static_cast<std::size_t>(jobs); ++j)
    for (std::size_t t = j; t < tasks.size(); t += static_cast<std::size_t>(jobs)) {
      Run run = tasks[t];
      run.attempt = PlayOne(options, config, run.level, run.seed);
      runs.push_back(run);
    }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  // Thrown only after the folder is gone, so a failed report leaves no results behind.
  if (failed) throw ContentError("a balance worker failed; its runs are missing");
  // The files were read worker by worker, which mixes the levels; this restores level and seed
  // order.
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    return a.level != b.level ? a.level < b.level : a.seed < b.seed;
  });
  return runs;
}

// Both loops advance the same index, so each outer turn consumes one level's stretch of runs. Four
// runs with wins at 40, 50 and 70 s give a win rate of 0.75, a median of 50 and a p90 of 66.
std::vector<BalanceReport::Row> BalanceReport::Summarise(const std::vector<Run>& runs) {
  std::vector<Row> rows;
  for (std::size_t i = 0; i < runs.size();) {
    Row row;
    row.level = runs[i].level;
    std::vector<double> times;
    double health = 0;
    long long shots = 0, hits = 0, money = 0;
    for (; i < runs.size() && runs[i].level == row.level; ++i) {
      const GameSession::Attempt& a = runs[i].attempt;
      ++row.runs;
      shots += a.shots;
      hits += a.hits;
      money += a.moneyEarned;
      // Lost and unfinished runs count towards shots, hits and money, but not towards times or
      // health.
      if (a.result != GameSession::Result::Won) continue;
      ++row.wins;
      times.push_back(a.seconds);
      health += a.healthLeft;
    }
    row.winRate = static_cast<double>(row.wins) / row.runs;
    row.medianTime = Percentile(times, 0.5);
    row.p90Time = Percentile(times, 0.9);
    row.healthLeft = row.wins > 0 ? health / row.wins : -1;
    row.shots = static_cast<double>(shots) / row.runs;
    // Pooled over the level's shots, so a run with many shots weighs more than one with few.
    row.accuracy = shots > 0 ? static_cast<double>(hits) / static_cast<double>(shots) : 0;
    row.money = static_cast<double>(money) / row.runs;
    rows.push_back(row);
  }
  return rows;
}

std::string BalanceReport::Table(const std::vector<Row>& rows) {
  std::string out = "level  runs  won %  median s  p90 s  health left  shots  accuracy  money\n";
  for (const Row& r : rows) {
    char line[160];
    auto orDash = [](double v, const char* format) {
      const std::string text = Number(v, format);
      return text.empty() ? std::string("-") : text;
    };
    // The temporary strings live until the call ends, which keeps their c_str() pointers valid.
    std::snprintf(line, sizeof line, "%5d  %4d  %5.0f  %8s  %5s  %11s  %5.0f  %7.0f%%  %5.0f\n", r.level, r.runs,
                  100 * r.winRate, orDash(r.medianTime, "%.1f").c_str(), orDash(r.p90Time, "%.1f").c_str(),
                  orDash(r.healthLeft, "%.1f").c_str(), r.shots, 100 * r.accuracy, r.money);
    out += line;
  }
  return out;
}

std::string BalanceReport::Csv(const std::vector<Row>& rows) {
  std::string out = "level,runs,wins,win_rate,median_time_s,p90_time_s,health_left,shots,accuracy,money_earned\n";
  for (const Row& r : rows) {
    out += std::to_string(r.level) + ',' + std::to_string(r.runs) + ',' + std::to_string(r.wins) + ',' +
           Number(r.winRate, "%.3f") + ',' + Number(r.medianTime, "%.2f") + ',' + Number(r.p90Time, "%.2f") + ',' +
           Number(r.healthLeft, "%.2f") + ',' + Number(r.shots, "%.1f") + ',' + Number(r.accuracy, "%.3f") + ',' +
           Number(r.money, "%.1f") + '\n';
  }
  return out;
}

int BalanceReport::Main(const RunnerOptions& options) {
  const std::vector<Row> rows = Summarise(Play(options));
  std::printf("%s", Table(rows).c_str());
  if (!options.csvPath.empty()) {
    std::ofstream csv(options.csvPath, std::ios::trunc);
    csv << Csv(rows);
    if (!csv) {
      std::fprintf(stderr, "zombie-arena: cannot write %s\n", options.csvPath.c_str());
      return 2;
    }
  }
  return 0;
}
