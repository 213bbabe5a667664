/*
 * Checks who gets a pointer press: the widget under it or the game's own per-frame code.
 * GameReader notes in Update what the input shows the game, the button counts its clicks, and the
 * tests compare the two after stepping frames. A press that a widget takes stays hidden from the
 * game through its release, while one that no widget takes reaches the game in full. The play
 * button covers x 200 to 340 and y 400 to 460, so (250, 420) is on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiInput.h"
#include "tests/platform/ui/UiTestScene.h"

namespace engine::testing {
namespace {

// What the game's per-frame code sees of pointer 0.
struct GameReader : Component {
  std::vector<std::string> seen;
  void Update() override {
    const Input& in = world().input();
    // Separate checks and no else, since one frame can show more than one reading: the frame of a
    // press gives both down and held.
    if (in.pointerDown()) seen.push_back("down");
    if (in.pointerHeld()) seen.push_back("held");
    if (in.pointerUp()) seen.push_back("up");
  }
};

class PointerRoutingTest : public UiTestScene {
 protected:
  PointerRoutingTest() {
    game_ = Make("game")->AddComponent<GameReader>();
    button_ = MakeButton("play", {200, 400, 140, 60});
    button_->onClick().AddListener([this] { ++clicks_; });
  }

  GameReader* game_;
  Button* button_;
  int clicks_ = 0;
};

TEST_F(PointerRoutingTest, APressOnAButtonIsTheButtonsAndClicksOnReleaseOverIt) {
  Press({250, 420});
  // The raw readings still show the press and the release that the button has taken; only the
  // plain ones are hidden from the game.
  EXPECT_TRUE(input().pointerRawDown());
  EXPECT_EQ(button_->state(), SelectionState::Pressed);
  Step();
  Release({260, 430});
  EXPECT_TRUE(input().pointerRawUp());
  EXPECT_TRUE(game_->seen.empty()) << "the game saw " << game_->seen.size() << " readings";
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(button_->state(), SelectionState::Normal);
}

TEST_F(PointerRoutingTest, APressBesideTheButtonIsTheGames) {
  Press({100, 100});
  Release({100, 100});
  // Held is read in the frame of the press and no longer in the frame of the release, so two
  // frames give three entries.
  EXPECT_EQ(game_->seen, (std::vector<std::string>{"down", "held", "up"}));
  EXPECT_EQ(clicks_, 0);
}

TEST_F(PointerRoutingTest, ReleasingOffTheButtonDoesNotClickAndTheNextPressStartsFresh) {
  Press({250, 420});
  Release({10, 10});
  EXPECT_EQ(clicks_, 0);
  EXPECT_TRUE(game_->seen.empty());

  // The first press must have let go of the pointer at its release, or this one would be hidden
  // from the game as well.
  Press({10, 10});
  EXPECT_EQ(game_->seen, (std::vector<std::string>{"down", "held"}));
}

TEST_F(PointerRoutingTest, AReleaseAndNewPressInOneFrameAreSplitBetweenUiAndGame) {
  Press({250, 420});
  // These three calls come between two steps, so a single frame carries both the release of the
  // captured press and a new press.
  input().ReleasePointer();
  input().MovePointer({10, 10});
  input().PressPointer();
  Step();
  EXPECT_EQ(game_->seen, (std::vector<std::string>{"down", "held"})) << "the captured release stays hidden";
  EXPECT_EQ(clicks_, 0) << "released where the new press is, off the button";
}

TEST_F(PointerRoutingTest, CanvasGroupsBlockOrPassPressesAsAsked) {
  struct Case {
    const char* name;
    float alpha;
    bool blocksRaycasts;
    int clicks;
  };
  const Case cases[] = {
      {"an invisible panel still blocks", 0.f, true, 0},
      {"a panel that does not block lets presses through", 1.f, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks_ = 0;
    // As large as the screen and made after the button, so it lies over the button and only its
    // group decides whether the press gets through.
    Image* panel = MakeImage("panel", {0, 0, 540, 960});
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(c.alpha);
    group->SetBlocksRaycasts(c.blocksRaycasts);
    Press({250, 420});
    Release({250, 420});
    EXPECT_EQ(clicks_, c.clicks);
    // The panel has to be gone before the next case, or the invisible one that blocks would still
    // cover the button there.
    world().Destroy(&panel->gameObject());
    Step();
  }
}

TEST_F(PointerRoutingTest, TopMostTargetTakesThePress) {
  int covers = 0;
  // Covers x 240 to 260 and y 410 to 430, so (250, 420) is over both this button and the larger
  // one.
  Button* cover = MakeButton("cover", {240, 410, 20, 20});
  cover->onClick().AddListener([&] { ++covers; });
  Press({250, 420});
  Release({250, 420});
  EXPECT_EQ(covers, 1) << "a later sibling lies on top";
  EXPECT_EQ(clicks_, 0);

  GameObject* other = Make("Popup");
  auto* popup = other->AddComponent<Canvas>();
  // The newer canvas lies below the fixture's at -1, although it was made later. At 1 it is on
  // top, and its screen-wide button takes the press.
  popup->SetSortingOrder(-1);
  int below = 0;
  MakeButton("under", {0, 0, 540, 960}, &other->transform())->onClick().AddListener([&] { ++below; });
  Press({250, 420});
  Release({250, 420});
  EXPECT_EQ(covers, 2) << "a lower sorting order draws below";
  popup->SetSortingOrder(1);
  Press({250, 420});
  Release({250, 420});
  EXPECT_EQ(below, 1);
}

TEST_F(PointerRoutingTest, HiddenOrNonInteractableButtonsDoNotClick) {
  button_->SetInteractable(false);
  Press({250, 420});
  Release({250, 420});
  EXPECT_EQ(clicks_, 0);
  EXPECT_TRUE(game_->seen.empty()) << "a disabled button still takes its press";

  button_->SetInteractable(true);
  // Unlike a disabled button, a disabled canvas takes no presses, so the game sees this one in
  // full. The button is made interactable again first, which leaves the canvas as the only cause.
  canvas().SetEnabled(false);
  Press({250, 420});
  Release({250, 420});
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(game_->seen, (std::vector<std::string>{"down", "held", "up"}));
}

TEST_F(PointerRoutingTest, PressesOnTextsAndIconsReachTheButtonAbove) {
  // The rectangle counts from the button's corner, so the icon covers (210, 410) to (230, 430) on
  // the screen and (215, 415) hits it. It has no handler of its own, and the press goes up to its
  // parent, the button.
  Image* icon = MakeImage("icon", {10, 10, 20, 20}, &button_->transform());
  (void)icon;
  Press({215, 415});
  Release({215, 415});
  EXPECT_EQ(clicks_, 1);
}

TEST_F(PointerRoutingTest, TargetsGetDragsWithTheirDelta) {
  struct Stick : Component, PointerTarget {
    std::vector<Vector2> drags;
    void OnPointerDrag(const PointerEvent& e) override { drags.push_back(e.delta); }
  };
  Image* pad = MakeImage("pad", {0, 0, 200, 200});
  auto* stick = pad->gameObject().AddComponent<Stick>();
  Press({50, 50});
  input().MovePointer({60, 45});
  Step();
  input().MovePointer({70, 45});
  Step();
  // A frame in which the held pointer does not move must add no drag, so the list ends with two
  // entries: (60, 45) - (50, 50) = (10, -5), then (70, 45) - (60, 45) = (10, 0).
  Step();
  EXPECT_EQ(stick->drags, (std::vector<Vector2>{{10, -5}, {10, 0}}));
}

TEST_F(PointerRoutingTest, ToggleNotifiesOnceForEachChangeAndNotAtAllWithoutNotify) {
  Image* box = MakeImage("sound", {0, 0, 50, 50});
  auto* toggle = box->gameObject().AddComponent<Toggle>();
  Image* check = MakeImage("check", {0, 0, 50, 50}, &box->transform());
  check->SetRaycastTarget(false);
  toggle->SetGraphic(check);
  std::vector<bool> changes;
  toggle->onValueChanged().AddListener([&](bool on) { changes.push_back(on); });

  // Listeners hear nothing of this, yet the check mark must still agree with the value afterwards.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(check->enabled());
  toggle->SetIsOn(false);
  EXPECT_TRUE(changes.empty()) << "already off";
  toggle->SetIsOn(true);
  EXPECT_EQ(changes, (std::vector<bool>{true}));
  EXPECT_TRUE(check->enabled());

  // The toggle is on at this point, so a click in the middle of the box turns it off and raises
  // one more event.
  Press({25, 25});
  Release({25, 25});
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(toggle->isOn());
}

}  // namespace
}  // namespace engine::testing
