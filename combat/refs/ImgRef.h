#pragma once
#include <memory>

#include "platform/ui/Image.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/DataAsset.h"

// Lets object templates reach a scene object's component: the setter on that
// object writes it here when it is created; readers read it at the moment of use.
class ImgRef : public engine::DataAsset {
 public:
  engine::Ref<engine::Image> image;
};

class ImgRefSetter : public engine::Behaviour {
 public:
  std::shared_ptr<ImgRef> imgRef;
  void Awake() override;
};

