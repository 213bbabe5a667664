/*
 * Plays the game in a window and checks its composition by geometry instead of by pixels: where
 * zombies, gun, horizon and health read-outs fall once the scene's own camera projects them. The
 * fixture builds a session, opens a window on its world and starts the flow; StartPlay then taps
 * through the menu, and Frames moves the game on in steps of 1/60 s. The limits are fractions of a
 * 540 by 960 screen or fixed pixel sizes, so they hold for that window size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/GameSession.h"
#include "combat/levels/Wave.h"
#include "combat/weapon/Weapon.h"
#include "combat/zombies/BodyPart.h"
#include "combat/zombies/Enemy.h"
#include "platform/app/backend/WindowedApp.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/backend/FramebufferCapture.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/fsm/StateMachineManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/WorldText.h"
#include "tests/support/SceneFixture.h"
#include "tests/window/WindowFixture.h"

namespace {

using engine::Vector3;

// A screen rectangle in pixels, origin bottom left.
struct ScreenBox {
  // Starts inside out, so the first point added sets all four sides. A box that gets no points
  // keeps a negative height and therefore fails a minimum height check.
  float left = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest(), top = std::numeric_limits<float>::lowest();
  void Add(Vector3 p) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    bottom = std::min(bottom, p.y), top = std::max(top, p.y);
  }
  float height() const { return top - bottom; }
  float middleY() const { return (top + bottom) * 0.5f; }
  float middleX() const { return (left + right) * 0.5f; }
};

// What the camera makes of an object's meshes: the corners of each mesh's
// box, projected.
ScreenBox Projected(const engine::Camera& camera, engine::GameObject& object) {
  ScreenBox box;
  for (engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
    // Hidden meshes are left out, since they would widen the box with something the player cannot
    // see.
    if (!renderer->visible()) continue;
    const engine::Transform& t = renderer->transform();
    const Vector3 half = renderer->mesh().size * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of the corner number choose the signs, so 0 to 7 gives all eight corners: 5
      // is binary 101, which is +x, -y, +z.
      const Vector3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z};
      box.Add(camera.WorldToScreenPoint(t.TransformPoint(local)));
    }
  }
  return box;
}

// The game in a window on the virtual display, as a player starts it: the
// menu, a tap, play. Sizes come from the scene's own camera.
class GameFraming : public ::testing::Test {
 protected:
  void SetUp() override {
    // Selects OpenAL Soft's null output so that no sound device is needed. The final 0 keeps a
    // value that is already set in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0);
    RunnerOptions o;
    // A fixed seed and a fresh data folder keep chance and saved progress from changing the layout
    // between runs.
    o.seed = 5;
    o.dataDir = testing_support::MakeTempDir("framing").string();
    session_ = std::make_unique<GameSession>(o);
    app_ = std::make_unique<engine::WindowedApp>(session_->world());
    std::string error;
    if (!app_->Open(&error)) GTEST_SKIP() << "no window to draw in (" << error << ")";
    engine::testing::PinLoadedLibraries();
    session_->StartFlowOnly();
  }
  void TearDown() override {
    // The app was built on the session's world, so it has to go first. This also runs after a
    // skipped SetUp.
    app_.reset();
    session_.reset();
  }
  // Gives an empty string while there is no manager, machine or current state, so callers can poll
  // it during loading.
  std::string State() {
    auto* manager = session_->world().FindObjectOfType<engine::StateMachineManager>();
    engine::StateMachine* m = manager ? manager->machine() : nullptr;
    return m && m->currentState() ? m->currentState()->name() : "";
  }
  // The condition is tested before each frame, so none runs if it already holds. Reaching the
  // limit is not reported; callers check the outcome themselves.
  void Frames(int n, const std::function<bool()>& done = [] { return false; }) {
    for (int i = 0; i < n && !done(); ++i) app_->Frame(1.f / 60.f);
  }
  void StartPlay() {
    // Up to five seconds for the menu to come, then 45 frames before the tap. The press and the
    // release each get a frame of their own, so that the game sees both.
    Frames(300, [this] { return State() == "Menu"; });
    Frames(45);
    session_->world().input().SetPointer({270, 200}, true);
    app_->Frame(1.f / 60.f);
    session_->world().input().SetPointer({270, 200}, false);
    app_->Frame(1.f / 60.f);
    ASSERT_EQ(State(), "InGame");
  }
  std::vector<Enemy*> RunningWaveZombies() {
    // Takes the enemies of waves that have started, without asking whether they are alive; a
    // caller that needs living ones filters them.
    std::vector<Enemy*> zombies;
    for (auto* wave : session_->world().FindObjectsOfType<Project_::Scripts_::Wave>())
      if (wave->started())
        for (Enemy* enemy : wave->enemies) zombies.push_back(enemy);
    return zombies;
  }

  std::unique_ptr<GameSession> session_;
  std::unique_ptr<engine::WindowedApp> app_;
};

TEST_F(GameFraming, TheFirstWaveStandsLargeInTheMiddleUnderAHighHorizonAboveTheGun) {
  StartPlay();
  const float width = 540, height = 960;
  // At the first frame of play and once the camera has glided to the wave.
  for (int frames : {0, 70}) {
    // Names the pass in failure messages, since the same checks run twice.
    SCOPED_TRACE("after " + std::to_string(frames) + " frames of play");
    Frames(frames);
    engine::Camera* camera = engine::Camera::main(session_->world());
    ASSERT_NE(camera, nullptr);
    const std::vector<Enemy*> zombies = RunningWaveZombies();
    // Without a zombie the loop below would check nothing and pass.
    ASSERT_FALSE(zombies.empty());
    for (Enemy* zombie : zombies) {
      const ScreenBox box = Projected(*camera, zombie->gameObject());
      // At least 0.12 * 960, about 115 pixels. The middle of the body has to lie between 320 and
      // 640.
      EXPECT_GE(box.height(), 0.12f * height) << zombie->gameObject().name() << " stands too small";
      EXPECT_GE(box.middleY(), height / 3) << zombie->gameObject().name() << " below the middle third";
      EXPECT_LE(box.middleY(), 2 * height / 3) << zombie->gameObject().name() << " above the middle third";
      EXPECT_GE(box.left, 0) << zombie->gameObject().name() << " off the left edge";
      EXPECT_LE(box.right, width) << zombie->gameObject().name() << " off the right edge";
    }
    // The horizon: the ground far ahead, straight on.
    Vector3 ahead = camera->transform().forward();
    // Dropping the vertical part takes out the camera's tilt, and normalizing restores the full
    // length, so the point really is 900 units ahead.
    ahead.y = 0;
    const Vector3 far = camera->transform().position() + ahead.normalized() * 900.f;
    // A point on the ground that far away projects close to the horizon line, which has to lie
    // between 640 and 960.
    const float horizon = camera->WorldToScreenPoint({far.x, 0, far.z}).y;
    EXPECT_GE(horizon, 2 * height / 3) << "the horizon sits below the upper third";
    EXPECT_LE(horizon, height) << "no ground to the horizon";
    // The gun at the bottom, big enough to read as one.
    const ScreenBox gun = Projected(*camera, session_->scene().weapon->gameObject());
    // The gun's top stays at or below 320, its width is at least about 65 pixels and its middle
    // lies between 180 and 360.
    EXPECT_LE(gun.top, height / 3) << "the gun reaches above the lower third";
    EXPECT_GE(gun.right - gun.left, 0.12f * width) << "the gun is too narrow to read";
    EXPECT_GE(gun.middleX(), width / 3);
    EXPECT_LE(gun.middleX(), 2 * width / 3);
  }
}

// Left alone, the first zombie that reaches the gun and hits it is in the
// picture: the player sees what hurts them, head and body above the ad
// banner, not hidden off the bottom of the screen.
TEST_F(GameFraming, TheZombieThatHitsTheGunIsInThePicture) {
  StartPlay();
  Weapon& weapon = *session_->scene().weapon;
  const int health = weapon.currentHealth();
  // Up to one minute of game time, 3600 frames, ending early at the first loss of health.
  Frames(60 * 60, [&] { return weapon.currentHealth() < health; });
  ASSERT_LT(weapon.currentHealth(), health) << "no zombie reached the gun in a minute";
  Frames(20);  // the view settles while the blow lands
  // The picture is saved only when the variable names a folder. The capture is requested before
  // the frame that is to fill it.
  if (const char* folder = std::getenv("ZA_LAYOUT_SHOTS")) {
    app_->RequestCapture();
    app_->Frame(1.f / 60.f);
    engine::FramebufferCapture::WritePng(app_->lastCapture(), std::string(folder) + "/at_the_gun.png", nullptr);
  }
  engine::Camera* camera = engine::Camera::main(session_->world());
  ASSERT_NE(camera, nullptr);
  const float height = 960, banner = 50;
  int attackers = 0;
  for (Enemy* zombie : RunningWaveZombies()) {
    if (zombie->Dead()) continue;
    const auto* agent = zombie->GetComponent<engine::NavMeshAgent>();
    const float reach = Vector3::Distance(zombie->transform().position(), weapon.transform().position());
    // Only zombies within half a unit of their stopping distance count as being at the gun; those
    // still walking up may be framed differently.
    if (reach > agent->stoppingDistance() + 0.5f) continue;
    ++attackers;
    const ScreenBox box = Projected(*camera, zombie->gameObject());
    EXPECT_LE(box.top, height) << zombie->gameObject().name() << "'s head is off the top";
    // Up to a quarter of the height may be hidden: a box from 0 to 200 gives 0 + 50 and just
    // passes, while one from -10 to 190 gives 40 and fails.
    EXPECT_GE(box.bottom + 0.25f * box.height(), banner)
        << zombie->gameObject().name() << " shows less than three quarters of itself above the banner (box "
        << box.bottom << ".." << box.top << ")";
  }
  // Makes sure that the loop found somebody to check.
  EXPECT_GE(attackers, 1) << "nobody at the gun";
}

// Every read-out on screen, from the camera: its digits at least 18 pixels
// tall (a line of DejaVu Sans stands its digits three quarters of its size)
// and none over another.
TEST_F(GameFraming, HealthReadOutsAreLargeAndNeverCoverOneAnother) {
  StartPlay();
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Each round plays 75 frames, 1.25 seconds, so the layout is sampled at four moments while the
    // bot changes the scene.
    for (int i = 0; i < 75; ++i) {
      session_->ActBot();
      app_->Frame(1.f / 60.f);
    }
    engine::Camera& camera = *engine::Camera::main(session_->world());
    const float halfTan = std::tan(camera.fieldOfView() * 0.5f * 3.14159265f / 180.f);
    std::vector<ScreenBox> shown;
    for (engine::WorldText* text : session_->world().FindObjectsOfType<engine::WorldText>()) {
      if (!text->visible() || text->color().a <= 1e-3f || text->text().empty()) continue;
      const Vector3 at = camera.WorldToScreenPoint(text->transform().position());
      // Skips texts behind the camera and those whose centre is off the screen.
      if (at.z <= 0 || at.x < 0 || at.x > 540 || at.y < 0 || at.y > 960) continue;
      // The view is 2 * depth * tan(half angle) units high at the text's depth and fills 960
      // pixels. With a 60 degree view at depth 10 that is about 11.5 units, so a font size of 0.5
      // gives about 42 pixels.
      const float pixels = text->fontSize() * 960.f / (2.f * at.z * halfTan);
      EXPECT_GE(pixels * 0.75f, 18.f) << "'" << text->text() << "' at " << at.x << ", " << at.y;
      ScreenBox box;
      // An estimated box, with 0.6 of the size for each character: three digits at 40 pixels take
      // 72 by 30.
      const float w = 0.6f * pixels * static_cast<float>(text->text().size()), h = 0.75f * pixels;
      box.Add({at.x - w / 2, at.y - h / 2, 0});
      box.Add({at.x + w / 2, at.y + h / 2, 0});
      // Comparing only with the boxes kept so far tests each pair once. Boxes that merely touch do
      // not count as overlapping.
      for (const ScreenBox& other : shown) {
        const bool overlap = box.left < other.right && other.left < box.right && box.bottom < other.top &&
                             other.bottom < box.top;
        EXPECT_FALSE(overlap) << "'" << text->text() << "' at " << at.x << ", " << at.y << " covers another";
      }
      shown.push_back(box);
    }
    // Only the first round demands a minimum number of read-outs, which keeps the checks above
    // from passing on an empty screen.
    if (round == 0) {
      EXPECT_GE(shown.size(), 8u) << "the first wave's read-outs show";
    }
  }
}

}  // namespace
