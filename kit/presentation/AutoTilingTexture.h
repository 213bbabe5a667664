#pragma once
#include "platform/core/Component.h"

namespace ZIDIV::Utils {

/// Makes a stretched object's texture repeat with its scale: its own material
/// gets a main texture scale of its local (x, y) scale, once, when created.
class AutoTilingTexture : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace ZIDIV::Utils
