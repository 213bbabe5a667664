/*
 * Checks how a panel opens and closes with and without fades and an animator. MakePanel builds a
 * panel from a PanelSetup and stores the parts that the canvasOn() and alpha() helpers read. The
 * canvas switch and the group alpha are checked separately because they change at different times:
 * one may flip at once while the other moves over several frames. Tests therefore look right after
 * a call and again after stepping the clock.
 */
#include "kit/presentation/UIBehaviourBase.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "tests/support/SceneFixture.h"

namespace {

// All options are off by default, so a test names just those it turns on.
struct PanelSetup {
  bool useFade = false;
  bool useAnim = false;
  bool enabledOnAwake = false;
};

// A panel object with its canvas, canvas group and, for useAnim, an animator
// whose "Open" and "Close" triggers lead to states of those names.
class UIBehaviourBaseTest : public testing_support::SceneFixture {
 protected:
  // Replaces the stored pointers on each call, so canvasOn() and alpha() refer to the panel made
  // last. animator_ is set only when useAnim is on and stays null before that.
  UIBehaviourBase& MakePanel(PanelSetup setup) {
    engine::World::ConstructionScope scope(world());
    engine::GameObject* object = Make("Panel");
    object->AddComponent<engine::Canvas>();
    group_ = object->AddComponent<engine::CanvasGroup>();
    panel_ = object->AddComponent<UIBehaviourBase>();
    panel_->useFade = setup.useFade;
    panel_->enabledOnAwake = setup.enabledOnAwake;
    panel_->useAnim = setup.useAnim;
    if (setup.useAnim) {
      animator_ = object->AddComponent<engine::Animator>(PanelController());
      panel_->anim = animator_;
    }
    return *panel_;
  }
  // Transitions leave from "Any", so Close can be reached straight from Open. The default state is
  // Hidden, which means that a panel found in "Open" got there through its trigger. All states
  // share one idle clip, as the tests look at state names and not at motion.
  static std::shared_ptr<engine::AnimatorController> PanelController() {
    const auto json = nlohmann::json::parse(R"({
      "parameters": [ {"name": "Open", "type": "trigger"}, {"name": "Close", "type": "trigger"} ],
      "clips": [ {"name": "Idle", "length": 1, "loop": true} ],
      "states": [ {"name": "Hidden", "clip": "Idle"}, {"name": "Open", "clip": "Idle"}, {"name": "Close", "clip": "Idle"} ],
      "transitions": [
        {"from": "Any", "to": "Open", "conditions": [ {"param": "Open", "mode": "If"} ]},
        {"from": "Any", "to": "Close", "conditions": [ {"param": "Close", "mode": "If"} ]} ],
      "defaultState": "Hidden" })");
    std::string error;
    auto controller = engine::AnimatorController::FromJson(json, &error);
    // EXPECT does not end the function, so after a parse error the test is marked as failed and
    // the null controller is still returned.
    EXPECT_TRUE(controller) << error;
    return controller;
  }
  bool canvasOn() const { return panel_->panelCanvas()->enabled(); }
  float alpha() const { return group_->alpha(); }

  UIBehaviourBase* panel_ = nullptr;
  engine::CanvasGroup* group_ = nullptr;
  engine::Animator* animator_ = nullptr;
};

TEST_F(UIBehaviourBaseTest, StartsShownOrHiddenAsTheDesignerSays) {
  // The inner braces give useFade, useAnim and enabledOnAwake in that order, so {true, false,
  // false} is a fading panel that starts hidden.
  struct Case {
    PanelSetup setup;
    bool canvas;
    float alpha;
  } cases[] = {
      {{true, false, true}, true, 1.f},
      {{true, false, false}, false, 0.f},
      {{false, false, true}, true, 1.f},  // without fades the alpha is left alone
      {{false, false, false}, false, 1.f},
  };
  for (const Case& c : cases) {
    MakePanel(c.setup);
    EXPECT_EQ(canvasOn(), c.canvas) << c.setup.useFade << c.setup.enabledOnAwake;
    EXPECT_EQ(alpha(), c.alpha) << c.setup.useFade << c.setup.enabledOnAwake;
  }
}

TEST_F(UIBehaviourBaseTest, TheFirstOpenFadesInOverFadeSpeed) {
  MakePanel({.useFade = true});
  Step();
  panel_->Open();
  EXPECT_TRUE(canvasOn());
  // The canvas is on before the alpha has moved. The alpha is partway at 0.1 s and full at 0.22 s,
  // so the fade must end between those two times.
  EXPECT_EQ(alpha(), 0.f);
  StepSeconds(0.1f);
  EXPECT_GT(alpha(), 0.f);
  EXPECT_LT(alpha(), 1.f);
  StepSeconds(0.12f);
  EXPECT_EQ(alpha(), 1.f);
}

TEST_F(UIBehaviourBaseTest, ACloseWithoutAnimatorHidesAtOnceAndFadesOutBehind) {
  MakePanel({.useFade = true, .enabledOnAwake = true});
  Step();
  panel_->Close();
  EXPECT_FALSE(canvasOn());
  // The canvas is already off here while the alpha is still full; the fade then runs unseen and
  // leaves the alpha at 0.
  EXPECT_EQ(alpha(), 1.f);
  StepSeconds(0.25f);
  EXPECT_EQ(alpha(), 0.f);  // ready for the next fade-in
  EXPECT_FALSE(canvasOn());
}

TEST_F(UIBehaviourBaseTest, WithTheAnimatorOnlyCloseLeavesTheCanvasToTheCloseState) {
  MakePanel({.useAnim = true});
  EXPECT_FALSE(animator_->enabled());  // idle until the first Open
  panel_->Open();
  EXPECT_TRUE(animator_->enabled());
  // Triggers are taken up when the animator next updates, so each state check needs a frame after
  // Open or Close.
  Step();
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Open"));
  panel_->Close();
  Step();
  // Close has only fired its trigger, and the Close state of this test controller does nothing to
  // the canvas, so the canvas stays on.
  EXPECT_TRUE(canvasOn());
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Close"));
}

TEST_F(UIBehaviourBaseTest, AFadeOutStillDisablesTheCanvasAfterALaterOpen) {
  MakePanel({.useFade = true, .useAnim = true, .enabledOnAwake = true});
  Step();
  panel_->Close();
  // With an animator Close leaves the canvas on, unlike the case without one, so the fade started
  // here still has the switching off ahead of it.
  EXPECT_TRUE(canvasOn());
  StepSeconds(0.1f);
  panel_->Open();  // both fades now write the alpha
  // That makes 0.25 s since Close and 0.15 s since Open. The fade from Close has ended by now and
  // has turned the canvas off, even though Open came later.
  StepSeconds(0.15f);
  EXPECT_FALSE(canvasOn());
}

TEST_F(UIBehaviourBaseTest, OpenSetsTheBouncyButtonsToScaleZero) {
  MakePanel({});
  engine::GameObject* a = Make("A", &panel_->transform());
  engine::GameObject* b = Make("B", &panel_->transform());
  engine::GameObject* other = Make("Other", &panel_->transform());
  panel_->Open();
  EXPECT_EQ(a->transform().localScale(), engine::Vector3::one());  // an empty list leaves scales alone
  panel_->bouncyButtons = {&a->transform(), &b->transform()};
  panel_->Open();
  // No frame has run since Open, so the scale is set within the call itself. The third child is
  // not in the list and keeps its size.
  EXPECT_EQ(a->transform().localScale(), engine::Vector3::zero());
  EXPECT_EQ(b->transform().localScale(), engine::Vector3::zero());
  EXPECT_EQ(other->transform().localScale(), engine::Vector3::one());
}

}  // namespace
