/*
 * Builds one game world from the options and plays it frame by frame. The constructor loads the
 * content and registers the scenes; PlayThroughFlow and PlayFirstAttempt then go through the
 * flow's states, while PlayLevel loads the game scene directly and calls the level's hooks itself.
 * These loops all turn on Frame, which feeds input from a tape or a bot, advances the world and
 * records it. They share handles_, refilled whenever the game scene is built, and tapeEnded_,
 * which stops every one of them. ReloadContent can swap the content under a running session.
 */
#include "app/runner/GameSession.h"
#include "app/scenes/GameTexts.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/scenes/PlayView.h"
#include "app/scenes/UiBuild.h"
#include "app/scenes/WeaponArming.h"
#include "app/scenes/ZombieAnimations.h"
#include "app/scenes/SavedDataNotice.h"
#include "combat/levels/Level.h"
#include "flow/game/GameController.h"
#include "flow/game/GameLevelInfo.h"
#include "platform/packages/levels/LevelCollection.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "combat/levels/LevelManager.h"
#include "combat/weapon/Weapon.h"
#include "combat/zombies/Enemy.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/Application.h"
#include "platform/core/LargePages.h"
#include "platform/core/Log.h"
#include "platform/events/EventTrace.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "flow/game/PauseGameHelper.h"
#include "platform/packages/ads/AdsService.h"
#include "platform/packages/ads/AdsSdk.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateMachineDescription.h"
#include "platform/packages/levels/LevelLoading.h"
#include "platform/packages/windows/Window.h"
#include "platform/packages/windows/WindowManager.h"

// A replay handed in takes precedence over the replay path in the options. From here on the code
// reads mostly options_, not the parameter, because a replay may have changed the data folder
// there.
GameSession::GameSession(const RunnerOptions& options, std::unique_ptr<Replay> replay)
    : options_(options), replay_(std::move(replay)) {
  engine::UseLargeHeapPages();  // before the world and its crowds are made
  // Before the world opens the data folder: a replay chooses the folder, and a recording keeps it as the run found it.
  if (!replay_ && !options_.replayPath.empty()) replay_ = std::make_unique<Replay>(options_);
  if (!options_.recordPath.empty())
    recorder_ = std::make_unique<InputRecorder>(
        options_.recordPath,
        InputRecording::HeaderFor(options_, options_.dataDir.empty() ? engine::Application::DefaultDataPath()
                                                                     : std::filesystem::path(options_.dataDir)));
  engine::WorldSettings settings;
  settings.dataPath = options_.dataDir;
  settings.contentPath = options_.contentDir;
  settings.seed = options_.seed;
  world_ = std::make_unique<engine::World>(settings);
  world_->random().Seed(options_.seed);
  world_->app().SetSystemLocale(options_.systemLocale);
  world_->app().SetCachePath(engine::Application::DefaultCachePath());
  AddLanguageManager(*world_);

  config_ = GameConfig::Load(world_->app().contentPath() / "game.json");
  for (const std::string& warning : config_.warnings) engine::Log::Warning(warning);
  // Levels are 1-based on the command line and 0-based in the saved data, so 3 is stored as 2. The
  // check comes first, so a level the content lacks is never saved; zero leaves the saved level
  // alone.
  if (options_.startLevel > static_cast<int>(config_.levels.size()))
    throw ContentError("--level " + std::to_string(options_.startLevel) + ": the content has " +
                       std::to_string(config_.levels.size()) + " levels");
  if (options_.startLevel > 0) world_->prefs().SetInt("CurrentLevelID", options_.startLevel - 1);
  ZombieAnimations graphs = ZombieAnimations::Load(world_->app().contentPath() / "anim" / "zombie.json", config_);
  for (const std::string& warning : graphs.warnings) engine::Log::Warning(warning);
  assets_.zombieControllers = std::move(graphs.kinds);
  assets_.zombieController = std::move(graphs.shared);

  auto& trace = world_->service<engine::EventTrace>();
  // Counting is on even without a trace file, since PlayFirstAttempt and SummaryLine read their
  // shots, hits and kills from these counters.
  trace.SetCounting(true);
  if (!options_.tracePath.empty() && !trace.OpenFile(options_.tracePath))
    throw ContentError("cannot write the trace file " + options_.tracePath);
  humanBot_ = std::make_unique<HumanBot>(config_.humanBot, options_.seed, options_.shop);
  flow_ = MakeFlowAssets(config_, assets_);
  auto& scenes = world_->service<engine::SceneManager>();
  // Runs at each load of the scene and reads the members as they are then. That is how a level
  // loaded after ReloadContent gets the new content, and why handles_ must not be kept across a
  // load.
  scenes.Register("game", [this](engine::World& w) {
    handles_ = BuildGameScene(w, config_, assets_);
    if (options_.flow) BuildFlow(w, config_, assets_, flow_, handles_);
  });
  scenes.Register("splash", [this](engine::World& w) { BuildSplashScene(w, flow_); });
  RegisterSideScenes(*world_);
  SavedDataNotice::Add(*world_);
  if (options_.headless) world_->service<PlayView>().SetWatched(false);
  loop_ = std::make_unique<engine::Loop>(*world_);
  if (options.watchContent) contentWatch_ = std::make_unique<ContentWatch>(world_->app().contentPath() / "game.json");
  // The event carries only the new balance, so the last one is remembered to work out the
  // difference: 100 followed by 150 traces an added 50. The subtraction is done in 64 bits and
  // cannot overflow.
  moneyWatch_ = assets_.money->changed.SubscribeScoped([this](const int& balance) {
    engine::Trace(*world_, "money",
                  {{"added", static_cast<std::int64_t>(balance) - static_cast<std::int64_t>(lastBalance_)}, {"balance", balance}});
    lastBalance_ = balance;
  });
}

GameSession::~GameSession() = default;

// Unscaled time, so the game's time scale does not slow down the looks at the file.
void GameSession::WatchContent() {
  if (contentWatch_ && contentWatch_->Changed(world_->time().unscaledTime())) ReloadContent();
}

// Both files are loaded into locals before a member changes, so a ContentError from either leaves
// the running content whole and only puts the message on screen.
void GameSession::ReloadContent() {
  try {
    GameConfig fresh = GameConfig::Load(contentWatch_->file());
    for (const std::string& warning : fresh.warnings) engine::Log::Warning(warning);
    ZombieAnimations graphs = ZombieAnimations::Load(world_->app().contentPath() / "anim" / "zombie.json", fresh);
    for (const std::string& warning : graphs.warnings) engine::Log::Warning(warning);
    // Retired rather than dropped, so whatever in the running scene still points into the old
    // content keeps something to point at.
    retired_.push_back(std::move(config_));
    config_ = std::move(fresh);
    assets_.zombieControllers = std::move(graphs.kinds);
    // The bot's settings are part of the content, so it is made anew, starting over from the same
    // seed.
    if (options_.humanBot) humanBot_ = std::make_unique<HumanBot>(config_.humanBot, options_.seed, options_.shop);
    // The levels' names and rewards as the new content gives them; descriptions already handed out stay valid.
    auto& descriptions = flow_.levels->levels;
    // Existing descriptions are updated in place, so whoever holds one sees the new name and
    // reward. When the content grows from 3 levels to 5, indices 3 and 4 each find the list
    // exactly that long and append an entry.
    for (std::size_t i = 0; i < config_.levels.size(); ++i) {
      if (i == descriptions.size()) {
        auto info = std::make_shared<GameLevelInfo>();
        info->sceneName = "game";
        descriptions.push_back(info);
      }
      if (auto* info = dynamic_cast<GameLevelInfo*>(descriptions[i].get())) {
        info->name = config_.levels[i].name;
        info->m_coinsReward = config_.levels[i].reward;
      }
    }
    // Drops the descriptions of levels the new content no longer has.
    descriptions.resize(config_.levels.size());
    ShowContentError("");
    engine::Log::Warning("content reloaded from " + contentWatch_->file().string() + "; the level starts again");
    RestartLevel();
  } catch (const ContentError& e) {
    engine::Log::Error(std::string("content not reloaded, the last good content stays: ") + e.what());
    ShowContentError(e.what());
  }
}

// Without the flow the session enters the level itself; with it, the change goes through the
// GameController so that the flow's states follow.
void GameSession::RestartLevel() {
  engine::World& w = *world_;
  if (w.service<engine::SceneManager>().activeSceneName() != "game") return;  // the next level load reads it anyway
  if (!options_.flow) {
    // EnterLevel runs a Frame inside the one that noticed the change. ContentWatch has already
    // stored the new stamp, so that inner frame does not reload again.
    EnterLevel();
    return;
  }
  auto& loading = w.service<engine::LevelLoading>();
  if (!w.FindObjectOfType<GameController>() || !loading.currentLevel()) return;
  // A reload can come while the game is paused, and the pause must not carry over into the
  // restarted level.
  PauseGameHelper::ForceUnpauseGame(w);
  GameController::Instance(w)->ChangeLevel(loading.currentLevel());
}

// An empty message hides the panel. It is built at the first real message and reused afterwards,
// so a session without content errors never creates it.
void GameSession::ShowContentError(const std::string& message) {
  contentError_ = message;
  if (!contentErrorUi_) {
    if (message.empty()) return;
    engine::GameObject* canvas = world_->CreateGameObject("Content Error UI");
    // Without this the panel would go with the scene at the next load.
    world_->DontDestroyOnLoad(canvas);
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(3000);  // above every window and the loading mask
    uibuild::Panel("Back", canvas->transform(), {0, 760, 540, 200}, {0.5f, 0.07f, 0.05f, 0.92f});
    uibuild::LocalLabel("Title", canvas->transform(), {14, 916, 512, 36}, "content_error", 19,
                        {1.f, 0.85f, 0.4f, 1}, engine::TextAlignment::MiddleLeft);
    uibuild::Label("Message", canvas->transform(), {14, 766, 512, 146}, "", 18, engine::Color::white(),
                   engine::TextAlignment::UpperLeft);
    contentErrorUi_ = canvas;
  }
  engine::GameObject* canvas = contentErrorUi_.get();
  // Broken into lines a phone's width can hold.
  std::string wrapped;
  // Breaks at the first space once a line has 44 bytes: a space at column 30 stays, one at 47
  // becomes the line break. Words are never split, so a long path can make a longer line.
  std::size_t column = 0;
  for (char c : message) {
    const bool breakHere = (c == ' ' && column >= 44);
    wrapped += breakHere ? '\n' : c;
    column = breakHere || c == '\n' ? 0 : column + 1;
  }
  if (engine::Transform* label = canvas->transform().Find("Message"))
    if (auto* text = label->gameObject().GetComponent<engine::Text>()) text->SetText(wrapped);
  canvas->SetActive(!message.empty());
}

// Both flags are needed: Frame asks a bot only under the first, and ActBot picks this one only
// under the second.
void GameSession::UseHumanBot(const GameConfig::HumanBot& settings) {
  options_.bot = options_.humanBot = true;
  humanBot_ = std::make_unique<HumanBot>(settings, options_.seed, options_.shop);
}

// Headless frames have a fixed length, which is what the bot must step by; in a window the length
// is whatever the last frame took.
void GameSession::ActBot() {
  if (options_.humanBot)
    humanBot_->Act(*world_, options_.headless ? options_.frameTime : world_->time().unscaledDeltaTime());
  else
    bot_.Act(*world_);
}

void GameSession::Frame() {
  WatchContent();
  engine::Input& input = world_->input();
  // A tape takes precedence over the bot. Input must be in place before the loop runs, since the
  // loop plays the frame with it.
  if (replay_) {
    // Running out of tape only sets the flag: this frame is still played, and the loops that call
    // Frame stop after it.
    if (!replay_->Feed(input)) tapeEnded_ = true;
  } else if (options_.bot) {
    ActBot();
  }
  loop_->Frame(options_.frameTime);
  if (recorder_) recorder_->Write(input.lastFrame());
  // --frames ends the run as the end of a tape does.
  if (options_.frames > 0 && ++framesPlayed_ >= options_.frames) tapeEnded_ = true;
  if (options_.flow) TraceFlow();
}

// Compares pause, time scale and open windows with what the previous frame left and traces only
// the differences, so a quiet frame writes nothing.
void GameSession::TraceFlow() {
  engine::World& w = *world_;
  if (PauseGameHelper::IsPaused(w) != paused_) {
    paused_ = !paused_;
    engine::Trace(w, "pause", {{"paused", paused_}});
  }
  if (w.time().timeScale() != timeScale_) {
    timeScale_ = w.time().timeScale();
    engine::Trace(w, "time_scale", {{"value", timeScale_}});
  }
  w.service<engine::WindowManager>().openWindows(openNow_);
  auto named = [](const std::string& id) { return [&id](const engine::Window* window) { return window->name() == id; }; };
  // The usual case, left without building a string. Order counts too: the same windows in another
  // order go on, trace no closing, and have their new order stored.
  if (std::equal(openNow_.begin(), openNow_.end(), openWindows_.begin(), openWindows_.end(),
                 [](const engine::Window* window, const std::string& id) { return window->name() == id; }))
    return;
  for (const std::string& id : openWindows_)
    if (std::none_of(openNow_.begin(), openNow_.end(), named(id))) engine::Trace(w, "window_closed", {{"id", id}});
  openWindows_.resize(openNow_.size());
  // Names are kept rather than pointers, as a window closed by the next frame may no longer exist.
  for (std::size_t i = 0; i < openNow_.size(); ++i) openWindows_[i] = openNow_[i]->name();
}

// Runs no frame itself; the window's loop supplies them.
void GameSession::StartFlowOnly() { StartFlow(*world_, flow_); }

void GameSession::StartForTests() {
  StartFlow(*world_, flow_);
  // Waits at most 120 frames for the menu and returns either way.
  for (int i = 0; i < 120 && !world_->Find("MenuTouchArea"); ++i) Frame();
}

// Listeners are attached before the flow starts, so the first state is traced as well. They stay
// attached, so a second call on the same session would count each win and loss twice.
void GameSession::PlayThroughFlow(int levels) {
  engine::World& w = *world_;
  for (const auto& state : flow_.machine->states()) {
    engine::State* s = state.get();
    s->onEntered.AddListener([&w, s] { engine::Trace(w, "state", {{"name", s->name()}}); });
  }
  flow_.win->onEntered.AddListener([this] { ++summary_.won; });
  flow_.lose->onEntered.AddListener([this] { ++summary_.lost; });
  engine::AdsSdk& sdk = w.service<engine::AdsService>().sdk();
  auto ad = [this](const char* kind, const char* event) {
    return [this, kind, event](const engine::AdInfo&) { engine::Trace(*world_, "ad", {{"kind", kind}, {"event", event}}); };
  };
  // The handles go into a member so that the subscriptions outlast this call.
  flowWatch_.push_back(sdk.interstitialShown.SubscribeScoped(ad("interstitial", "shown")));
  flowWatch_.push_back(sdk.interstitialClosed.SubscribeScoped(ad("interstitial", "closed")));
  flowWatch_.push_back(sdk.rewardedVideoStarted.SubscribeScoped(ad("rewarded", "started")));
  flowWatch_.push_back(sdk.rewardedVideoRewarded.SubscribeScoped(ad("rewarded", "rewarded")));
  flowWatch_.push_back(sdk.rewardedVideoClosed.SubscribeScoped(ad("rewarded", "closed")));
  flowWatch_.push_back(sdk.bannerLoaded.SubscribeScoped(ad("banner", "loaded")));
  flowWatch_.push_back(sdk.progressionSent.SubscribeScoped(
      [this](engine::ProgressionStatus status, const std::string& name, int) {
        engine::Trace(*world_, "analytics", {{"status", std::string(engine::ToString(status))}, {"name", name}});
      }));
  flowWatch_.push_back(w.service<engine::LevelLoading>().sceneLoaded.SubscribeScoped(
      [this](const engine::LevelDescription& level) { engine::Trace(*world_, "level_loaded", {{"name", level.name}}); }));

  StartFlow(w, flow_);
  // One budget for the whole run, not one per level: 300 s and 4 levels allow 1200 s of unscaled
  // time. A loss does not end the loop; only enough wins, this limit or the end of the tape do.
  const double limit = options_.maxLevelSeconds * levels;
  while (summary_.won < levels && !tapeEnded_ && w.time().unscaledTime() < limit) Frame();
  // Let the last result window open and its bills pay, with nobody at the controls.
  options_.bot = false;
  // With the bot off nothing feeds the pointer, so a finger left down would go on pressing.
  world_->input().SetPointer(world_->input().pointerPosition(), false);
  for (int i = 0; i < 90 && !tapeEnded_; ++i) Frame();
}

// Measures from the first entry into play to the first win or loss. Shots, hits and money are
// differences from values noted at that entry, so what the counters and the saved balance held
// before does not count.
GameSession::Attempt GameSession::PlayFirstAttempt() {
  engine::World& w = *world_;
  auto& trace = w.service<engine::EventTrace>();
  // Shared with the states' listeners, which outlive this call.
  struct Watch {
    Attempt attempt;
    bool playing = false, over = false;
    double start = 0;
    int balance = 0, shots = 0, hits = 0;
  };
  auto watch = std::make_shared<Watch>();
  flow_.inGame->onEntered.AddListener([this, watch, &trace] {
    // Only the first entry sets the starting values; coming back into play later must not move
    // them.
    if (watch->playing || watch->over) return;
    watch->playing = true;
    watch->start = world_->time().time();
    watch->balance = assets_.money->value();
    watch->shots = trace.count("shot");
    watch->hits = trace.count("part_damaged");
  });
  // The first result stands and later ones are ignored. Seconds are game time, so time spent at a
  // time scale of zero does not count.
  auto end = [this, watch](Result result) {
    if (!watch->playing || watch->over) return;
    watch->over = true;
    watch->attempt.result = result;
    watch->attempt.seconds = world_->time().time() - watch->start;
    watch->attempt.healthLeft = handles_.weapon ? handles_.weapon->currentHealth() : 0;
  };
  flow_.win->onEntered.AddListener([end] { end(Result::Won); });
  flow_.lose->onEntered.AddListener([end] { end(Result::Lost); });
  StartFlow(w, flow_);
  // Two limits: unscaled time with a minute to spare covers the whole run, menus included, and
  // game time covers the attempt alone. With 300 s that means 360 s in all, or 300 s in play.
  while (!watch->over && !tapeEnded_ && w.time().unscaledTime() < options_.maxLevelSeconds + 60 &&
         (!watch->playing || w.time().time() - watch->start < options_.maxLevelSeconds))
    Frame();
  // Out of time or tape with no winner: the result keeps its default, but time and health are
  // still filled in.
  if (watch->playing && !watch->over) {
    watch->attempt.seconds = w.time().time() - watch->start;
    watch->attempt.healthLeft = handles_.weapon ? handles_.weapon->currentHealth() : 0;
  }
  // Closes the watch, so a win or loss during the frames below cannot change the attempt.
  watch->over = true;
  // The last bills pay and the reward comes, with nobody at the controls.
  options_.bot = false;
  w.input().SetPointer(w.input().pointerPosition(), false);
  for (int i = 0; i < 90 && !tapeEnded_; ++i) Frame();
  Attempt attempt = watch->attempt;
  attempt.shots = trace.count("shot") - watch->shots;
  attempt.hits = trace.count("part_damaged") - watch->hits;
  // Read after those extra frames, so bills still paying out when the level ended are included.
  attempt.moneyEarned = assets_.money->value() - watch->balance;
  return attempt;
}

// Loads the scene, which refills handles_, then runs one frame, because the level instance the
// listeners need exists only after it. The listeners go on the objects of this load, so each call
// has to attach them again.
void GameSession::EnterLevel() {
  world_->service<engine::SceneManager>().LoadNow("game");
  Frame();  // the first frame: the level manager instantiates its level
  won_ = lost_ = false;
  handles_.levelManager->currentLevelInstance->OnWin.AddListener([this] { won_ = true; });
  handles_.weapon->onPlayerDeath.AddListener([this] { lost_ = true; });
  // Until the game's flow drives it, the session calls the in-game hooks the flow will call.
  arming::Arm(*handles_.weapon, config_, world_->prefs());
  handles_.weapon->OnInGameEnter();
  handles_.levelManager->currentLevelInstance->OnInGameEnter();
}

GameSession::Result GameSession::PlayLevel() {
  EnterLevel();
  // Taken after EnterLevel, so the loading frame is not counted. A content reload restarts the
  // level but not this clock, so both tries share the one limit.
  const double start = world_->time().time();
  while (!won_ && !lost_ && !tapeEnded_ && world_->time().time() - start < options_.maxLevelSeconds) Frame();
  handles_.weapon->OnInGameExit();
  for (Enemy* enemy : world_->FindObjectsOfType<Enemy>()) enemy->OnInGameExit();
  // A win takes precedence over a loss in the same frame, and both over the end of the tape, which
  // is counted in none of the totals.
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

// Kills, shots and bills come from the trace's counters. The level number is the saved 0-based
// one, and 0 when none has been saved.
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
