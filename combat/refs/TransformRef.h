#pragma once
#include <memory>

#include "platform/core/WeakTransform.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/DataAsset.h"

namespace Project_::ScriptableObjects_ {

// Lets object templates reach a scene object's component: the setter on that
// object writes it here when it is created; readers read it at the moment of use.
class TransformRef : public engine::DataAsset {
 public:
  engine::WeakTransform transform;
};

class TransformRefSetter : public engine::Behaviour {
 public:
  void Awake() override;
  void SetTransformRef(std::shared_ptr<TransformRef> asset) { transformRef = std::move(asset); }

 private:
  std::shared_ptr<TransformRef> transformRef;
};

}  // namespace Project_::ScriptableObjects_
