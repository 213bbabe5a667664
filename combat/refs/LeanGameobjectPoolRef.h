#pragma once
#include <memory>

#include "platform/packages/pool/GameObjectPool.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/DataAsset.h"

// Lets object templates reach a scene object's component: the setter on that
// object writes it here when it is created; readers read it at the moment of use.
class LeanGameobjectPoolRef : public engine::DataAsset {
 public:
  engine::Ref<engine::GameObjectPool> leanGameobjectPool;
};

class LeanGameobjectPoolRefSetter : public engine::Behaviour {
 public:
  void Awake() override;
  void SetLeanGameobjectPoolRef(std::shared_ptr<LeanGameobjectPoolRef> asset) { leanGameobjectPoolRef = std::move(asset); }

 private:
  std::shared_ptr<LeanGameobjectPoolRef> leanGameobjectPoolRef;
};

