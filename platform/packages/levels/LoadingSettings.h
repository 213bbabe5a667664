#pragma once
#include <functional>

#include "platform/routines/Routine.h"
#include "platform/scene/Prefab.h"

namespace engine {

class LevelDescription;
class LoadingProgress;
struct LoadingSettings;

// A routine the load waits for after the screen has faded in and before
// the scene is replaced.
using LoadingStartedHook = std::function<Routine(LoadingSettings&, LoadingProgress&, LevelDescription&)>;

// How one level load goes. Every option defaults to "none".
struct LoadingSettings {
  // A template whose tree holds a LoadingScreen; null: the framework's
  // default screen, if it has one.
  PrefabRef loadingScreen;
  LoadingStartedHook onLoadingStarted;
};

}  // namespace engine
