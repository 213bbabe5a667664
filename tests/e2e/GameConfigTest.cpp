/*
 * Holds the shipped game configuration to its design and checks how a faulty one is reported. The
 * first test measures the levels themselves: layouts, bosses, arenas and total health. The others
 * take the shipped JSON, change it, write it out again and parse the result, so that a message is
 * tested against a file complete in all other respects. Expected lines and columns are worked out
 * from the very text that was parsed, so these tests go on working when the shipped file is laid
 * out differently.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/GameConfig.h"
#include "platform/file/AtomicFile.h"

namespace {

using nlohmann::json;

// An unreadable file gives an empty text instead of an error here; the tests that use it then fail
// on what they do with it.
std::string ShippedContent() {
  const char* dir = std::getenv("ZA_CONTENT_DIR");
  auto text = engine::ReadWholeFile(std::string(dir ? dir : "content") + "/game.json");
  return text ? *text : std::string();
}

// The designed curve: thirty levels or more, none a copy of another, harder
// towards the end, a boss every tenth level, the arenas taken in turn.
TEST(GameConfig, TheShippedLevelsRiseOnACurveWithBossesInTurnThroughTheArenas) {
  GameConfig config = GameConfig::Parse(ShippedContent(), "game.json");
  ASSERT_GE(config.levels.size(), 30u);
  ASSERT_GE(config.arenas.size(), 3u);
  // A level's weight is the health of all body parts of all its zombies, scaled by the level's own
  // factor. A zombie with parts of 4 and 2 in a level with a factor of 1.5 adds 9.
  auto load = [&](const GameConfig::Level& level) {
    float health = 0;
    for (const auto& wave : level.waves)
      for (const auto& z : wave.zombies)
        for (float part : config.zombieTypes.at(z.type).health) health += part * level.partHealth;
    return health;
  };
  std::set<std::string> layouts;
  std::set<std::size_t> arenasUsed;
  for (std::size_t i = 0; i < config.levels.size(); ++i) {
    const GameConfig::Level& level = config.levels[i];
    std::string layout;
    int bosses = 0, zombies = 0;
    for (const auto& wave : level.waves)
      for (const auto& z : wave.zombies) {
        // Kind and position of each zombie in order, with no mark between waves: two levels with
        // the same list split differently into waves count as copies.
        layout += z.type + std::to_string(z.x) + "," + std::to_string(z.z) + ";";
        bosses += z.type == "boss";
        ++zombies;
      }
    EXPECT_TRUE(layouts.insert(layout).second) << level.name << " copies another level";
    // The index starts at 0, so the tenth level is i = 9 and gives (9 + 1) % 10 == 0. Any other
    // level must have no boss at all.
    EXPECT_EQ(bosses, (i + 1) % 10 == 0 ? 1 : 0) << level.name;
    // Bosses are in the zombie count too, so a boss alone gives 1 > 1 and fails, and so does a
    // level with no zombies.
    EXPECT_GT(zombies, bosses) << level.name << ": a boss comes among others";
    const GameConfig::Arena& arena = config.ArenaFor(static_cast<int>(i));
    // The index comes from the address, which works only as long as ArenaFor returns a reference
    // into config.arenas and not to a copy.
    arenasUsed.insert(static_cast<std::size_t>(&arena - config.arenas.data()));
  }
  EXPECT_EQ(arenasUsed.size(), config.arenas.size()) << "every arena is played";
  float early = 0, late = 0;
  // The first five levels against the last five. With at least thirty levels, asserted above, the
  // two groups cannot overlap.
  for (std::size_t i = 0; i < 5; ++i) {
    early += load(config.levels[i]);
    late += load(config.levels[config.levels.size() - 5 + i]);
  }
  EXPECT_GT(late, 2 * early) << "the last levels ask for far more bullets than the first";
}

// The shipped file with the value at `pointer` set to `value` (or removed, for
// a null), laid out one member a line as designers write it.
std::string Edited(const std::string& pointer, const json& value) {
  json doc = json::parse(ShippedContent());
  const json::json_pointer at(pointer);
  // Removal is by key, so the target must be a member of an object and not an element of a list.
  // Since null means removal, a case cannot put a null into the file.
  if (value.is_null()) doc[at.parent_pointer()].erase(at.back());
  else doc[at] = value;
  // The library writes members sorted by key, so lines here differ from those of the shipped file,
  // and places must be looked up in this text.
  return doc.dump(2);
}

// Other exceptions are not caught, so one from the JSON library that got through the parser would
// fail the test by itself.
std::string MessageOf(const std::string& text) {
  try {
    GameConfig::Parse(text, "game.json");
  } catch (const ContentError& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(GameConfig, ABadValueIsRefusedWithItsPlaceItsRangeAndAShortQuote) {
  // Long enough to show whether a message quotes a bad value whole; the case that uses it expects
  // 80 characters and three dots.
  const std::string longName(100000, 'x');
  const json walker = json::array({"walker", 0, 16});
  const struct {
    std::string pointer;
    json value;
    std::string message;
  } cases[] = {
      {"/weapon/fireRate", nullptr, "weapon.fireRate: missing field"},
      {"/weapon/fireRate", -8, "weapon.fireRate: must be above 0 and at most 100, not -8"},
      {"/weapon/fireRate", "fast", "weapon.fireRate: expected a number, not \"fast\""},
      {"/weapon/fireRate", 1e300, "weapon.fireRate: must be above 0 and at most 100, not 1e+300"},
      {"/navigation", 1.5, "navigation: expected an object, not 1.5"},
      {"/navigation/maxAgents", 0, "navigation.maxAgents: must lie between 1 and 65536, not 0"},
      {"/camera/fieldOfView", 180, "camera.fieldOfView: must lie between 1 and 179, not 180"},
      {"/bullet/poolCapacity", 5000000000, "bullet.poolCapacity: must lie between 1 and 10000, not 5000000000"},
      {"/bullet/poolCapacity", 4.5, "bullet.poolCapacity: expected a whole number, not 4.5"},
      {"/layers/Ground", 32, "layers.Ground: must lie between 0 and 31, not 32"},
      {"/arena/ground/center", json::array({0, 1}), "arena.ground.center: expected 3 numbers, not a list of 2"},
      {"/arena/ground/size/1", 0, "arena.ground.size[1]: must be above 0 and at most 10000, not 0"},
      {"/zombieTypes/walker/baseSpeed", -1.5, "zombieTypes.walker.baseSpeed: must be above 0 and at most 100, not -1.5"},
      {"/zombieTypes/walker/health/Head", 0, "zombieTypes.walker.health.Head: must be above 0 and at most 1000000, not 0"},
      {"/zombieTypes/walker/fullLifeColor/2", 1.36, "zombieTypes.walker.fullLifeColor[2]: must lie between 0 and 1, not 1.36"},
      {"/levels/0/reward", -100, "levels[0].reward: must lie between 0 and 1000000000, not -100"},
      {"/levels/0/waves/0/zombies", json::array(), "levels[0].waves[0].zombies: a wave needs at least one zombie"},
      {"/levels", json::array(), "levels: must not be empty"},
      {"/levels/0/waves/0/zombies/0/0", "ghoul", "levels[0].waves[0].zombies[0][0]: unknown zombie type \"ghoul\""},
      {"/levels/0/waves/0/zombies/0", json::array({"walker", 0}), "levels[0].waves[0].zombies[0]: expected [type, x, z]"},
      {"/levels/0/waves/0/zombies/0/2", 1e30, "levels[0].waves[0].zombies[0][2]: must lie between -10000 and 10000, not 1e+30"},
      {"/levels/0/waves/0/zombies/0/0", longName, "unknown zombie type \"" + std::string(80, 'x') + "...\""},
      {"/levels/0/waves/0/zombies", json::array({walker, walker}) /* fine */, "(accepted)"},
  };
  for (const auto& c : cases) {
    const std::string text = Edited(c.pointer, c.value);
    const std::string message = MessageOf(text);
    // The expected text is only a part of the message, which begins with the file and the place.
    // Those are checked on their own further down.
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    if (c.message == "(accepted)") continue;
    // Holds for the name of 100000 characters as well.
    EXPECT_LT(message.size(), 300u) << message.substr(0, 300);
    // The JSON library's own wording must not show through.
    EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
    // The place is the bad value's own line and column (a missing one's: its object's).
    json doc = json::parse(text);
    std::string pointer = c.pointer;
    // A removed member has no value to look for, so its parent is looked up instead.
    if (c.value.is_null()) pointer = json::json_pointer(pointer).parent_pointer().to_string();
    const std::string shown = doc[json::json_pointer(pointer)].dump();
    // The value is searched for as a key with its compact text, such as "fireRate": -8. An object
    // or a filled list is spread over several lines in the file, and an element of a list has an
    // index for a key, so these are not found and the case ends without a check of the place.
    const std::size_t at = shown.size() < 40 ? text.find("\"" + json::json_pointer(pointer).back() + "\": " + shown) : std::string::npos;
    if (at == std::string::npos) continue;
    const std::size_t value = text.find(": ", at) + 2;
    // On the first line rfind finds nothing, and npos + 1 wraps round to 0, the start of the text.
    const std::size_t lineStart = text.rfind('\n', value) + 1;
    // Lines and columns count from 1: a value at offset 116 on a line that starts at offset 100 is
    // in column 17.
    const std::string place = "game.json:" + std::to_string(std::count(text.begin(), text.begin() + static_cast<long>(value), '\n') + 1) +
                              ":" + std::to_string(value - lineStart + 1) + ": ";
    EXPECT_TRUE(message.starts_with(place)) << message << " at " << place;
  }
}

// A field nothing reads (a typo, a field of another file) is named with its
// path and place, once, in the file's order, and the file still loads; the
// names of a table of kinds or layers are the designer's own.
TEST(GameConfig, AFieldNothingReadsIsReportedWithItsPlaceAndTheFileStillLoads) {
  EXPECT_EQ(GameConfig::Parse(ShippedContent(), "game.json").warnings, std::vector<std::string>{})
      << "the shipped file has no field nothing reads";
  json doc = json::parse(ShippedContent());
  const struct {
    std::string pointer;
    json value;
    std::string path;  // empty: not reported
  } cases[] = {
      {"/camra", {{"position", json::array({0, 1, 2})}}, "camra"},
      {"/weapon/firerate", 8, "weapon.firerate"},
      {"/zombieTypes/walker/helth", {{"Head", 4}}, "zombieTypes.walker.helth"},
      {"/zombieTypes/walker/look/colour", json::array({1, 0, 0, 1}), "zombieTypes.walker.look.colour"},
      {"/levels/0/waves/0/pace", 2, "levels[0].waves[0].pace"},
      {"/upgrades/fuel/maxLevel", 3, "upgrades.fuel.maxLevel"},
      {"/zombieTypes/ghoul", doc["zombieTypes"]["walker"], ""},
      {"/layers/Props", 9, ""},
  };
  // All cases go into one document, so one parse has to report them together. The walker was
  // copied for "ghoul" when the table was built, before this loop, so the copy does not carry the
  // walker's misspelt fields and adds no warnings.
  for (const auto& c : cases) doc[json::json_pointer(c.pointer)] = c.value;
  const std::string text = doc.dump(2);
  const GameConfig config = GameConfig::Parse(text, "game.json");
  EXPECT_EQ(config.zombieTypes.count("ghoul"), 1u);
  // Each message is kept with its offset in the text, so that sorting the pairs gives the order of
  // the file, not of the table.
  std::vector<std::pair<std::size_t, std::string>> expected;
  for (const auto& c : cases) {
    if (c.path.empty()) continue;
    // Under its parent: "maxLevel" stands in the other upgrades too.
    const json::json_pointer up = json::json_pointer(c.pointer).parent_pointer();
    // At the top level the parent is the document's opening brace, which matches at offset 0.
    const std::string parent = up.empty() ? "{" : "\"" + up.back() + "\": ";
    const std::string key = "\"" + json::json_pointer(c.pointer).back() + "\": ";
    // The key is searched for from its parent onwards. A parent that is an element of a list, as
    // for "pace", has an index for a name and is not found, so the search starts at the top of the
    // text.
    const std::size_t value = text.find(key, text.find(parent) == std::string::npos ? 0 : text.find(parent)) + key.size();
    const std::size_t lineStart = text.rfind('\n', value) + 1;
    const auto line = std::count(text.begin(), text.begin() + static_cast<long>(value), '\n') + 1;
    expected.emplace_back(value, "game.json:" + std::to_string(line) + ":" + std::to_string(value - lineStart + 1) + ": " +
                                     c.path + ": unknown field, ignored");
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> messages;
  for (const auto& [at, message] : expected) messages.push_back(message);
  // Comparing whole lists also catches a warning too many, one told twice, or two in the wrong
  // order.
  EXPECT_EQ(config.warnings, messages);
}

TEST(GameConfig, TextThatIsNoJsonIsPlacedAndExplainedInOurWords) {
  const std::string good = ShippedContent();
  const std::string rate = "\"fireRate\": ";
  const std::size_t at = good.find(rate);
  ASSERT_NE(at, std::string::npos);
  std::string overflow = good;
  // The number goes in right after the key, and the old value becomes that of a new member "x", so
  // the size of the number is the only thing wrong.
  overflow.insert(at + rate.size(), "1e999, \"x\": ");
  // The insertion comes after this offset, so the line can be counted in the unchanged text.
  const std::size_t line = static_cast<std::size_t>(std::count(good.begin(), good.begin() + static_cast<long>(at), '\n')) + 1;
  // A key that starts 4 characters into its line puts the number at 4 + 12 + 1 = 17, where 12 is
  // the length of the key with its colon and space.
  const std::size_t column = at - (good.rfind('\n', at) + 1) + rate.size() + 1;
  EXPECT_EQ(MessageOf(overflow), "game.json:" + std::to_string(line) + ":" + std::to_string(column) + ": the number 1e999 is too large");
  EXPECT_EQ(MessageOf("{" + good), "game.json:1:2: not valid JSON at \"{\"");
  // Cuts the text just before its last brace, so the outermost object is never closed. Only the
  // end of the message is compared, because the place depends on how long the file is.
  const std::string torn = MessageOf(good.substr(0, good.rfind('}')));
  EXPECT_TRUE(torn.ends_with(": not valid JSON: the text ends before the document does")) << torn;
}

TEST(GameConfig, ALevelOfMoreZombiesThanALevelMayHoldIsRefusedBeforeItLoads) {
  const json walker = json::array({"walker", 0, 16});
  const json wave = {{"focus", json::array({0, 1, 10})}, {"zombies", json::array()}};
  // Gives the first level two waves with the asked numbers of zombies, all walkers on the same
  // spot, which the parser accepts.
  auto level = [&](std::size_t first, std::size_t second) {
    json waves = json::array({wave, wave});
    for (std::size_t i = 0; i < first; ++i) waves[0]["zombies"].push_back(walker);
    for (std::size_t i = 0; i < second; ++i) waves[1]["zombies"].push_back(walker);
    return Edited("/levels/0/waves", waves);
  };
  const std::size_t most = GameConfig::kMaxZombiesInLevel;
  // The limit covers the level, not the wave: 999 + 1 makes exactly 1000 and passes, while 1000 +
  // 1 below is refused though neither wave alone is over.
  EXPECT_EQ(MessageOf(level(most - 1, 1)), "(accepted)");
  const std::string refused = MessageOf(level(most, 1));
  EXPECT_NE(refused.find("levels[0]: more than 1000 zombies in one level (1001 by waves[1])"), std::string::npos) << refused;
  // Here the first wave is over the limit by itself, so the count in the message stops there and
  // leaves out the second wave's zombie.
  EXPECT_NE(MessageOf(level(30000, 1)).find("(30000 by waves[0])"), std::string::npos);
}

}  // namespace
