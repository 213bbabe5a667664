/*
 * Takes bot-driven sessions through start-up and the first levels, and checks the frame rate, the
 * level a stored number picks and the level label. Each test enters at the depth it needs, from
 * the splash flow alone to whole levels, then reads the outcome from services, the event trace or
 * the UI. Stored values and the in-memory trace have to be set up before play starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/GameSession.h"
#include "platform/core/GameObject.h"
#include "platform/events/EventTrace.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneFixture.h"

namespace {

RunnerOptions Options(const std::string& tag) {
  RunnerOptions o;
  o.headless = true;
  o.bot = true;
  o.seed = 3;
  o.dataDir = testing_support::MakeTempDir(tag).string();
  return o;
}

TEST(StartUp, TheFrameRateIsSetOnceTheSplashTheFirstSceneHasLoaded) {
  GameSession session(Options("rate"));
  // Read before the flow starts, so the 65 below must come from loading the splash.
  EXPECT_EQ(session.world().app().targetFrameRate(), -1);
  session.StartFlowOnly();
  EXPECT_EQ(session.world().service<engine::SceneManager>().activeSceneName(), "splash");
  EXPECT_EQ(session.world().app().targetFrameRate(), 65) << "before any frame, not when the game scene loads";
}

TEST(StartUp, AStoredLevelNumberLoadsItsOwnLevelDescriptionSoTheWinPaysThatLevelsReward) {
  GameSession session(Options("stored"));
  session.world().prefs().SetInt("CurrentLevelID", 2);
  auto& trace = session.world().service<engine::EventTrace>();
  trace.KeepInMemory(true);
  session.PlayThroughFlow(1);
  ASSERT_EQ(session.summary().won, 1) << session.SummaryLine();
  // Stored numbers count from zero, so 2 means the third level. at() throws if the configuration
  // has fewer.
  const GameConfig::Level& third = session.config().levels.at(2);
  std::vector<std::string> loaded;
  int paidAtWin = -1;
  bool won = false;
  for (const std::string& line : trace.lines()) {
    const nlohmann::json event = nlohmann::json::parse(line);
    if (event.at("ev") == "level_loaded") loaded.push_back(event.at("name"));
    if (event.at("ev") == "level_won") won = true;
    // Takes only the first money event after the win; money added earlier in the level is passed
    // over. -1 means none has been seen yet.
    if (won && paidAtWin < 0 && event.at("ev") == "money") paidAtWin = event.at("added");
  }
  ASSERT_FALSE(loaded.empty());
  EXPECT_EQ(loaded.front(), third.name);
  EXPECT_EQ(paidAtWin, third.reward);
}

TEST(StartUp, TheLevelLabelSaysLevelOneOnAFirstRunAndOneMorePerWin) {
  GameSession session(Options("label"));
  session.StartForTests();
  std::vector<std::string> shown;
  // Ends once the stored number reaches 2, that is after two wins, or after 3600 frames.
  for (int frame = 0; frame < 60 * 60 && session.world().prefs().GetInt("CurrentLevelID", 0) < 2; ++frame) {
    session.Frame();
    engine::GameObject* layer = session.world().Find("GameplayLayer");
    engine::Transform* label = layer ? layer->transform().Find("Level") : nullptr;
    if (!label || !label->gameObject().activeInHierarchy()) continue;
    const std::string text = label->gameObject().GetComponent<engine::Text>()->text();
    // Records changes only, so a label that stays up for many frames counts once.
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  }
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Level 1");
  EXPECT_EQ(shown[1], "Level 2");
}

}  // namespace
