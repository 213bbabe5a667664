/*
 * Awake keeps the object across scene loads and puts the SDK keys into the facades; Start, which
 * runs later, sets the frame rate behind a flag.
 */
#include "kit/startup/Loader.h"

#include <string>

#include "kit/startup/SdkSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace ZIDIV {

void Loader::Awake() {
  world().DontDestroyOnLoad(&gameObject());
  SdkSettings::Load(world().app().contentPath() / SdkSettings::kFileName).Apply();
}

void Loader::Start() {
  if (isGameLoaded) return;
  // Set before the settings check, so a loader without build settings logs its error once and is
  // not tried again.
  isGameLoaded = true;
  if (!buildSettings) {
    engine::Log::Error("Loader on '" + name() + "' has no build settings; the target frame rate stays " +
                       std::to_string(world().app().targetFrameRate()));
    return;
  }
  world().app().SetTargetFrameRate(buildSettings->targetFPS);
}

void Loader::ReloadScene() {
  auto& scenes = world().service<engine::SceneManager>();
  scenes.LoadScene(scenes.activeSceneName());
}

}  // namespace ZIDIV
