/*
 * Fires, aims and damages a Weapon in a small scene, using pointer input, frame steps and direct
 * TakeDamage calls. The weapon and its bullets reach their pools and the hit image through shared
 * reference objects, which setter components fill in. The weapon ignores the pointer until
 * OnInGameEnter. The first frame of a press only records where the finger is, so the drag tests
 * step once after pressing and again after moving.
 */
#include <gtest/gtest.h>

#include "combat/refs/ImageRef.h"
#include "platform/core/Log.h"
#include "combat/refs/LeanGameobjectPoolRef.h"
#include "combat/weapon/Bullet.h"
#include "combat/player/PlayerOptions.h"
#include "combat/weapon/Weapon.h"
#include "platform/packages/pool/GameObjectPool.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// A camera, a reticle, a gun with its bullet and flash pools: no zombies.
class Weapons : public testing_support::SceneFixture {
 protected:
  Weapons() {
    // Designer fields are set before creation hooks run, as a scene recipe does.
    engine::World::ConstructionScope scope(world());
    GameObject* cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    GameObject* ui = Make("UI");
    ui->AddComponent<engine::Canvas>();
    reticle = Make("Reticle", &ui->transform())->AddComponent<engine::Image>();
    GameObject* flash = Make("Hit Flash", &ui->transform());
    hitImage = flash->AddComponent<engine::Image>();
    // Alpha 0 keeps the flash invisible until a hit raises it.
    hitImage->SetColor({1, 0, 0, 0});
    flash->AddComponent<DefaultNamespace::ImageRefSetter>()->SetImageRef(hitRef);

    // The copy gives the bullet recipe its own share of the reference, so the lambda need not
    // capture the fixture.
    auto hitFx = hitFxRef;
    bullets = PoolOf("Bullets", engine::MakePrefab("Bullet", [hitFx](GameObject& root) {
      auto* body = root.AddComponent<engine::Rigidbody>();
      body->SetUseGravity(false);
      root.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
      root.AddComponent<engine::TrailRenderer>();
      auto* b = root.AddComponent<Bullet>();
      b->speed = 50;
      b->bulletHitFxPoolRef = hitFx;
    }), bulletRef);
    // Flashes and hit effects need no components here, so their prefabs have no recipe.
    PoolOf("Flashes", engine::MakePrefab("Flash", nullptr), flashRef);
    PoolOf("Hits", engine::MakePrefab("Hit", nullptr), hitFxRef);

    GameObject* gun = Make("Weapon");
    gun->transform().SetPosition({0, 0, 2});
    GameObject* model = Make("Gun", &gun->transform());
    // The muzzle is a child of the model, so the point where bullets appear turns with the gun.
    GameObject* muzzle = Make("Muzzle", &model->transform());
    weapon = gun->AddComponent<Weapon>();
    weapon->bulletPoolRef = bulletRef;
    weapon->muzzleFlashPoolRef = flashRef;
    weapon->bulletSpawnPoint = &muzzle->transform();
    weapon->bulletSize = 0.2f;
    weapon->fireRate = 10;
    // Units of reticle travel for a drag across the whole screen: a tenth of the screen moves it
    // 54.
    weapon->sensitivity = 540;
    weapon->reticle = reticle;
    weapon->layerMask = engine::LayerMask::Everything();
    weapon->model = &model->transform();
    weapon->health = 3;
    weapon->hitImageRef = hitRef;
  }

  // The constructor calls this inside its construction scope, so the prefab and the reference are
  // both set before the pool's creation hooks run.
  engine::GameObjectPool* PoolOf(const char* name, engine::PrefabRef prefab, std::shared_ptr<LeanGameobjectPoolRef> ref) {
    GameObject* object = Make(name);
    auto* pool = object->AddComponent<engine::GameObjectPool>();
    pool->prefab = std::move(prefab);
    object->AddComponent<LeanGameobjectPoolRefSetter>()->SetLeanGameobjectPoolRef(std::move(ref));
    return pool;
  }

  // These references are created before the constructor body runs, which hands them to the
  // setters, the bullets and the weapon.
  std::shared_ptr<LeanGameobjectPoolRef> bulletRef = std::make_shared<LeanGameobjectPoolRef>();
  std::shared_ptr<LeanGameobjectPoolRef> flashRef = std::make_shared<LeanGameobjectPoolRef>();
  std::shared_ptr<LeanGameobjectPoolRef> hitFxRef = std::make_shared<LeanGameobjectPoolRef>();
  std::shared_ptr<DefaultNamespace::ImageRef> hitRef = std::make_shared<DefaultNamespace::ImageRef>();
  engine::Image* reticle = nullptr;
  engine::Image* hitImage = nullptr;
  engine::GameObjectPool* bullets = nullptr;
  Weapon* weapon = nullptr;
};

// Half of the 540 by 960 test screen.
TEST_F(Weapons, TheReticleStartsAtTheScreenCentre) {
  EXPECT_EQ(reticle->transform().position(), (engine::Vector3{270, 480, 0}));
}

TEST_F(Weapons, FiresOnlyWhileHeldAndActiveAtItsCadence) {
  input().SetPointer({270, 480}, true);
  Step(30);
  EXPECT_EQ(bullets->spawnedCount(), 0) << "idle until the in-game state";
  weapon->OnInGameEnter();
  input().SetPointer({270, 480}, false);
  Step(30);
  EXPECT_EQ(bullets->spawnedCount(), 0) << "no finger, no shot";
  input().SetPointer({270, 480}, true);
  Step(60);  // one second at 60 frames: a 0.1 s interval rounds up to 6 frames
  EXPECT_EQ(bullets->spawnedCount(), 10);
  // The finger is still down, so only leaving the in-game state can stop the fire.
  weapon->OnInGameExit();
  Step(60);
  EXPECT_EQ(bullets->spawnedCount(), 10);
}

TEST_F(Weapons, ADragMovesTheReticleBySensitivityPerScreenRatio) {
  weapon->OnInGameEnter();
  input().SetPointer({100, 100}, true);
  Step();  // the press sets the previous position: no jump
  EXPECT_EQ(reticle->transform().position(), (engine::Vector3{270, 480, 0}));
  // 54 / 540 and 96 / 960 are both 0.1, and 0.1 * 540 = 54 units on each axis, so 96 pixels up
  // move the reticle by 54 only.
  input().SetPointer({100 + 54, 100 + 96}, true);  // a tenth of the screen both ways
  Step();
  EXPECT_EQ(reticle->transform().position(), (engine::Vector3{270 + 54, 480 + 54, 0}));
}

// Laid out for the reference phone, a drag over a tenth of any screen of its
// shape, at any pixel density, moves the reticle over the same share of it.
TEST_F(Weapons, ADragOverTheSameShareOfAnyScreenAimsAsFar) {
  reticle->GetComponentInParent<engine::Canvas>()->SetReferenceResolution({540, 960});
  weapon->OnInGameEnter();
  struct Case {
    int width, height;
    float preference;
  };
  for (const Case c : {Case{540, 960, 1.f}, Case{1080, 1920, 1.f}, Case{1620, 2880, 1.f}, Case{1170, 2080, 2.f}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    world().screen().SetSize(c.width, c.height);
    world().service<PlayerOptions>().SetAimSensitivity(c.preference);
    const Vector2 from{static_cast<float>(c.width) * 0.2f, static_cast<float>(c.height) * 0.2f};
    input().SetPointer(from, true);
    Step();
    const engine::Vector3 start = reticle->transform().position();
    // At 1080x1920 the canvas scale is 2, so a tenth of the screen moves the reticle 0.1 * 540 * 2
    // = 108 pixels, a tenth of the width. The last case doubles that share through its preference
    // of 2.
    input().SetPointer(from + Vector2{c.width * 0.1f, c.height * 0.1f}, true);
    Step();
    const engine::Vector3 moved = reticle->transform().position() - start;
    // 540 units a screen ratio on a 540-wide reference: a tenth of the width, and as many units up.
    EXPECT_NEAR(moved.x / static_cast<float>(c.width), 0.1f * c.preference, 1e-4f);
    // Divided by the width on purpose: both axes use the same 540 units, so vertical travel is a
    // share of the width too.
    EXPECT_NEAR(moved.y / static_cast<float>(c.width), 0.1f * c.preference, 1e-4f);
    // Lifting the finger for a frame makes the next case begin with a fresh press, not a jump
    // within the old drag.
    input().SetPointer(from, false);
    Step();
  }
}

// The reticle starts at the centre of the screen it is shown on, and a
// resize or a turned phone keeps it where it was on the reference layout.
TEST_F(Weapons, TheReticleFollowsAResize) {
  reticle->GetComponentInParent<engine::Canvas>()->SetReferenceResolution({540, 960});
  struct Case {
    int width, height;
    engine::Vector3 at;
  };
  // Each expected point is half the screen size. 540x1170 also changes the shape, so the centre
  // must hold for a ratio other than the reference one.
  for (const Case c : {Case{1080, 1920, {540, 960, 0}}, Case{540, 1170, {270, 585, 0}}, Case{1620, 2880, {810, 1440, 0}}}) {
    world().screen().SetSize(c.width, c.height);
    Step();
    EXPECT_EQ(reticle->transform().position(), c.at) << c.width << "x" << c.height;
  }
  weapon->OnInGameEnter();
  input().SetPointer({100, 100}, true);
  Step();
  input().SetPointer({100 + 162, 100 + 288}, true);  // a tenth of the screen both ways
  Step();
  // Lifted before the resize, so the following frame has no drag to add.
  input().SetPointer({262, 388}, false);
  EXPECT_EQ(reticle->transform().position(), (engine::Vector3{810 + 162, 1440 + 162, 0}));
  world().screen().SetSize(540, 960);
  Step();
  // The scale drops from 3 to 1, so the offset of 162 pixels becomes 162 / 3 = 54 on both axes.
  EXPECT_EQ(reticle->transform().position(), (engine::Vector3{270 + 54, 480 + 54, 0}));
}

TEST_F(Weapons, ThePlayersAimSensitivityScalesTheDragFromTheNextPress) {
  weapon->OnInGameEnter();
  world().service<PlayerOptions>().SetAimSensitivity(2.f);
  input().SetPointer({100, 100}, true);
  Step();
  input().SetPointer({100 + 54, 100 + 96}, true);
  Step();
  EXPECT_EQ(reticle->transform().position(), (engine::Vector3{270 + 108, 480 + 108, 0}));
  // The frame with the finger up ends the drag. The new sensitivity is set before the next press,
  // from which it must apply.
  input().SetPointer({154, 196}, false);
  Step();
  world().service<PlayerOptions>().SetAimSensitivity(0.5f);
  input().SetPointer({100, 100}, true);
  Step();
  input().SetPointer({100 + 54, 100 + 96}, true);
  Step();
  // Starts from 270 + 108 = 378 and 480 + 108 = 588, and half of 54 adds 27.
  EXPECT_EQ(reticle->transform().position(), (engine::Vector3{378 + 27, 588 + 27, 0}));
}

TEST_F(Weapons, AFireRateOfZeroNeverFires) {
  // A rate of zero has no finite interval between shots, so two seconds of holding must give none.
  weapon->fireRate = 0;
  weapon->Awake();  // recompute the interval as at creation
  weapon->OnInGameEnter();
  input().SetPointer({270, 480}, true);
  Step(120);
  EXPECT_EQ(bullets->spawnedCount(), 0);
}

TEST_F(Weapons, HitsCostOnePointFlashAndRaiseDeathAtZeroAndBelow) {
  int deaths = 0;
  weapon->onPlayerDeath.AddListener([&] { ++deaths; });
  weapon->TakeDamage();
  // The flash is still fading at 0.1 s, with alpha near 0.2, and has gone by 0.25 s.
  StepSeconds(0.1f);
  EXPECT_NEAR(hitImage->color().a, 0.2f, 0.02f);
  StepSeconds(0.15f);
  EXPECT_NEAR(hitImage->color().a, 0.f, 1e-4f);
  // Health goes 3, 2, 1, 0: the third hit raises death. The fourth takes it to -1 and raises it
  // again, so a listener must cope with more than one call.
  weapon->TakeDamage();
  weapon->TakeDamage();
  EXPECT_EQ(deaths, 1);
  weapon->TakeDamage();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(weapon->currentHealth(), -1);
}

TEST_F(Weapons, AHitImageNobodyFilledCostsTheFlashNotTheHit) {
  engine::LogCapture log;
  hitRef->image = nullptr;
  int deaths = 0;
  weapon->onPlayerDeath.AddListener([&] { ++deaths; });
  // Four hits take health from 3 to -1 and raise death at 0 and at -1, as with a working image.
  // The missing image is logged on one of them only.
  for (int i = 0; i < 4; ++i) weapon->TakeDamage();
  EXPECT_EQ(weapon->currentHealth(), -1);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(log.errors(), 1) << "said once";
}

}  // namespace
