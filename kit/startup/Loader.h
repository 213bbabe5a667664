#pragma once
#include <memory>

#include "kit/settings/BuildSettings.h"
#include "platform/core/Component.h"

namespace ZIDIV {

/// The kit's start-up: survives scene loads, applies the build's SDK
/// settings when created, and sets the target frame rate from the build
/// settings on its first frame, once.
class Loader : public engine::Component {
 public:
  bool isGameLoaded = false;  ///<  set on the first frame; a loader that starts with it set does nothing
  std::shared_ptr<BuildSettings> buildSettings;  ///<  gives the target frame rate (targetFPS)

  void Awake() override;
  void Start() override;

  /// Loads the active scene again, replacing the loaded scenes.
  void ReloadScene();
};

}  // namespace ZIDIV
