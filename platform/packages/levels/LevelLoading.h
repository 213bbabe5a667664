#pragma once
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/events/Callback.h"
#include "platform/packages/levels/LevelDescription.h"
#include "platform/packages/levels/LoadingProgress.h"
#include "platform/packages/levels/LoadingSettings.h"
#include "platform/routines/Routine.h"

namespace engine {

class GameObject;
class LevelLoader;

// The level-loading framework. A load, in this order:
//  1. makes the loading screen (the settings' template, else the default)
//     and waits for its fade-in;
//  2. runs the settings' loading-started hook and waits for its routine;
//  3. has the scene manager replace the scene (at the end of the frame) and
//     waits for it; the level becomes the current level;
//  4. runs the scene initialiser of every active SceneInitializer of the
//     new scene, one after another, waiting for each;
//  5. waits for the loading screen's fade-out and removes the screen.
// The loader object it runs on survives scene loads. A refused load (no
// level, an unknown scene, another load under way) is logged and changes
// nothing; its progress reads Refused.
class LevelLoading : public System {
 public:
  using System::System;

  std::shared_ptr<LoadingProgress> Load(std::shared_ptr<LevelDescription> level, LoadingSettings settings = {});

  // The level loaded last, or null before the first load ends its scene step.
  const std::shared_ptr<LevelDescription>& currentLevel() const { return currentLevel_; }
  bool loading() const;

  // Used when a load's settings name no loading screen.
  const PrefabRef& defaultLoadingScreen() const { return defaultLoadingScreen_; }
  void SetDefaultLoadingScreen(PrefabRef screen) { defaultLoadingScreen_ = std::move(screen); }

  // Observable moments of a load, for traces and tools.
  Callback<const LevelDescription&> loadingStarted;
  Callback<const LevelDescription&> sceneLoaded;  // before the initialisers run
  Callback<const LevelDescription&> loadingFinished;
  Callback<const std::string&> loadingRefused;

 private:
  friend class LevelLoader;
  LevelLoader& Loader();
  void SetCurrentLevel(std::shared_ptr<LevelDescription> level) { currentLevel_ = std::move(level); }
  std::shared_ptr<LoadingProgress> Refuse(std::shared_ptr<LevelDescription> level, const std::string& reason);

  std::shared_ptr<LevelDescription> currentLevel_;
  PrefabRef defaultLoadingScreen_;
  Ref<LevelLoader> loader_;
  std::shared_ptr<LoadingProgress> active_;
  RoutineHandle running_;
};

}  // namespace engine
