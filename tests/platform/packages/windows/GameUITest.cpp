/*
 * Checks a GameUI in a window test scene: finding, showing and hiding nodes, choosing which
 * instance is in charge, playing button sounds and passing on button clicks. Nodes are made by
 * MakeNode and addressed by string, through the member calls or the static SetNodeShown. Results
 * are read from the nodes, the clips played, a subscriber and the event trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/EventTrace.h"
#include "platform/packages/windows/UiAnalytics.h"
#include "platform/packages/windows/UiNode.h"
#include "tests/platform/packages/windows/WindowTestScene.h"

namespace engine::testing {
namespace {

class GameUITest : public WindowTestScene {
 protected:
  // Without an id the node is found by its object's name; once it has one, the name no longer
  // finds it.
  UiNode* MakeNode(const std::string& name, const std::string& id = {}, Transform* parent = nullptr) {
    Image* image = MakeImage(name, {0, 0, 10, 10}, parent);
    auto* node = image->gameObject().AddComponent<UiNode>();
    node->nodeId = id;
    return node;
  }
};

TEST_F(GameUITest, FindsNodesByIdOrNameHiddenOnesIncluded) {
  UiNode* layer = MakeNode("layer-object", "GameplayLayer");
  UiNode* menu = MakeNode("Menu");
  // Its parent is hidden below, so Deep is inactive too, and the search has to go through inactive
  // objects to reach it.
  UiNode* deep = MakeNode("Deep", {}, &menu->transform());
  layer->Hide();
  menu->Hide();

  EXPECT_EQ(ui().FindNode("GameplayLayer"), layer);
  EXPECT_EQ(ui().FindNode("layer-object"), nullptr) << "a node with an id is not found by its name";
  EXPECT_EQ(ui().FindNode("Menu"), menu);
  EXPECT_EQ(ui().FindNode("Deep"), deep) << "below a hidden node";
  EXPECT_EQ(ui().FindNode("Missing"), nullptr);
}

TEST_F(GameUITest, ShowsAndHidesNodesAndSkipsMissingOnes) {
  UiNode* menu = MakeNode("Menu");
  EXPECT_TRUE(ui().HideNode("Menu"));
  EXPECT_FALSE(menu->shown());
  EXPECT_TRUE(GameUI::SetNodeShown(world(), "Menu", true));
  EXPECT_TRUE(menu->gameObject().activeInHierarchy());
  // A missing node gives false and no failure, so callers can tell whether anything was found.
  EXPECT_FALSE(ui().ShowNode("Missing"));
  EXPECT_FALSE(GameUI::SetNodeShown(world(), "Missing", false));
}

TEST_F(GameUITest, TheFirstGameUiIsInChargeUntilItGoes) {
  GameObject* second = Make("second");
  auto* other = second->AddComponent<GameUI>();
  EXPECT_EQ(GameUI::Instance(world()), &ui());

  // After this ui() refers to a destroyed component, so the rest of the test goes through
  // Instance. The second GameUI, added while the first was in charge, takes over without being
  // registered again.
  world().Destroy(&ui().gameObject());
  Step();
  EXPECT_EQ(GameUI::Instance(world()), other);
  world().Destroy(second);
  Step();
  EXPECT_EQ(GameUI::Instance(world()), nullptr);
  EXPECT_FALSE(GameUI::SetNodeShown(world(), "Menu", true));
}

TEST_F(GameUITest, ButtonSoundsPlayTheGivenClipOrTheDefault) {
  ui().PlayButtonSound();
  EXPECT_TRUE(PlayedClips().empty()) << "no default, no sound";
  ui().buttonSound = Clip("click");
  ui().PlayButtonSound();
  // A clip passed in replaces the default for this call.
  ui().PlayButtonSound(Clip("toggle"));
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"click", "toggle"}));
}

TEST_F(GameUITest, ButtonClicksGoToTheAnalyticsSubscribersAndTheTrace) {
  // Set before the click, because the lines read below are the ones kept in memory.
  world().service<EventTrace>().KeepInMemory(true);
  std::vector<std::string> seen;
  world().service<UiAnalytics>().buttonClicked.Subscribe([&seen](const UiAnalytics::ButtonClick& click) {
    seen.push_back(click.buttonId + "|" + click.parentWindowId + "|" + click.objectName);
  });
  ui().SendButtonClickedAnalytics("SoundToggle", "OptionsWindow", "Sound");
  EXPECT_EQ(seen, (std::vector<std::string>{"SoundToggle|OptionsWindow|Sound"}));
  const auto& lines = world().service<EventTrace>().lines();
  // Stops the test here when no line was kept, since reading lines[0] would then be out of range.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"button_clicked\""), std::string::npos);
  EXPECT_NE(lines[0].find("SoundToggle"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
