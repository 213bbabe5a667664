/*
 * Works the options window through pointer presses, finding each control by object name and
 * pressing the middle of its pixel rectangle. Each change is checked in the stored preferences,
 * and most also in what is on screen. A second session over the same data folder then has to come
 * up with the same choices, so the first must be destroyed before the second is built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/runner/GameSession.h"
#include "combat/player/PlayerOptions.h"
#include "combat/zombies/BodyPart.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Rect;

RunnerOptions FlowOptions(const std::string& dataDir) {
  RunnerOptions o;
  o.headless = true;
  o.seed = 3;
  o.dataDir = dataDir;
  o.flow = true;
  return o;
}

// A missing object is recorded as a failure and gives an empty rectangle, so the test goes on
// instead of following a null pointer.
Rect PixelsOf(GameSession& session, const char* name) {
  engine::GameObject* object = session.world().Find(name);
  EXPECT_NE(object, nullptr) << name;
  return object ? engine::RectTransform::Of(*object).GetPixelRect() : Rect{};
}

// The pointer is held down for one whole frame before it is let go, so the game sees a press and a
// release as separate states; both set before a single frame would leave only the release.
void Press(GameSession& session, engine::Vector2 at) {
  engine::World& w = session.world();
  w.input().SetPointer(at, true);
  session.Frame();
  w.input().SetPointer(at, false);
  for (int i = 0; i < 40; ++i) session.Frame();  // fades
}

void TapObject(GameSession& session, const char* name) { Press(session, PixelsOf(session, name).center()); }

// Null when either the object or the component is missing.
template <class T>
T* Control(GameSession& session, const char* name) {
  engine::GameObject* object = session.world().Find(name);
  return object ? object->GetComponent<T>() : nullptr;
}

// The first part found stands for the rest, and a world without parts gives a default colour.
engine::Color ColourOfAPart(GameSession& session) {
  auto parts = session.world().FindObjectsOfType<BodyPart>();
  if (parts.empty()) return {};
  return parts.front()->GetComponent<engine::Renderer>()->material().GetColor("_BaseColor");
}

TEST(PlayerOptionsRun, EachOptionIsSetInTheWindowShowsAtOnceAndAfterARestart) {
  const std::string data = testing_support::MakeTempDir("options").string();
  {
    GameSession session(FlowOptions(data));
    session.StartForTests();
    const engine::PreferenceStore& prefs = session.world().prefs();
    // The value 270 divides left from right in the checks that follow: the shop button starts
    // below it and must cross over when the hand changes.
    EXPECT_LT(PixelsOf(session, "ShopButton").center().x, 270) << "right-handed: the shop on the left";
    const engine::Color designed = ColourOfAPart(session);

    TapObject(session, "OptionsButton");
    TapObject(session, "LeftHandedToggle");
    EXPECT_EQ(prefs.GetInt("LeftHanded"), 1);
    // The label now begins beyond the toggle's right edge, so the row itself is mirrored, not just
    // the buttons outside the window.
    EXPECT_GT(PixelsOf(session, "LeftHandedLabel").x, PixelsOf(session, "LeftHandedToggle").xMax())
        << "the options' rows change sides at once";
    TapObject(session, "ColorBlindToggle");
    EXPECT_EQ(prefs.GetInt("ColorBlindPalette"), 1);
    EXPECT_NE(ColourOfAPart(session), designed) << "the waiting zombies repaint at once";
    TapObject(session, "ReduceMotionToggle");
    EXPECT_EQ(prefs.GetInt("ReduceMotion"), 1);
    const Rect track = PixelsOf(session, "AimSensitivitySlider");
    EXPECT_NEAR(Control<engine::Slider>(session, "AimSensitivitySlider")->normalizedValue(), 0.5f, 1e-4f)
        << "the designer's value sits in the slider's middle";
    // One pixel inside the right end, so that the press still lands on the slider; it must give
    // the full maximum.
    Press(session, {track.xMax() - 1, track.center().y});
    EXPECT_NEAR(prefs.GetFloat("AimSensitivity"), PlayerOptions::kMaxAimSensitivity, 1e-4f);
    TapObject(session, "CloseButton");
    EXPECT_GT(PixelsOf(session, "ShopButton").center().x, 270) << "left-handed: the shop on the right";
    EXPECT_LT(PixelsOf(session, "OptionsButton").center().x, 270);
  }

  GameSession again(FlowOptions(data));
  again.StartForTests();
  EXPECT_GT(PixelsOf(again, "ShopButton").center().x, 270);
  // Nothing has been hurt yet after the restart, so the part must show the palette's full-health
  // colour exactly.
  EXPECT_EQ(ColourOfAPart(again), PlayerOptions::kColorBlindFullHealth);
  TapObject(again, "OptionsButton");
  EXPECT_TRUE(Control<engine::Toggle>(again, "LeftHandedToggle")->isOn());
  EXPECT_TRUE(Control<engine::Toggle>(again, "ColorBlindToggle")->isOn());
  EXPECT_TRUE(Control<engine::Toggle>(again, "ReduceMotionToggle")->isOn());
  EXPECT_NEAR(Control<engine::Slider>(again, "AimSensitivitySlider")->normalizedValue(), 1.f, 1e-4f);

  // Switching back is tried on the restarted game, so a choice loaded from disk can also be
  // undone.
  TapObject(again, "LeftHandedToggle");
  TapObject(again, "CloseButton");
  EXPECT_LT(PixelsOf(again, "ShopButton").center().x, 270) << "dropping the choice puts the buttons back";
}

}  // namespace
