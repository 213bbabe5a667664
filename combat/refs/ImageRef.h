#pragma once
#include <memory>

#include "platform/ui/Image.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/DataAsset.h"

namespace DefaultNamespace {

// Lets object templates reach a scene object's component: the setter on that
// object writes it here when it is created; readers read it at the moment of use.
class ImageRef : public engine::DataAsset {
 public:
  engine::Ref<engine::Image> image;
};

class ImageRefSetter : public engine::Behaviour {
 public:
  void Awake() override;
  void SetImageRef(std::shared_ptr<ImageRef> asset) { imageRef = std::move(asset); }

 private:
  std::shared_ptr<ImageRef> imageRef;
};

}  // namespace DefaultNamespace
