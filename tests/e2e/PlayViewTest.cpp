/*
 * Steps the arena frame by frame without a window and checks what the view makes of it: camera
 * shake, hit flashes, falls, where the camera aims and which read-outs over the zombies' parts get
 * room. The fixture enters a level before a test body starts. A test then deals damage or places
 * zombies directly, lets frames pass so that the view can follow, and reads the result back from
 * the view, the zombie or the camera. Durations are turned into frame counts at 60 frames to the
 * second, with a few frames added as margin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/runner/GameSession.h"
#include "app/scenes/Prefabs.h"
#include "app/scenes/PlayView.h"
#include "app/scenes/ZombieLook.h"
#include "combat/levels/LevelManager.h"
#include "combat/levels/Level.h"
#include "combat/levels/Wave.h"
#include "combat/weapon/Weapon.h"
#include "combat/zombies/BodyPart.h"
#include "combat/zombies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/WorldText.h"
#include "tests/support/SceneFixture.h"

namespace {

// The arena headless, in play, nobody at the controls: what the view does
// with what happens in it.
class PlayViewTest : public ::testing::Test {
 protected:
  // Runs before each test and is also called by hand by the test that needs a fresh arena per
  // case, so it has to set up everything from nothing.
  void SetUp() override {
    RunnerOptions o;
    o.headless = true;
    o.seed = 3;
    o.dataDir = testing_support::MakeTempDir("play-view").string();
    o.flow = false;
    session_ = std::make_unique<GameSession>(o);
    view().SetWatched(true);  // as in a window: the read-outs are laid out
    session_->EnterLevel();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session_->Frame();
  }
  // With nobody walking it records a failure and still returns a zombie, because a reference must
  // refer to something; the test then runs on and is reported as failed.
  ZombieLook& FirstRunning() {
    for (auto* look : session_->world().FindObjectsOfType<ZombieLook>()) {
      if (look->walking()) return *look;
    }
    ADD_FAILURE() << "no zombie walking";
    return *session_->world().FindObjectsOfType<ZombieLook>().front();
  }
  // Returns the first piece of that type, so a zombie with two arms gives the same arm each time
  // while the order of its pieces stands. It throws because a function that returns a reference
  // cannot use the ASSERT macros; the test framework reports the exception as a failure.
  static BodyPart& Part(ZombieLook& zombie, BodyPartType type) {
    for (const auto& piece : zombie.pieces())
      if (piece.part->bodyPartType == type) return *piece.part;
    throw std::runtime_error("no such part");
  }
  PlayView& view() { return session_->world().service<PlayView>(); }

  // Held by pointer so that a test can drop the arena and build another in the same fixture.
  std::unique_ptr<GameSession> session_;
};

TEST_F(PlayViewTest, AnExplosionShakesTheCameraUnlessThePlayerAskedForReducedMotion) {
  Frames(5);
  for (int reduce : {0, 1}) {
    SCOPED_TRACE("ReduceMotion " + std::to_string(reduce));
    session_->world().prefs().SetInt("ReduceMotion", reduce);
    Frames(30);  // any shake before has died down
    ZombieLook& zombie = FirstRunning();
    BodyPart& arm = Part(zombie, BodyPartType::Arm);
    // Exactly the health it has left, so this one hit destroys the part.
    arm.TakeDamage(arm.currentHealth());
    // The peak over ten frames is kept, since a shake swings and a single frame could catch it
    // near zero.
    float most = 0;
    for (int i = 0; i < 10; ++i) {
      Frames(1);
      most = std::max(most, view().shake().magnitude());
    }
    if (reduce == 0) {
      EXPECT_GT(most, 0.01f);
      EXPECT_LT(most, 0.2f) << "a small shake";
    } else {
      // Exactly zero, not merely small: with reduced motion no shake at all may reach the camera.
      EXPECT_EQ(most, 0.f);
    }
  }
}

TEST_F(PlayViewTest, AHitPartFlashesWhiteBrieflyAndAMarkerShowsAtTheReticle) {
  Frames(5);
  ZombieLook& zombie = FirstRunning();
  BodyPart& chest = Part(zombie, BodyPartType::Chest);
  engine::Renderer& renderer = *chest.GetComponent<engine::Renderer>();
  // One point, so that the chest survives and the flash comes from a hit rather than from a lost
  // part.
  chest.TakeDamage(1);
  Frames(1);
  EXPECT_GT(renderer.material().GetColor(engine::Material::kEmissionColor).r, 0.4f);
  EXPECT_GT(view().markerAlpha(), 0.5f);
  // The cast drops any fraction of a frame, and the two extra frames make up for it: a flash of
  // 0.11 s would give 6 + 2 = 8 frames.
  Frames(static_cast<int>(ZombieLook::kFlashSeconds * 60) + 2);
  EXPECT_EQ(renderer.material().GetColor(engine::Material::kEmissionColor).r, 0.f);
  Frames(20);
  EXPECT_EQ(view().markerAlpha(), 0.f);
  EXPECT_GT(chest.currentHealth(), 0.f) << "the flash is the view's: the part took one point";
}

TEST_F(PlayViewTest, ALostArmLeavesAStumpAndADeadZombieFallsAndLiesStill) {
  Frames(5);
  ZombieLook& zombie = FirstRunning();
  BodyPart& arm = Part(zombie, BodyPartType::Arm);
  arm.TakeDamage(arm.currentHealth());
  Frames(1);
  int stumps = 0;
  // A stump object exists before its limb is lost and is merely inactive, so the active ones are
  // counted, each adding 1.
  for (const auto& s : zombie.stumps) stumps += s.stump->activeSelf();
  EXPECT_EQ(stumps, 1);
  BodyPart& head = Part(zombie, BodyPartType::Head);
  head.TakeDamage(head.currentHealth());
  Frames(static_cast<int>(ZombieLook::kFallSeconds * 60) + 5);
  EXPECT_EQ(zombie.fallen(), 1.f);
  // The pose is taken once the fall has reached its end and compared again 60 frames later, so any
  // sliding or turning after the fall shows up.
  const engine::Vector3 lying = zombie.body->eulerAngles();
  const engine::Vector3 at = zombie.body->position();
  Frames(60);
  EXPECT_NEAR(zombie.body->eulerAngles().x, lying.x, 1e-3f) << "it lies still";
  EXPECT_NEAR((zombie.body->position() - at).magnitude(), 0.f, 1e-3f);
  // Toppled: the body's up now lies along the ground.
  EXPECT_LT(std::fabs(zombie.body->up().y), 0.15f);
}

TEST_F(PlayViewTest, TheCameraNeverAimsAtTheGunsFeet) {
  Frames(5);
  engine::Camera* camera = engine::Camera::main(session_->world());
  ASSERT_NE(camera, nullptr);
  // The look-at point brought right up to the gun, as a wave at the gun would bring it.
  engine::GameObject* lookAt = session_->world().Find("Look At Point");
  ASSERT_NE(lookAt, nullptr);
  // The point is put back before every frame because the running game may move it too; 90 frames
  // give the camera time to follow it there.
  for (int i = 0; i < 90; ++i) {
    lookAt->transform().SetPosition(session_->config().weaponPosition + engine::Vector3{0, -0.4f, 1});
    Frames(1);
  }
  const engine::Vector3 forward = camera->transform().forward();
  // The forward vector has length 1, so its negated y is the sine of the downward pitch: y =
  // -0.3746 gives 22 degrees, just at the limit.
  const float pitchDown = std::asin(-forward.y) * 180.f / 3.14159265f;
  EXPECT_LT(pitchDown, 22.f) << "the view stays on what stands before the gun";
  // The level part of the forward vector, which is the cosine of the pitch. Above 0.9 means less
  // than about 26 degrees up or down, so this also catches a camera thrown upwards, which the
  // check before lets pass.
  const float ahead = std::hypot(forward.x, forward.z);
  EXPECT_GT(ahead, 0.9f);
}

TEST_F(PlayViewTest, TheViewTurnsOntoTheNearestLivingWalkerAtTheGun) {
  enum class Onto { Near, Far, Wave };
  // One arrangement of two zombies about the gun, and what the camera should turn to. The flags
  // apply to the near one: killed after it is placed, or picked from those whose wave has not
  // started.
  struct Case {
    const char* what;
    float nearAt, farAt;  // ground distances from the gun
    bool nearDead, nearWaiting;
    Onto onto;
  };
  // The distances bracket the view's reach: a walker at 2 is still turned to, one at 2.6 no longer
  // is.
  const Case cases[] = {
      {"the nearer of two", 1.f, 2.f, false, false, Onto::Near},
      {"a dead one is passed over", 1.f, 2.f, true, false, Onto::Far},
      {"one whose wave still waits is passed over", 1.f, 2.f, false, true, Onto::Far},
      {"none within reach: the view stays on the wave", 2.6f, 3.f, false, false, Onto::Wave},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the reset, the assignment in SetUp would build the new session while the old one
    // still exists.
    session_.reset();  // a fresh arena each: its saved data goes first
    SetUp();
    session_->world().prefs().SetInt("ReduceMotion", 1);  // a kill's shake would move the eye
    Frames(5);
    ZombieLook* near = nullptr;
    ZombieLook* far = nullptr;
    for (ZombieLook* look : session_->world().FindObjectsOfType<ZombieLook>()) {
      // The test for near flips with nearWaiting: false takes the first walking zombie, true the
      // first that is not walking. The other branch takes a walking one that is not already near,
      // so the two are always different zombies.
      if (look->walking() != c.nearWaiting && !near) near = look;
      else if (look->walking() && !far && look != near) far = look;
    }
    ASSERT_TRUE(near && far);
    // Held where they are put: no steps of their own, no attack on the gun.
    const engine::Vector3 gun = session_->scene().weapon->transform().position();
    // Places a zombie on the ground at a distance and bearing from the gun, with 0 degrees along
    // +z. Distance 1 at -60 degrees lands 0.87 to the negative x side and 0.5 ahead. The two go to
    // opposite sides so that their headings are easy to tell apart.
    auto pin = [&](ZombieLook& look, float distance, float degrees) {
      look.enemy->SetEnabled(false);
      look.GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
      const float a = degrees * 3.14159265f / 180.f;
      look.transform().SetPosition({gun.x + distance * std::sin(a), 0, gun.z + distance * std::cos(a)});
    };
    pin(*near, c.nearAt, -60);
    pin(*far, c.farAt, 60);
    if (c.nearDead) {
      BodyPart& head = Part(*near, BodyPartType::Head);
      head.TakeDamage(head.currentHealth());
    }
    Frames(static_cast<int>(PlayView::kPullSeconds * 60) + 10);
    const engine::Vector3 eye = engine::Camera::main(session_->world())->transform().position();
    // Compares bearings on the ground plane only, so the height of the aim point above a zombie's
    // feet does not matter.
    auto heading = [&](engine::Vector3 to) { return std::atan2(to.x - eye.x, to.z - eye.z) * 180.f / 3.14159265f; };
    const engine::Vector3 aim = session_->world().Find("Camera Aim")->transform().position();
    const engine::Transform& expected = c.onto == Onto::Near ? near->transform()
                                        : c.onto == Onto::Far ? far->transform()
                                                              : session_->world().Find("Look At Point")->transform();
    EXPECT_NEAR(heading(aim), heading(expected.position()), 0.5f);
  }
}

TEST_F(PlayViewTest, ACrowdsReadOutsNeverCoverOneAnother) {
  // Rows of zombies shoulder to shoulder: their parts' read-outs fight for the same pixels.
  engine::World& world = session_->world();
  engine::Transform& level = session_->scene().levelManager->currentLevelInstance->transform();
  auto prefab = prefabs::Zombie(session_->config(), session_->assets(), "walker");
  // Four rows of twelve: the remainder sets x from -3 to 2.5, the whole-number division sets z
  // from 9 to 11.1. Zombie 13 stands in the second row at x = -2.5.
  for (int i = 0; i < 48; ++i)
    engine::Instantiate(world, *prefab, {-3.f + 0.5f * static_cast<float>(i % 12), 0, 9.f + 0.7f * static_cast<float>(i / 12)},
                        engine::Quaternion::Euler(0, 180, 0), &level)
        ->GetComponent<Enemy>()
        ->OnWaveStarted();
  Frames(30);
  engine::Camera& camera = *engine::Camera::main(world);
  struct Box {
    float x0, y0, x1, y1;
  };
  std::vector<Box> shown;
  int hidden = 0;
  for (ZombieLook* zombie : world.FindObjectsOfType<ZombieLook>())
    for (const auto& piece : zombie->pieces()) {
      if (!piece.label || !piece.label->visible()) continue;
      // A read-out without room stays visible() but has zero alpha, so it is counted as hidden;
      // one that is not visible() counts as neither.
      if (piece.label->color().a <= 0.f) {
        ++hidden;
        continue;
      }
      const engine::Vector3 at = camera.WorldToScreenPoint(piece.label->transform().position());
      // The box is reckoned from the text length in units of the label size: three characters take
      // 0.64 * 3 + 0.3 = 2.22 sizes across. It is centred on the label's screen point.
      const float w = (0.64f * static_cast<float>(piece.label->text().size()) + 0.3f) * PlayView::kLabelPixels;
      const float h = PlayView::kLabelPixels * 0.78f;
      shown.push_back({at.x - w * 0.5f, at.y - h * 0.5f, at.x + w * 0.5f, at.y + h * 0.5f});
    }
  // Without enough read-outs on screen the pairwise check below would pass with nothing to
  // compare.
  ASSERT_GT(shown.size(), 40u);
  EXPECT_GT(hidden, 0) << "a crowd this tight leaves some read-outs no room";
  const float slack = 0.01f;  // the screen point read back from the world may move a little
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const Box& a = shown[i];
      const Box& b = shown[j];
      // Boxes overlap when they do so on both axes by more than the slack. Spans 0 to 10 and 9.995
      // to 20 count as touching, since 9.995 + 0.01 is past 10.
      const bool cover = a.x0 + slack < b.x1 && b.x0 + slack < a.x1 && a.y0 + slack < b.y1 && b.y0 + slack < a.y1;
      EXPECT_FALSE(cover) << "read-outs " << i << " and " << j << " overlap";
    }
}

}  // namespace

TEST_F(PlayViewTest, AHiddenReadOutShowsAgainOnceRoomIsMadeForIt) {
  // A pack on one spot: the farthest one's read-outs have no room.
  engine::World& world = session_->world();
  engine::Transform& level = session_->scene().levelManager->currentLevelInstance->transform();
  auto prefab = prefabs::Zombie(session_->config(), session_->assets(), "walker");
  constexpr int kPack = 8;
  ZombieLook* looks[kPack];
  // The zombies stand 0.05 apart, from z = 9 to 9.35, so the last in the array is the farthest.
  for (int i = 0; i < kPack; ++i) {
    engine::GameObject* zombie = engine::Instantiate(world, *prefab, {0, 0, 9.f + 0.05f * static_cast<float>(i)},
                                                     engine::Quaternion::Euler(0, 180, 0), &level);
    zombie->GetComponent<Enemy>()->OnWaveStarted();
    looks[i] = zombie->GetComponent<ZombieLook>();
  }
  auto shown = [](const ZombieLook& look) {
    int n = 0;
    for (const auto& piece : look.pieces()) n += piece.label && piece.label->visible() && piece.label->color().a > 0.f;
    return n;
  };
  Frames(30);
  ZombieLook& last = *looks[kPack - 1];
  const int shownBefore = shown(last);
  // At least one read-out must be hidden to begin with, or there would be nothing to win back.
  ASSERT_LT(shownBefore, static_cast<int>(last.pieces().size()));
  for (int i = 0; i < kPack - 1; ++i) looks[i]->gameObject().SetActive(false);
  // One frame more than the retry interval, so each hidden read-out has had its turn to look for
  // room.
  Frames(PlayView::kRetryFrames + 1);
  EXPECT_GT(shown(last), shownBefore)
      << "a read-out kept hidden looks again within a few frames";
}

TEST_F(PlayViewTest, AReadOutOffTheScreenIsHiddenAndTakesNoRoom) {
  // One zombie far off to the side, one in view: only the one in view shows numbers.
  engine::World& world = session_->world();
  engine::Transform& level = session_->scene().levelManager->currentLevelInstance->transform();
  auto prefab = prefabs::Zombie(session_->config(), session_->assets(), "walker");
  ZombieLook* looks[2];
  // The first stands 60 to the side, outside the view, the second straight ahead at the same
  // depth.
  const float xs[] = {60.f, 0.f};
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* zombie =
        engine::Instantiate(world, *prefab, {xs[i], 0, 14.f}, engine::Quaternion::Euler(0, 180, 0), &level);
    zombie->GetComponent<Enemy>()->OnWaveStarted();
    looks[i] = zombie->GetComponent<ZombieLook>();
  }
  Frames(10);
  engine::Camera& camera = *engine::Camera::main(world);
  auto shown = [&](const ZombieLook& look) {
    int n = 0;
    for (const auto& piece : look.pieces()) {
      if (!piece.label || !piece.label->visible() || piece.label->color().a <= 0.f) continue;
      const engine::Vector3 at = camera.WorldToScreenPoint(piece.label->transform().position());
      // The margin of 100 pixels allows for a label whose centre is just past the edge.
      EXPECT_TRUE(at.x > -100 && at.x < camera.pixelWidth() + 100) << "a read-out shown far off the screen";
      ++n;
    }
    return n;
  };
  EXPECT_EQ(shown(*looks[0]), 0);
  // Guards the zero above: it must come from being off the screen, not from read-outs missing
  // altogether.
  EXPECT_GT(shown(*looks[1]), 0);
}
