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
    hitImage->SetColor({1, 0, 0, 0});
    flash->AddComponent<DefaultNamespace::ImageRefSetter>()->SetImageRef(hitRef);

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
    PoolOf("Flashes", engine::MakePrefab("Flash", nullptr), flashRef);
    PoolOf("Hits", engine::MakePrefab("Hit", nullptr), hitFxRef);

    GameObject* gun = Make("Weapon");
    gun->transform().SetPosition({0, 0, 2});
    GameObject* model = Make("Gun", &gun->transform());
    GameObject* muzzle = Make("Muzzle", &model->transform());
    weapon = gun->AddComponent<Weapon>();
    weapon->bulletPoolRef = bulletRef;
    weapon->muzzleFlashPoolRef = flashRef;
    weapon->bulletSpawnPoint = &muzzle->transform();
    weapon->bulletSize = 0.2f;
    weapon->fireRate = 10;
    weapon->sensitivity = 540;
    weapon->reticle = reticle;
    weapon->layerMask = engine::LayerMask::Everything();
    weapon->model = &model->transform();
    weapon->health = 3;
    weapon->hitImageRef = hitRef;
  }

  engine::GameObjectPool* PoolOf(const char* name, engine::PrefabRef prefab, std::shared_ptr<LeanGameobjectPoolRef> ref) {
    GameObject* object = Make(name);
    auto* pool = object->AddComponent<engine::GameObjectPool>();
    pool->prefab = std::move(prefab);
    object->AddComponent<LeanGameobjectPoolRefSetter>()->SetLeanGameobjectPoolRef(std::move(ref));
    return pool;
  }

  std::shared_ptr<LeanGameobjectPoolRef> bulletRef = std::make_shared<LeanGameobjectPoolRef>();
  std::shared_ptr<LeanGameobjectPoolRef> flashRef = std::make_shared<LeanGameobjectPoolRef>();
  std::shared_ptr<LeanGameobjectPoolRef> hitFxRef = std::make_shared<LeanGameobjectPoolRef>();
  std::shared_ptr<DefaultNamespace::ImageRef> hitRef = std::make_shared<DefaultNamespace::ImageRef>();
  engine::Image* reticle = nullptr;
  engine::Image* hitImage = nullptr;
  engine::GameObjectPool* bullets = nullptr;
  Weapon* weapon = nullptr;
};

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
  weapon->OnInGameExit();
  Step(60);
  EXPECT_EQ(bullets->spawnedCount(), 10);
}

TEST_F(Weapons, ADragMovesTheReticleBySensitivityPerScreenRatio) {
  weapon->OnInGameEnter();
  input().SetPointer({100, 100}, true);
  Step();  // the press sets the previous position: no jump
  EXPECT_EQ(reticle->transform().position(), (engine::Vector3{270, 480, 0}));
  input().SetPointer({100 + 54, 100 + 96}, true);  // a tenth of the screen both ways
  Step();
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
  input().SetPointer({154, 196}, false);
  Step();
  world().service<PlayerOptions>().SetAimSensitivity(0.5f);
  input().SetPointer({100, 100}, true);
  Step();
  input().SetPointer({100 + 54, 100 + 96}, true);
  Step();
  EXPECT_EQ(reticle->transform().position(), (engine::Vector3{378 + 27, 588 + 27, 0}));
}

TEST_F(Weapons, AFireRateOfZeroNeverFires) {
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
  StepSeconds(0.1f);
  EXPECT_NEAR(hitImage->color().a, 0.2f, 0.02f);
  StepSeconds(0.15f);
  EXPECT_NEAR(hitImage->color().a, 0.f, 1e-4f);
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
  for (int i = 0; i < 4; ++i) weapon->TakeDamage();
  EXPECT_EQ(weapon->currentHealth(), -1);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(log.errors(), 1) << "said once";
}

}  // namespace
