#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/content/GameConfig.h"
#include "platform/app/AtomicFile.h"

namespace {

std::string ShippedContent() {
  const char* dir = std::getenv("ZA_CONTENT_DIR");
  auto text = engine::ReadWholeFile(std::string(dir ? dir : "content") + "/game.json");
  return text ? *text : std::string();
}

TEST(GameConfig, TheShippedContentLoadsWithFiveLevelsOfGrowingSize) {
  GameConfig config = GameConfig::Parse(ShippedContent(), "game.json");
  ASSERT_GE(config.levels.size(), 5u);
  std::size_t previous = 0;
  for (const auto& level : config.levels) {
    std::size_t zombies = 0;
    for (const auto& wave : level.waves) zombies += wave.zombies.size();
    EXPECT_GE(zombies, previous) << level.name;
    EXPECT_GE(level.waves.size(), 1u);
    EXPECT_LE(level.waves.size(), 4u);
    previous = zombies;
  }
}

TEST(GameConfig, ABadFileNamesTheFileThePlaceAndTheField) {
  const std::string good = ShippedContent();
  struct Case {
    std::string from, to, message;
  };
  const Case cases[] = {
      {"\"fireRate\": 8,", "", "game.json: weapon.fireRate: missing field"},
      {"\"zombies\": [ [\"walker\", -1.2, 13], [\"walker\", 0.9, 15], [\"walker\", 2.4, 14] ]", "\"zombies\": []",
       "game.json: levels[0].waves[0].zombies: a wave needs at least one zombie"},
      {"\"health\": { \"Head\": 3,", "\"health\": { \"Head\": 0,", "game.json: zombieTypes.walker.health.Head: a part's maximum health must be above 0"},
      {"\"levels\": [", "\"levels\": [], \"unused\": [", "game.json: levels: must not be empty"},
      {"[\"walker\", -1.2, 13]", "[\"ghoul\", -1.2, 13]", "unknown zombie type 'ghoul'"},
      {"\"poolCapacity\": 48", "\"poolCapacity\": 5000000000",
       "game.json: bullet.poolCapacity: must lie between -2147483648 and 2147483647"},
      {"{", "{{", "game.json: not valid JSON at byte"},
  };
  for (const Case& c : cases) {
    std::string text = good;
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    try {
      GameConfig::Parse(text, "game.json");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
