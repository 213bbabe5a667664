#pragma once
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/content/GameConfig.h"
#include "app/runner/Bot.h"
#include "app/runner/ContentWatch.h"
#include "app/runner/InputRecorder.h"
#include "app/runner/Replay.h"
#include "app/runner/HumanBot.h"
#include "app/runner/RunnerOptions.h"
#include "app/scenes/GameAssets.h"
#include "app/scenes/GameFlow.h"
#include "app/scenes/GameScene.h"
#include "platform/core/World.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/loop/Loop.h"

namespace engine {
class Window;
}

// One run of the game without a window: the world, the content, the arena
// scene, and whoever plays it (the bot, a replay, or a test feeding input).
// The runner, the end-to-end tests and the benchmarks all drive the game
// through this.
class GameSession {
 public:
  enum class Result { Won, Lost, GaveUp, TapeEnded };
  // One attempt at a level through the flow, as the balance report measures it.
  struct Attempt {
    Result result = Result::GaveUp;
    double seconds = 0;  // game time from the start of play to its end
    int healthLeft = 0;
    int shots = 0, hits = 0;  // hits: bullets that damaged a part
    int moneyEarned = 0;      // bills and the level's reward
  };
  struct Summary {
    int won = 0, lost = 0, gaveUp = 0;
  };

  // Throws ContentError for bad content or files that cannot be opened.
  // A replay made beforehand (its settings already in `options`) plays in
  // place of options.replayPath.
  explicit GameSession(const RunnerOptions& options, std::unique_ptr<Replay> replay = nullptr);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  engine::World& world() { return *world_; }
  const GameConfig& config() const { return config_; }
  const GameSceneHandles& scene() const { return handles_; }
  GameAssets& assets() { return assets_; }

  // Without the flow: loads the level the stored level number names and plays it to its end.
  Result PlayLevel();
  // Through the flow: splash, menu, play, result window, next or same level,
  // until `levels` levels are won (losses are retried) or the time runs out.
  void PlayThroughFlow(int levels);
  // Through the flow: splash, menu, the level the stored level number names,
  // until it is won or lost (or runs longer than the options allow).
  Attempt PlayFirstAttempt();
  // Through the flow, up to the first menu, for tests that play by hand.
  void StartForTests();
  // The flow's start for a window that runs the frames itself.
  void StartFlowOnly();
  // The bot's input for this frame (a window's loop calls it).
  void ActBot();
  // The human-like bot plays from now on, with these settings in place of the content's.
  void UseHumanBot(const GameConfig::HumanBot& settings);
  // One frame: input from the replay or the bot (if any), then the loop.
  void Frame();
  // Loads the game scene and enters play as the flow will (weapon and level hooks).
  void EnterLevel();

  // With --watch-content: when content/game.json has changed, reads it and
  // restarts the current level with it; a file that does not load keeps the
  // content that did, and its message shows on screen and in the log. The
  // frame calls it; a window's loop calls it before each frame.
  void WatchContent();
  // The message the screen shows for content that would not load; empty when none.
  const std::string& contentError() const { return contentError_; }

  const Summary& summary() const { return summary_; }
  // What a replay's recording overrode of the options, one line each; empty otherwise.
  std::vector<std::string> replayNotes() const { return replay_ ? replay_->notes() : std::vector<std::string>(); }
  // The options the run plays with (a replay's come from its recording).
  const RunnerOptions& options() const { return options_; }
  const InputRecorder* recorder() const { return recorder_.get(); }
  std::string SummaryLine();

 private:
  void ReloadContent();
  void ShowContentError(const std::string& message);
  void RestartLevel();

  RunnerOptions options_;
  // Before the world, so the replay's data folder outlives everything that may write into it.
  std::unique_ptr<Replay> replay_;
  std::unique_ptr<InputRecorder> recorder_;
  std::unique_ptr<engine::World> world_;
  GameConfig config_;
  // Content replaced by a reload: the scene's templates may still refer to its levels until the level restarts.
  std::vector<GameConfig> retired_;
  std::unique_ptr<ContentWatch> contentWatch_;
  std::string contentError_;
  engine::Ref<engine::GameObject> contentErrorUi_;
  GameAssets assets_;
  GameSceneHandles handles_;
  std::unique_ptr<engine::Loop> loop_;
  Bot bot_;
  std::unique_ptr<HumanBot> humanBot_;
  bool tapeEnded_ = false;  // the replay ran out, or --frames did
  int framesPlayed_ = 0;
  bool won_ = false, lost_ = false;
  void TraceFlow();

  FlowAssets flow_;
  std::vector<engine::ScopedSubscription> flowWatch_;
  bool paused_ = false;
  float timeScale_ = 1.f;
  std::vector<engine::Window*> openNow_;  // this frame's, in storage kept across frames
  std::vector<std::string> openWindows_;  // their names as last traced
  Summary summary_;
  engine::ScopedSubscription moneyWatch_;
  int lastBalance_ = 0;
};
