#pragma once
#include "platform/core/Ref.h"
#include "platform/packages/levels/LoadingScreen.h"

namespace engine {
class RectTransform;
}

// The game's loading screen: a mask that shrinks from maxScale to nothing
// as the screen opens and grows back as it closes, on scaled game time.
class DefaultLoadingScreen : public engine::LoadingScreen {
 public:
  engine::Ref<engine::RectTransform> mask;
  float animationTime = 0.5f;
  float maxScale = 5.f;

  engine::Routine FadeIn() override;
  engine::Routine FadeOut() override;

 private:
  engine::Routine ScaleMask(float from, float to);
};
