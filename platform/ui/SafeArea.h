#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

// Stretches its object over the screen's safe area, so what is laid out in
// it stays clear of notches, rounded corners and the home indicator. Sits
// on a child of a root canvas (or of anything stretched over one); the
// backdrops that should reach the screen's edges stay outside it.
class SafeArea : public Component {
 public:
  // Follows the screen's size and safe area when either changed.
  void Fit();

  void Awake() override { Fit(); }
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  Rect fittedArea_{-1, -1, -1, -1};
  Rect fittedScreen_{-1, -1, -1, -1};
};

}  // namespace engine
