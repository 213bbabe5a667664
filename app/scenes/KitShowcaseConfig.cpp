/*
 * Turns the showcase's JSON text and its localisation table into one filled KitShowcaseConfig, or
 * throws. Load reads the two files and hands their text to Parse, which checks the table, walks
 * the JSON section by section through ContentReader, and gives each number its permitted range on
 * the spot. Text fields hold keys, which are swapped for row numbers of the same table that is
 * stored in the result. Unknown fields don't stop the load; they are gathered as warnings after
 * the last read.
 */
#include "app/scenes/KitShowcaseConfig.h"

#include <map>

#include <nlohmann/json.hpp>

#include "app/content/ContentDocument.h"
#include "app/content/ContentReader.h"
#include "kit/localization/LocalizationTable.h"

namespace {

using nlohmann::json;

engine::Color ReadColour(const ContentReader& r) {
  const auto items = r.Items();
  // The count is checked before the indexing below, so a colour without alpha is refused rather
  // than read past its end.
  if (items.size() != 4) r.Fail("expected a colour of four numbers (r, g, b, a)");
  return {items[0].Float(0, 1), items[1].Float(0, 1), items[2].Float(0, 1), items[3].Float(0, 1)};
}

constexpr float kLong = 3600.f;  // an hour: longer than any designer delay

// Key -> text id: the id of a row is its index, the header row being 0.
std::map<std::string, int> TableKeys(const std::string& table) {
  std::map<std::string, int> keys;
  int row = 0;
  std::size_t start = 0;
  while (start <= table.size()) {
    std::size_t end = table.find('\n', start);
    if (end == std::string::npos) end = table.size();
    std::string line = table.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are counted too, since skipping one would shift the id of each row after it. For
    // "key,en\nplay,Play" the map gets key -> 0 and play -> 1. emplace keeps the first row when a
    // key occurs twice.
    keys.emplace(line.substr(0, line.find(',')), row);
    ++row;
    start = end + 1;
  }
  return keys;
}

// A table the language manager would read wrongly, named as its own file.
void CheckTable(const std::string& table, const std::string& tableName) {
  const std::vector<std::string> problems = ZIDIV::LocalizationTable::Problems(table);
  if (!problems.empty()) throw ContentError(tableName + ": " + problems.front());
}

KitShowcaseConfig::Texts ReadTexts(const ContentReader& texts, const std::map<std::string, int>& keys) {
  const auto id = [&](const std::string& field) {
    const ContentReader r = texts.At(field);
    const std::string key = r.String();
    auto it = keys.find(key);
    // Row 0 is the header, so its first cell is refused although the map holds it. Fail must not
    // return here: the next line would dereference the end iterator for a missing key.
    if (it == keys.end() || it->second == 0) r.Fail(r.Shown() + " is not a key of the localisation table");
    return it->second;
  };
  KitShowcaseConfig::Texts t;
  t.tapToPlay = id("tapToPlay");
  t.level = id("level");
  t.world = id("world");
  t.won = id("won");
  t.lost = id("lost");
  t.continueLabel = id("continue");
  t.retry = id("retry");
  t.win = id("win");
  t.lose = id("lose");
  t.bonus = id("bonus");
  t.boss = id("boss");
  t.tutoTapSwerve = id("tutoTapSwerve");
  t.tutoTapHold = id("tutoTapHold");
  t.tutoTapSlide = id("tutoTapSlide");
  return t;
}

KitShowcaseConfig::Colours ReadColours(const ContentReader& c) {
  const auto colour = [&](const char* key) { return ReadColour(c.At(key)); };
  // The values fill Colours by position, so this order must match the order of its declaration.
  // All are of one type, and a swapped pair would still compile.
  return {colour("background"), colour("ground"), colour("panel"), colour("button"), colour("winButton"),
          colour("loseButton"), colour("text"), colour("stepCurrent"), colour("stepComplete"), colour("finger"),
          colour("anchor")};
}

engine::AnimationCurve ReadCurve(const ContentReader& keys) {
  engine::AnimationCurve curve;
  // Lies below any sensible time, so the first key passes, negative times included.
  float last = -1e30f;
  for (const ContentReader& key : keys.Items(false)) {
    const auto pair = key.Items();
    if (pair.size() != 2) key.Fail("expected a key of two numbers (time, value)");
    const float t = pair[0].Float();
    // Equal times fail as well: 0, 0.2, 0.2 is refused at the third key. Written as a negation,
    // the test also catches NaN, which compares false with everything.
    if (!(t > last)) pair[0].Fail("key times must grow");
    last = t;
    curve.AddKey(t, pair[1].Float());
  }
  return curve;
}

void ReadStream(const ContentReader& s, KitShowcaseConfig& c) {
  c.playCommentAndLikeOnVictory = s.At("playCommentAndLikeOnVictory").Bool();
  // The upper bounds of this field and addLike add up to 1,100,000,000, which still fits a 32-bit
  // int.
  c.nbLikes = s.At("nbLikes").Int(0, 1'000'000'000);
  c.addLike = s.At("addLike").Int(0, 100'000'000);
  c.timeToAddLike = s.At("timeToAddLike").Float(0, kLong);
  c.timesPerfectComment = s.At("timesPerfectComment").Int(0, 1000);
  c.timesBadComment = s.At("timesBadComment").Int(0, 1000);
  // The lower bound keeps the pause between comments above zero.
  c.minTimeBetweenComment = s.At("minTimeBetweenComment").Float(0.01f, kLong);
  c.maxTimeBetweenComment = s.At("maxTimeBetweenComment").Float(0.01f, kLong);
  c.spaceBetweenComment = s.At("spaceBetweenComment").Float(-10000, 10000);
  c.heartColour = ReadColour(s.At("heartColour"));
  for (const ContentReader& p : s.At("profiles").Items(false)) c.profiles.push_back({p.At("name").String(), p.At("picture").String()});
  c.talk = s.At("talk").Strings(false);
  c.perfect = s.At("perfect").Strings(false);
  c.bad = s.At("bad").Strings(false);
}

}  // namespace

KitShowcaseConfig KitShowcaseConfig::Load(const std::filesystem::path& contentDir) {
  const std::filesystem::path file = contentDir / "kit" / "showcase.json";
  const std::filesystem::path tableFile = contentDir / "kit" / "localization.csv";
  const std::string text = ContentReader::ReadFile(file);
  return Parse(text, file.string(), ContentReader::ReadFile(tableFile), tableFile.string());
}

KitShowcaseConfig KitShowcaseConfig::Parse(const std::string& text, const std::string& fileName, const std::string& table,
                                           const std::string& tableName) {
  // Comes before the JSON is parsed, so when both texts are bad the table is the one reported. It
  // also means TableKeys, further down, works on a table that passed this check.
  CheckTable(table, tableName);
  const ContentDocument document(text, fileName);
  const ContentReader root = document.Root();
  KitShowcaseConfig c;
  // The whole text is kept, because the ids in texts are row numbers of exactly this table and
  // mean nothing with another one.
  c.localizationTable = table;

  const ContentReader screen = root.At("screen");
  c.screenWidth = screen.At("width").Int(64, 16384);
  c.screenHeight = screen.At("height").Int(64, 16384);
  c.gameName = root.At("build").At("gameName").String();

  const ContentReader game = root.At("game");
  // The JSON holds the name of the choice, and OneOf maps it to the enum value. A new enumerator
  // can't be chosen in the content until it has an entry here.
  c.tutoOnStartScreen = game.At("tutoOnStartScreen")
                            .OneOf<ZIDIV::eTutoOnScreen>({{"None", ZIDIV::eTutoOnScreen::None},
                                                          {"TapSwerve", ZIDIV::eTutoOnScreen::TapSwerve},
                                                          {"TapHold", ZIDIV::eTutoOnScreen::TapHold},
                                                          {"TapSlide", ZIDIV::eTutoOnScreen::TapSlide},
                                                          {"VirtualStickTuto", ZIDIV::eTutoOnScreen::VirtualStickTuto}});
  c.disableTapToPlayText = game.At("disableTapToPlayText").Bool();
  c.showTikTokUI = game.At("showTikTokUI").Bool();
  c.neutralCommentInContinue = game.At("neutralCommentInContinue").Bool();

  const std::map<std::string, ZIDIV::LevelType> types{
      {"Normal", ZIDIV::LevelType::Normal}, {"Bonus", ZIDIV::LevelType::Bonus}, {"Boss", ZIDIV::LevelType::Boss}};
  for (const ContentReader& world : root.At("levels").At("worlds").Items(false)) {
    std::vector<ZIDIV::LevelType> steps;
    for (const ContentReader& step : world.Items(false)) steps.push_back(step.OneOf(types));
    // The limit holds for each world separately, and 12 itself is accepted. Failing on the world's
    // reader, not on a step's, places the error at the list that is too long.
    if (steps.size() > 12) world.Fail("at most 12 steps fit the row");
    c.worlds.push_back(std::move(steps));
  }

  const ContentReader panels = root.At("panels");
  c.fadeSpeed = panels.At("fadeSpeed").Float(0, 10);
  c.blinkPeriod = panels.At("blinkPeriod").Float(0.05f, 60);
  const ContentReader touch = root.At("touch");
  c.maxDistanceStartToDrag = touch.At("maxDistanceStartToDrag").Float(0, 2);
  c.bannerHeight = touch.At("bannerHeight").Int(0, 16384);

  const ContentReader coins = root.At("coins");
  c.coinsPerRelease = coins.At("perRelease").Int(0, 100);
  c.winReward = coins.At("winReward").Int(0, 500);
  c.collectDelay = coins.At("collectDelay").Float(0, kLong);
  c.coinScaleCurve = ReadCurve(coins.At("scaleCurve"));
  c.coinRadius = coins.At("radius").Float(0.01f, 10);
  c.coinColour = ReadColour(coins.At("colour"));
  c.resultDelay = root.At("result").At("delay").Float(0, kLong);
  const ContentReader particles = root.At("endParticles");
  c.particlesOnVictory = particles.At("startOnVictory").Bool();
  c.particlesOnLose = particles.At("startOnLose").Bool();

  ReadStream(root.At("stream"), c);
  for (const ContentReader& s : root.At("sounds").Items()) {
    c.sounds.push_back({s.At("name").String(), s.At("tone").Float(20, 20000), s.At("length").Float(0.005f, 10),
                        s.At("volume").Float(0, 1)});
  }
  // Each text becomes a row number here, so an unknown key stops the load instead of showing up
  // later as a missing text on screen.
  c.texts = ReadTexts(root.At("texts"), TableKeys(table));
  c.colours = ReadColours(root.At("colours"));
  // Has to stay behind the last read: the document reports the fields nobody has read, so one read
  // after this line would be listed as unknown.
  c.warnings = document.UnknownFields();
  return c;
}
