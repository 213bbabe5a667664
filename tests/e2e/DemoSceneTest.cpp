/*
 * Plays the demo scene without a screen and checks that its parts work together, then checks how
 * errors in its content file are told. The scene tests register the scene's builder, load it, step
 * the world and read the outcome from the objects and from the event trace, which counts the
 * walker's start, checkpoint and arrival. The last test needs no scene: it changes one piece of
 * the shipped text at a time and parses it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "app/content/GameConfig.h"
#include "app/scenes/DemoBot.h"
#include "app/scenes/DemoConfig.h"
#include "app/scenes/DemoScene.h"
#include "app/scenes/DemoWalker.h"
#include "combat/demo/CharacterSkinsSelection.h"
#include "kit/localization/LanguageClient.h"
#include "platform/file/AtomicFile.h"
#include "platform/events/EventTrace.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneFixture.h"

namespace {

// A file that cannot be read gives an empty text here, so the failure shows up in the test that
// uses it.
std::string ShippedDemo() {
  const char* dir = std::getenv("ZA_CONTENT_DIR");
  auto text = engine::ReadWholeFile(std::string(dir ? dir : "content") + "/demo.json");
  return text ? *text : std::string();
}

// Looks for the event field as it is written in the trace line, closing quote included, so
// "walker_start" does not also count a longer name that begins the same way.
int CountOf(const engine::EventTrace& trace, const std::string& event) {
  int count = 0;
  for (const std::string& line : trace.lines())
    if (line.find("\"ev\":\"" + event + "\"") != std::string::npos) ++count;
  return count;
}

class DemoScene : public testing_support::SceneFixture {};

// The bot runs the player about with the stick and presses space; the walker
// starts with the kit's game, passes its checkpoint and turns round at the gate.
TEST_F(DemoScene, TheBotPlaysItHeadlessAndTheWalkerArrivesOnce) {
  auto& trace = world().service<engine::EventTrace>();
  // Switched on before the scene loads, so that the walker's first events are there to count.
  trace.KeepInMemory(true);
  auto& scenes = world().service<engine::SceneManager>();
  scenes.Register("demo", [](engine::World& w) { BuildDemoScene(w); });
  scenes.LoadNow("demo");

  engine::GameObject* player = world().Find("Player");
  ASSERT_NE(player, nullptr);
  const engine::Vector3 start = player->transform().position();
  auto* skins = world().FindObjectOfType<ZIDIV::Demo::CharacterSkinsSelection>();
  auto* walker = world().FindObjectOfType<DemoWalker>();
  ASSERT_TRUE(skins && walker);

  DemoBot bot;
  // A set, so a look that comes round again counts once. More than two entries means at least two
  // looks beyond the one first recorded.
  std::set<std::pair<int, int>> looks;
  float widestDrift = 0.f, farthest = 0.f;
  for (int frame = 0; frame < 12 * 60; ++frame) {
    // The bot acts before the step, so that the frame about to run sees its input.
    bot.Act(world());
    Step();
    // The largest distance over the run is kept, because the player may be back near the start
    // when it ends.
    farthest = std::max(farthest, (player->transform().position() - start).magnitude());
    looks.insert({skins->selectedSkinType, skins->selectedSkin});
    widestDrift = std::max(widestDrift, std::abs(walker->drifting()));
  }

  EXPECT_GT(farthest, 5.f) << "the stick drove the player";
  EXPECT_NEAR(player->transform().position().y, start.y, 0.05f) << "still on the ground";
  EXPECT_GT(looks.size(), 2u) << "space picked new looks";
  EXPECT_EQ(CountOf(trace, "walker_start"), 1);
  EXPECT_EQ(CountOf(trace, "walker_checkpoint"), 1);
  EXPECT_EQ(CountOf(trace, "walker_arrived"), 1);
  // Equality checks two things: the push was strong enough to reach the bound, and no frame went
  // past it to either side.
  EXPECT_FLOAT_EQ(widestDrift, 0.8f) << "the push is clamped to the drift bound";
  EXPECT_TRUE(walker->arrived());
  EXPECT_NEAR(walker->transform().eulerAngles().y, 180.f, 0.1f);

  engine::GameObject* marker = world().Find("Pointer Marker");
  ASSERT_NE(marker, nullptr);
  const engine::Vector2 pointer = input().pointerPosition();
  // The marker takes the pointer's coordinates as they are, with a depth of 0.
  EXPECT_EQ(marker->transform().position(), (engine::Vector3{pointer.x, pointer.y, 0}));
}

TEST_F(DemoScene, LoadedAgainTheWalkerStartsAgainWithTheSurvivingKitManager) {
  auto& trace = world().service<engine::EventTrace>();
  trace.KeepInMemory(true);
  auto& scenes = world().service<engine::SceneManager>();
  scenes.Register("demo", [](engine::World& w) { BuildDemoScene(w); });
  scenes.LoadNow("demo");
  StepSeconds(8.f);
  // The first walk must be over before the scene is loaded again, or the totals below could not be
  // told apart by run.
  ASSERT_EQ(CountOf(trace, "walker_arrived"), 1);
  scenes.LoadScene("demo");
  StepSeconds(8.f);
  // The trace runs on across the reload, so these are totals: one from each load.
  EXPECT_EQ(CountOf(trace, "walker_start"), 2);
  EXPECT_EQ(CountOf(trace, "walker_arrived"), 2);
}

TEST_F(DemoScene, OnATouchScreenTheHelpNamesNoKeyAndTheSkinButtonStays) {
  auto& scenes = world().service<engine::SceneManager>();
  scenes.Register("demo", [](engine::World& w) { BuildDemoScene(w); });
  scenes.LoadNow("demo");
  Step();
  engine::GameObject* help = world().Find("Help");
  ASSERT_NE(help, nullptr);
  auto* text = help->GetComponentInChildren<ZIDIV::LanguageClient>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->key, "demo_help") << "with a keyboard, the help names the key";

  // Switched while the scene is running: one step must be enough for the help to change.
  input().SetTouchSupported(true);
  Step();
  EXPECT_EQ(text->key, "demo_help_touch") << "on a touch screen, the help without the key";
  // The key alone could change while the old words stay on screen, so the visible text is compared
  // too.
  EXPECT_EQ(help->GetComponentInChildren<engine::Text>()->text(), text->CurrentText()) << "shown at once";
  engine::GameObject* button = world().Find("Skin Button");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->activeInHierarchy());
}

TEST(DemoConfig, ABadFileNamesTheFileThePlaceAndTheField) {
  const std::string good = ShippedDemo();
  // The unchanged file must parse first; only then is a refusal below the work of the one edit.
  ASSERT_NO_THROW(DemoConfig::Parse(good, "demo.json"));
  // Each case replaces a piece of the shipped text, spaces included, and the expected place is a
  // line and column in that file. Laying out demo.json anew or adding a line near its top means
  // updating these cases, even if no value changes.
  struct Case {
    std::string from, to, message;
  } cases[] = {
      {"\"speed\": 40, ", "", "demo.json:13:13: player.speed: missing field"},
      {"\"drag\": 5", "\"drag\": -1", "demo.json:15:24: player.drag: must be at least 0, not -1"},
      {"\"arrivalZ\": 26", "\"arrivalZ\": 10", "demo.json:22:36: walker.arrivalZ: must lie beyond checkpointZ"},
      {"\"bodyState\": \"normal\", \"bodyStateValues\"", "\"bodyState\": \"leftLeg\", \"bodyStateValues\"",
       "demo.json:20:48: walker.bodyStateValues: no entry for the body state 'leftLeg'"},
      {"\"mesh\": \"Capsule\"", "\"mesh\": \"Teapot\"", "demo.json:29:41: skins.groups[0].skins[0].mesh: unknown mesh \"Teapot\""},
      {"\"selectedSkinType\": 0", "\"selectedSkinType\": 4", "demo.json:25:61: skins.selectedSkinType: must lie between 0 and 3, not 4"},
      {"\"mode\": \"Greater\"", "\"mode\": \"Bigger\"", "demo.json:48:15: animators.player: transitions[0].conditions[0].mode"},
      {"{", "{{", "demo.json:1:2: not valid JSON at \"{\""},
  };
  for (const Case& c : cases) {
    std::string text = good;
    const auto at = text.find(c.from);
    // Stops with the piece that was not found, which is how a change to the shipped file shows
    // itself here.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    try {
      DemoConfig::Parse(text, "demo.json");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const ContentError& e) {
      // A part of the message is enough, so a case may leave out the end, as the one for the
      // transition mode does.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
