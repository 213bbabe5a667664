#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
}

namespace ZIDIV::Demo {

// Marks the character whose look CharacterSkinsSelection chooses; it holds
// the animator of the group now shown.
class HasSkin : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;

  void SelectRandomSkin();
  void SetWalking();
  void SetIdle();

 private:
  void Walking(bool walking);
};

}  // namespace ZIDIV::Demo
