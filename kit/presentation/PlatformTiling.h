#pragma once
#include "platform/core/Component.h"

/// Tiles a platform's second material along its length: five repeats per
/// unit of x scale, set once on the first frame.
class PlatformTiling : public engine::Component {
 public:
  static constexpr float kRepeatsPerUnit = 5.f;  ///<  repeats of the texture per unit of x scale

  void Start() override;
};
