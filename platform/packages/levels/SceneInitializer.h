#pragma once
#include "platform/routines/Routine.h"

namespace engine {

class GameObject;
class LevelDescription;
class LoadingProgress;
struct LoadingSettings;

// A component of a freshly loaded scene that readies it before the loading
// screen closes. The framework finds every active one in the new scene and
// runs their routines one after another, waiting for each.
class SceneInitializer {
 public:
  virtual ~SceneInitializer() = default;

  virtual Routine InitializeBeforeLoadingEnds(LoadingProgress& progress, LoadingSettings& settings,
                                              LevelDescription& level) = 0;
  virtual GameObject* GetGameObject() = 0;
};

}  // namespace engine
