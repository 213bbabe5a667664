#pragma once
#include <memory>

#include "platform/packages/vcam/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/DataAsset.h"

// Lets object templates reach a scene object's component: the setter on that
// object writes it here when it is created; readers read it at the moment of use.
class vCamRef : public engine::DataAsset {
 public:
  engine::Ref<engine::VirtualCamera> vCam;
};

class vCamRefSetter : public engine::Behaviour {
 public:
  void Awake() override;
  void SetCamRef(std::shared_ptr<vCamRef> asset) { camRef = std::move(asset); }

 private:
  std::shared_ptr<vCamRef> camRef;
};

