#include "app/runner/GameSession.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "combat/levels/Level.h"
#include "combat/levels/LevelManager.h"
#include "combat/weapon/Weapon.h"
#include "combat/zombies/Enemy.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/events/EventTrace.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"

GameSession::GameSession(const RunnerOptions& options) : options_(options) {
  engine::WorldSettings settings;
  settings.dataPath = options.dataDir;
  settings.contentPath = options.contentDir;
  settings.seed = options.seed;
  world_ = std::make_unique<engine::World>(settings);
  world_->random().Seed(options.seed);

  config_ = GameConfig::Load(world_->app().contentPath() / "game.json");
  std::string error;
  assets_.zombieController =
      engine::AnimatorController::Load(world_->app().contentPath() / "anim" / "zombie.json", &error);
  if (!assets_.zombieController) throw ContentError(error);

  auto& trace = world_->service<engine::EventTrace>();
  trace.SetCounting(true);
  if (!options.tracePath.empty() && !trace.OpenFile(options.tracePath))
    throw ContentError("cannot write the trace file " + options.tracePath);
  if (!options.recordPath.empty()) {
    record_.open(options.recordPath, std::ios::trunc);
    if (!record_) throw ContentError("cannot write " + options.recordPath);
  }
  if (!options.replayPath.empty()) {
    replay_.open(options.replayPath);
    if (!replay_) throw ContentError("cannot read " + options.replayPath);
  }
  world_->service<engine::SceneManager>().Register(
      "game", [this](engine::World& w) { handles_ = BuildGameScene(w, config_, assets_); });
  loop_ = std::make_unique<engine::Loop>(*world_);
  moneyWatch_ = assets_.money->changed.SubscribeScoped([this](const int& balance) {
    engine::Trace(*world_, "money", {{"added", balance - lastBalance_}, {"balance", balance}});
    lastBalance_ = balance;
  });
}

GameSession::~GameSession() = default;

void GameSession::Frame() {
  engine::Input& input = world_->input();
  if (replay_.is_open()) {
    std::string line;
    if (std::getline(replay_, line) && !line.empty()) {
      input.FeedFrame(engine::InputFrameFromJson(nlohmann::json::parse(line)));
    } else {
      tapeEnded_ = true;
    }
  } else if (options_.bot) {
    bot_.Act(*world_);
  }
  loop_->Frame(options_.frameTime);
  if (record_.is_open()) record_ << engine::ToJson(input.lastFrame()).dump() << '\n';
}

void GameSession::EnterLevel() {
  world_->service<engine::SceneManager>().LoadNow("game");
  Frame();  // the first frame: the level manager instantiates its level
  won_ = lost_ = false;
  handles_.levelManager->currentLevelInstance->OnWin.AddListener([this] { won_ = true; });
  handles_.weapon->onPlayerDeath.AddListener([this] { lost_ = true; });
  // Until the game's flow drives it, the session calls the in-game hooks the flow will call.
  handles_.weapon->OnInGameEnter();
  handles_.levelManager->currentLevelInstance->OnInGameEnter();
}

GameSession::Result GameSession::PlayLevel() {
  EnterLevel();
  const double start = world_->time().time();
  while (!won_ && !lost_ && !tapeEnded_ && world_->time().time() - start < options_.maxLevelSeconds) Frame();
  handles_.weapon->OnInGameExit();
  for (Enemy* enemy : world_->FindObjectsOfType<Enemy>()) enemy->OnInGameExit();
  Result result = won_ ? Result::Won : lost_ ? Result::Lost : tapeEnded_ ? Result::TapeEnded : Result::GaveUp;
  if (result == Result::Won) {
    ++summary_.won;
    handles_.levelManager->OnWinEnter();
  } else if (result == Result::Lost) {
    ++summary_.lost;
  } else if (result == Result::GaveUp) {
    ++summary_.gaveUp;
  }
  for (int i = 0; i < 90 && !tapeEnded_; ++i) Frame();  // the last bills pay out
  return result;
}

std::string GameSession::SummaryLine() {
  auto& trace = world_->service<engine::EventTrace>();
  char line[256];
  std::snprintf(line, sizeof line,
                "levels won %d, lost %d, given up %d; game time %.1f s; shots %d; kills %d; bills %d; money %d; level number %d",
                summary_.won, summary_.lost, summary_.gaveUp, world_->time().time(), trace.count("shot"),
                trace.count("zombie_died"), trace.count("bill_spawned"), assets_.money->value(),
                world_->prefs().GetInt("CurrentLevelID", 0));
  return line;
}
