/*
 * Drives the showcase scene, by bot or by single taps, and checks the trace, the save, the texts
 * and the sounds against each other. The fixture loads the scene with an empty save, Play steps
 * the bot and the world together, and Events reads the trace back as JSON. The config tests at the
 * end need no scene: they spoil the shipped files one place at a time and check the error text.
 */
#include "app/scenes/KitShowcase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/GameConfig.h"
#include "app/scenes/KitShowcaseBot.h"
#include "app/scenes/KitShowcaseConfig.h"
#include "kit/game/GameManager.h"
#include "kit/presentation/CoinManager.h"
#include "kit/presentation/CurrencyHUD.h"
#include "kit/presentation/LevelProgressionStep.h"
#include "kit/save/SaveManager.h"
#include "platform/app/Application.h"
#include "platform/file/AtomicFile.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/events/EventTrace.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/SceneFixture.h"

namespace {

using nlohmann::json;

// The showcase loaded as the runner loads it, with the trace kept in memory.
class KitShowcaseTest : public testing_support::SceneFixture {
 protected:
  // The save is static and outlives each test, so it is emptied before the scene is built on it.
  // The trace is also switched on before the load, otherwise the reset made on entering the menu
  // could be lost.
  KitShowcaseTest() {
    ZIDIV::SaveManager::saveContainer = ZIDIV::SaveContainer{};
    world().service<engine::EventTrace>().KeepInMemory(true);
    auto& scenes = world().service<engine::SceneManager>();
    scenes.Register(std::string(kit_showcase::kSceneName), BuildKitShowcase);
    scenes.LoadNow(std::string(kit_showcase::kSceneName));
  }
  // Static coins and progress would otherwise leak into whichever test runs next in the same
  // process.
  ~KitShowcaseTest() override {
    ZIDIV::SaveManager::saveContainer = ZIDIV::SaveContainer{};
    ZIDIV::CoinManager::totalCoinsNumber = 0;
  }

  // Lets the bot play until it has ended `games` games and the last result is back in the menu.
  void Play(int games, int maxFrames = 60 * 120) {
    // The default limit is 7200 frames, so a stuck bot fails the test instead of hanging it.
    for (int frame = 0; frame < maxFrames; ++frame) {
      bot_.Act(world());
      Step();
      // One reset is there before any game, so the count must exceed the games: two games wait for
      // the third reset. The bot's own count is tested first, which spares parsing the whole trace
      // on every frame.
      if (bot_.gamesEnded() >= games && Count("kit_reset") > games) return;
    }
    FAIL() << "the bot ended " << bot_.gamesEnded() << " games";
  }
  // Parses the full trace on every call and returns matches in the order they were written. A line
  // that isn't JSON or has no "ev" throws and so fails the test.
  std::vector<json> Events(const std::string& name) {
    std::vector<json> found;
    for (const std::string& line : world().service<engine::EventTrace>().lines()) {
      json event = json::parse(line);
      if (event.at("ev") == name) found.push_back(std::move(event));
    }
    return found;
  }
  int Count(const std::string& name) { return static_cast<int>(Events(name).size()); }

  // Lives as long as the test, as does the trace, so the number given to Play is a total and not
  // so many games more.
  KitShowcaseBot bot_;
};

TEST_F(KitShowcaseTest, TheBotWinsOneGameAndLosesOneAndTheTraceTellsIt) {
  // Made after the fixture has loaded the scene, so the error count at the end covers the play and
  // not the load.
  engine::LogCapture log;
  Play(2);
  const auto starts = Events("kit_game_start");
  const auto ends = Events("kit_game_end");
  ASSERT_EQ(starts.size(), 2u);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].at("result"), "win");
  EXPECT_EQ(ends[1].at("result"), "lose");
  EXPECT_EQ(starts[0].at("level"), 1);
  EXPECT_EQ(starts[1].at("level"), 2);  // the win moved the level on

  // The first reset is the machine entering its menu; then one after each game.
  const auto resets = Events("kit_reset");
  ASSERT_EQ(resets.size(), 3u);
  EXPECT_EQ(resets[1].at("success"), true);
  EXPECT_EQ(resets[2].at("success"), false);

  // Expected amounts are read from the same content the scene uses. With a reward of 50 and 1 coin
  // a release, the event, the save and the counter on screen would all have to say 51.
  const KitShowcaseConfig config = KitShowcaseConfig::Load(world().app().contentPath());
  const auto collected = Events("coins_collected");
  // Two games but a single event: only the win pays out.
  ASSERT_EQ(collected.size(), 1u);
  // The win's reward and the coin thrown at the end of the drag.
  EXPECT_EQ(collected[0].at("coins"), config.winReward + config.coinsPerRelease);
  EXPECT_EQ(ZIDIV::SaveManager::saveContainer.progression.coins, config.winReward + config.coinsPerRelease);
  EXPECT_EQ(ZIDIV::CurrencyHUD::Instance->totalCoinsText->text(),
            std::to_string(config.winReward + config.coinsPerRelease));
  EXPECT_TRUE(ZIDIV::CoinManager::listCoins().empty());  // the lost game's coin was cleared

  const auto comments = Events("comment");
  ASSERT_GE(comments.size(), static_cast<std::size_t>(config.timesPerfectComment));
  EXPECT_FALSE(Events("likes").empty());
  EXPECT_EQ(Events("likes").back().at("likes").get<std::string>().back(), 'K');

  std::map<std::string, int> sounds;
  for (const auto& played : world().service<engine::AudioSystem>().recording()->played()) ++sounds[played.clip];
  EXPECT_EQ(sounds["Start"], 2);
  EXPECT_EQ(sounds["Win"], 1);
  EXPECT_EQ(sounds["Lose"], 1);
  EXPECT_GE(sounds["Coin"], 1);
  EXPECT_EQ(log.errors(), 0) << log.text();
}

// Coins and the level at their limits stop there: no wrap, no overflow in
// the trace either.
TEST_F(KitShowcaseTest, AWinAtTheLargestCoinsAndLevelStopsThere) {
  ZIDIV::Progression& progression = ZIDIV::SaveManager::saveContainer.progression;
  // One below the limit leaves room for a single coin. The event must therefore report 1 coin
  // collected, not the full reward, and a balance at the limit.
  progression.coins = std::numeric_limits<std::int64_t>::max() - 1;
  progression.level = std::numeric_limits<std::int32_t>::max();
  Play(1);
  ASSERT_EQ(Events("kit_game_end").at(0).at("result"), "win");
  EXPECT_EQ(progression.level, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(progression.coins, std::numeric_limits<std::int64_t>::max());
  const auto collected = Events("coins_collected");
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected[0].at("coins"), 1);
  EXPECT_EQ(collected[0].at("balance"), std::numeric_limits<std::int64_t>::max());
}

TEST_F(KitShowcaseTest, TheDebugConsoleStepsTheLevelShownInTheRow) {
  Step(2);
  engine::GameObject* opener = world().Find("DebugConsoleButton");
  ASSERT_NE(opener, nullptr);
  // Press and release each get a step of their own. The position is read anew on every tap, in
  // case the layout has moved.
  const auto tap = [&](engine::GameObject& object) {
    input().MovePointer(engine::RectTransform::Of(object).GetPixelRect().center());
    input().PressPointer();
    Step();
    input().ReleasePointer();
    Step();
  };
  // The console's buttons are looked up only after these eleven presses on its opener.
  for (int press = 0; press < 11; ++press) tap(*opener);
  tap(*world().Find("NextLevel"));
  tap(*world().Find("AddCoins"));
  Step();
  // The save began at level 1 with no coins, so one press on each button accounts for level 2 and
  // the 100 coins. The first step must now show as complete and the second as current.
  EXPECT_EQ(world().Find("LevelText")->GetComponent<engine::Text>()->text(), "LEVEL 2");
  EXPECT_EQ(ZIDIV::CurrencyHUD::Instance->totalCoinsText->text(), "100");
  EXPECT_TRUE(world().Find("Step1")->GetComponent<ZIDIV::LevelProgressionStep>()->levelStepCompleteLvlImage->gameObject().activeSelf());
  EXPECT_TRUE(world().Find("Step2")->GetComponent<ZIDIV::LevelProgressionStep>()->levelStepCurrentLvlImage->gameObject().activeSelf());
}

TEST(KitShowcaseConfigTest, ABadFileNamesThePlaceAndTheField) {
  // Well formed but with a single key, so that it fails later for the keys the texts need and not
  // for its format.
  const std::string table = "Key,English\ntap_to_play,TAP\n";
  const std::filesystem::path content = engine::Application::DefaultContentPath() / "kit";
  const auto text = engine::ReadWholeFile(content / "showcase.json");
  const auto fullTable = engine::ReadWholeFile(content / "localization.csv");
  // Both optionals must hold a file before they are dereferenced below.
  ASSERT_TRUE(text && fullTable);
  json good = json::parse(*text);
  // The pointer uses slashes and the message uses dots and brackets for the same place:
  // /levels/worlds/1/2 is reported as levels.worlds[1][2].
  const struct {
    const char* pointer;
    json value;
    const char* message;
  } cases[] = {
      {"/coins/winReward", -1, "coins.winReward: must lie between 0 and 500"},
      {"/levels/worlds/1/2", "Giant", "levels.worlds[1][2]: unknown value \"Giant\""},
      {"/game/showTikTokUI", "yes", "game.showTikTokUI: expected true or false"},
      {"/stream/heartColour", json::array({1, 0, 0}), "stream.heartColour: expected a colour"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps a single fault in the document, so the message can only be
    // about that one.
    json broken = good;
    broken[json::json_pointer(c.pointer)] = c.value;
    try {
      KitShowcaseConfig::Parse(broken.dump(), "showcase.json", *fullTable);
      // Reached only when Parse accepted the bad value. It records a failure without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << c.pointer;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  try {
    // The settings are intact here, which leaves the short table as the only cause.
    KitShowcaseConfig::Parse(good.dump(), "showcase.json", table);
    ADD_FAILURE() << "a table without the keys";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("texts.level: \"level\" is not a key of the localisation table"),
              std::string::npos)
        << e.what();
  }
}

TEST(KitShowcaseConfigTest, ABrokenLocalisationTableIsNamedAsItself) {
  const std::filesystem::path content = engine::Application::DefaultContentPath() / "kit";
  const auto text = engine::ReadWholeFile(content / "showcase.json");
  const auto table = engine::ReadWholeFile(content / "localization.csv");
  ASSERT_TRUE(text && table);
  const std::size_t secondRow = table->find('\n', table->find('\n') + 1) + 1;
  const struct {
    std::string table, message;
  } cases[] = {
      {"Key,Klingon\ntap_to_play,TAP\n", "localization.csv: line 1: the header names no language"},
      {"", "localization.csv: line 1: the header names no language"},
      {table->substr(0, secondRow) + "short_row\n" + table->substr(secondRow), "localization.csv: line 3: 1 cells where the header has"},
      {table->substr(0, secondRow) + "\n" + table->substr(secondRow), "localization.csv: line 3: 1 cells where the header has"},
  };
  for (const auto& c : cases) {
    try {
      KitShowcaseConfig::Parse(*text, "showcase.json", c.table, "localization.csv");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const ContentError& e) {
      // The message must begin with the table's name, not just contain it, so the blame can't fall
      // on showcase.json.
      EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
    }
  }
  // The untouched table passes with the same settings, so the refusals above come from the edits
  // alone.
  EXPECT_NO_THROW(KitShowcaseConfig::Parse(*text, "showcase.json", *table, "localization.csv"));
}

}  // namespace
