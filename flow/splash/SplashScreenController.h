#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Prefab.h"

namespace engine {
class LevelCollection;
class LevelDescription;
class LoadingProgress;
struct LoadingSettings;
}  // namespace engine

// The splash scene's controller: on its first frame it loads the level of the
// game's collection the stored level number names ("CurrentLevelID" modulo
// the collection's size, as the level layout is chosen) behind the splash's
// own loading screen.
class SplashScreenController : public engine::Behaviour {
 public:
  std::shared_ptr<engine::LevelCollection> m_levelCollection;
  engine::PrefabRef m_splashLoadingScreen;

  void Start() override;

  // The first load's loading-started hook: waits one frame.
  engine::Routine LoadingStarted(engine::LoadingSettings& loadingSettings, engine::LoadingProgress& loadingProgress,
                                 engine::LevelDescription& levelInfo);
};
