#pragma once
#include <map>
#include <memory>
#include <string>

#include "combat/refs/ImageRef.h"
#include "combat/refs/LeanGameobjectPoolRef.h"
#include "combat/refs/TransformRef.h"
#include "combat/refs/vCamRef.h"
#include "platform/packages/databank/IntData.h"
#include "platform/scene/Prefab.h"

namespace engine {
class AnimatorController;
}

// The data assets that connect templates to the scene; they outlive scenes.
struct GameAssets {
  std::shared_ptr<Project_::ScriptableObjects_::TransformRef> player = std::make_shared<Project_::ScriptableObjects_::TransformRef>();
  std::shared_ptr<LeanGameobjectPoolRef> bulletPool = std::make_shared<LeanGameobjectPoolRef>();
  std::shared_ptr<LeanGameobjectPoolRef> muzzleFlashPool = std::make_shared<LeanGameobjectPoolRef>();
  std::shared_ptr<LeanGameobjectPoolRef> hitFxPool = std::make_shared<LeanGameobjectPoolRef>();
  std::shared_ptr<LeanGameobjectPoolRef> explosionPool = std::make_shared<LeanGameobjectPoolRef>();
  std::shared_ptr<LeanGameobjectPoolRef> moneyPool = std::make_shared<LeanGameobjectPoolRef>();
  std::shared_ptr<DefaultNamespace::ImageRef> hitImage = std::make_shared<DefaultNamespace::ImageRef>();
  std::shared_ptr<vCamRef> inGameCam = std::make_shared<vCamRef>();
  std::shared_ptr<engine::AnimatorController> zombieController;
  // By kind: how each one strikes and whether it starts low (ZombieAnimations).
  std::map<std::string, std::shared_ptr<engine::AnimatorController>> zombieControllers;
  std::shared_ptr<engine::IntData> money = std::make_shared<engine::IntData>();  // the balance displays observe
};
