/*
 * Accepts or refuses level loads and lets one run at a time. Load checks the request, stores its
 * progress in active_ and starts the loader's routine, whose handle in running_ lets loading()
 * notice a load that ended early. Refusals also return a progress object, so callers get a
 * non-null result either way.
 */
#include "platform/packages/levels/LevelLoading.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/levels/LevelLoader.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/scene/SceneManager.h"

namespace engine {

std::shared_ptr<LoadingProgress> LevelLoading::Load(std::shared_ptr<LevelDescription> level,
                                                    LoadingSettings settings) {
  // The null check comes first because the later ones read the level's fields.
  if (!level) return Refuse(nullptr, "no level to load");
  if (!world().service<SceneManager>().HasScene(level->sceneName)) {
    return Refuse(level, "level '" + level->name + "' names scene '" + level->sceneName + "', which is not registered");
  }
  if (loading()) {
    return Refuse(level, "level '" + level->name + "' asked for while '" + active_->level()->name + "' is loading");
  }
  auto progress = std::make_shared<LoadingProgress>(level);
  active_ = progress;
  LevelLoader& loader = Loader();
  running_ = loader.StartRoutine(loader.Run(std::move(level), std::move(settings), progress));
  return progress;
}

bool LevelLoading::loading() const {
  if (!active_ || active_->isDone()) return false;
  // A loader destroyed, or a routine that threw, ends the load too.
  const auto* scheduler = world().findService<RoutineScheduler>();
  // The progress alone is not enough: a routine that was cut short leaves it at an unfinished
  // stage, which would block later loads.
  return loader_ && scheduler && scheduler->IsRunning(running_);
}

// Reuses the loader between loads and makes a new one when the old is gone or being destroyed. The
// object must outlive scene changes, or the load would end with the scene it replaces.
LevelLoader& LevelLoading::Loader() {
  if (LevelLoader* loader = loader_.get(); loader && !loader->destroying()) return *loader;
  GameObject* object = world().CreateGameObject("LevelLoader");
  world().DontDestroyOnLoad(object);
  LevelLoader* loader = object->AddComponent<LevelLoader>();
  loader_ = loader;
  return *loader;
}

// Leaves active_ and running_ untouched, so refusing a second request does not disturb the load
// under way. Listeners of loadingRefused run before the caller receives the progress.
std::shared_ptr<LoadingProgress> LevelLoading::Refuse(std::shared_ptr<LevelDescription> level,
                                                      const std::string& reason) {
  Log::Error("LevelLoading: load refused: " + reason);
  auto progress = std::make_shared<LoadingProgress>(std::move(level));
  progress->SetStage(LoadingStage::Refused);
  loadingRefused.Invoke(reason);
  return progress;
}

}  // namespace engine
