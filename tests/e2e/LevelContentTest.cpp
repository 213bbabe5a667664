#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/content/GameConfig.h"
#include "platform/file/AtomicFile.h"

namespace {

std::string Shipped() {
  const char* dir = std::getenv("ZA_CONTENT_DIR");
  auto text = engine::ReadWholeFile(std::string(dir ? dir : "content") + "/game.json");
  return text ? *text : std::string();
}

// The designer's levels, kinds, arenas and upgrades: each bad value is refused with a message naming its place.
TEST(LevelContent, BadKindsAndBotSettingsAreRefusedWithTheirPlace) {
  struct Case {
    std::string from, to, message;
  };
  const Case cases[] = {
      {"\"strikeDamage\": 2,", "\"strikeDamage\": 0,", "zombieTypes.brute.strikeDamage: must lie between 1 and 10"},
      {"\"crawls\": true,", "\"crawls\": 1,", "zombieTypes.crawler.crawls:"},
      {"\"scale\": 1.8", "\"scale\": 0", "zombieTypes.boss.look.scale: must lie between 0.25 and 4"},
      {"\"clothes\": [0.72, 0.2, 0.16, 1]", "\"clothes\": [1.5, 0.2, 0.16, 1]",
       "zombieTypes.runner.look.clothes[0]: must lie between 0 and 1, not 1.5"},
      {"\"maxLevel\": 8, \"perLevel\": 0.1", "\"maxLevel\": 0, \"perLevel\": 0.1",
       "upgrades.fireRate.maxLevel: must lie between 1 and 100"},
      {"\"maxLevel\": 8, \"perLevel\": 2", "\"maxLevel\": 8, \"perLevel\": -2", "upgrades.armour.perLevel: must lie between 0 and 100"},
      {"\"startingPrice\": 200, \"priceIncreaseStep\": 150", "\"startingPrice\": 200, \"priceIncreaseStep\": 900000000",
       "upgrades.fireRate.priceIncreaseStep: must lie between 0 and 1000000"},
      {"\"fuel\": { \"startingPrice\": 100,", "\"fuel\": { \"startingPrice\": -100,",
       "upgrades.fuel.startingPrice: must lie between 0 and 1000000"},
      {"\"reactionTime\": 0.35", "\"reactionTime\": -1", "humanBot.reactionTime: must lie between 0 and 5"},
      {"\"looksPerSecond\": 4", "\"looksPerSecond\": 0", "humanBot.looksPerSecond: must lie between 0.5 and 120"},
  };
  const std::string good = Shipped();
  ASSERT_NO_THROW(GameConfig::Parse(good, "game.json"));
  for (const Case& c : cases) {
    std::string text = good;
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    try {
      GameConfig::Parse(text, "game.json");
      ADD_FAILURE() << "accepted: " << c.to;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
