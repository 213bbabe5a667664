/*
 * Checks the level content by editing the shipped game.json in memory and parsing the result. One
 * test spoils a single value at a time and expects an error that names its place; the other gives
 * a level its own arena and follows which arena each level gets. Nothing is written back to disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/content/GameConfig.h"
#include "platform/file/AtomicFile.h"

namespace {

using nlohmann::json;

// Without the environment variable the path is relative to the working directory. An unreadable
// file gives an empty string, on which json::parse throws in the caller.
std::string Shipped() {
  const char* dir = std::getenv("ZA_CONTENT_DIR");
  auto text = engine::ReadWholeFile(std::string(dir ? dir : "content") + "/game.json");
  return text ? *text : std::string();
}

// The designer's kinds, arenas, levels, upgrades and bot: each bad value is
// refused with a message naming its place.
TEST(LevelContent, BadKindsArenasLevelsUpgradesAndBotSettingsAreRefusedWithTheirPlace) {
  // A null value stands for removing the field instead of setting it to null.
  struct Case {
    const char* pointer;
    json value;
    const char* message;
  };
  const Case cases[] = {
      {"/zombieTypes/brute/strikeDamage", 0, "zombieTypes.brute.strikeDamage: must lie between 1 and 10"},
      {"/zombieTypes/crawler/crawls", 1, "zombieTypes.crawler.crawls:"},
      {"/zombieTypes/boss/look/scale", 0, "zombieTypes.boss.look.scale: must lie between 0.25 and 4"},
      {"/zombieTypes/runner/look/clothes/0", 1.5, "zombieTypes.runner.look.clothes[0]: must lie between 0 and 1"},
      {"/moreArenas/0/ground", nullptr, "moreArenas[0].ground: missing field"},
      {"/moreArenas/1/obstacles/0/size/0", 0, "moreArenas[1].obstacles[0].size[0]: must be above 0"},
      {"/levels/3/arena", "Moon", "levels[3].arena: unknown arena \"Moon\""},
      {"/levels/4/partHealth", 0, "levels[4].partHealth: must be above 0"},
      {"/levels/5/speed", 9, "levels[5].speed: must be above 0 and at most 5"},
      {"/levels/9/waves/0/zombies/0/0", "ghost", "unknown zombie type \"ghost\""},
      {"/upgrades/fireRate/maxLevel", 0, "upgrades.fireRate.maxLevel: must lie between 1 and 100"},
      {"/upgrades/armour/perLevel", -2, "upgrades.armour.perLevel: must lie between 0 and 100"},
      {"/upgrades/fireRate/priceIncreaseStep", 900000000, "upgrades.fireRate.priceIncreaseStep: must lie between 0 and 1000000"},
      {"/upgrades/fuel/startingPrice", -100, "upgrades.fuel.startingPrice: must lie between 0 and 1000000"},
      {"/humanBot/reactionTime", -1, "humanBot.reactionTime: must lie between 0 and 5"},
      {"/humanBot/looksPerSecond", 0, "humanBot.looksPerSecond: must lie between 0.5 and 120"},
  };
  const json good = json::parse(Shipped());
  // The unchanged document has to parse first, otherwise a refusal below would prove nothing about
  // the edited value.
  ASSERT_NO_THROW(GameConfig::Parse(good.dump(1), "game.json"));
  for (const Case& c : cases) {
    json doc = good;
    const json::json_pointer at(c.pointer);
    // Guards against a pointer that leads nowhere: the field, or at least its parent, must exist.
    // Removals skip this because at() throws by itself when the parent is missing.
    ASSERT_TRUE(c.value.is_null() || doc.contains(at) || doc.contains(at.parent_pointer())) << c.pointer;
    if (c.value.is_null())
      doc.at(at.parent_pointer()).erase(at.back());
    else
      doc[at] = c.value;
    try {
      GameConfig::Parse(doc.dump(1), "game.json");
      ADD_FAILURE() << "accepted: " << c.pointer;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(LevelContent, LevelsTakeTheArenasInTurnUnlessOneNamesItsOwn) {
  json doc = json::parse(Shipped());
  // Entry 1 of moreArenas is arenas[2] once parsed, as the list starts with an arena from outside
  // moreArenas. By turn this level would have had arenas[1], so the two rules give different
  // answers.
  doc["levels"][1]["arena"] = doc["moreArenas"][1]["name"];
  const GameConfig config = GameConfig::Parse(doc.dump(1), "game.json");
  const std::size_t arenas = config.arenas.size(), levels = config.levels.size();
  ASSERT_GE(arenas, 3u);
  // Addresses are compared, so ArenaFor must return a reference into the config and not a copy.
  EXPECT_EQ(&config.ArenaFor(0), &config.arenas[0]);
  EXPECT_EQ(&config.ArenaFor(1), &config.arenas[2]) << "the level's own";
  EXPECT_EQ(&config.ArenaFor(2), &config.arenas[2 % arenas]);
  EXPECT_EQ(&config.ArenaFor(static_cast<int>(levels)), &config.arenas[0]) << "past the last template, as levels repeat";
  // Past the end the level templates start over, own arenas included. With ten levels, index 10
  // acts as 0 and index 11 as 1, which brings back the arena named above.
  EXPECT_EQ(&config.ArenaFor(static_cast<int>(levels) + 1), &config.arenas[2]);
}

}  // namespace
