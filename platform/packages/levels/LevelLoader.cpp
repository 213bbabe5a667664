/*
 * Carries one level load from the loading screen to the final stage as a coroutine, reporting its
 * stages through the progress object. The flag `ok` splits the path after the scene step: a failed
 * load skips the initialisers but still closes the screen, and ends as Failed. Objects that may be
 * destroyed during a wait are held by Ref and looked up again afterwards.
 */
#include "platform/packages/levels/LevelLoader.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/levels/LevelLoading.h"
#include "platform/packages/levels/LoadingProgress.h"
#include "platform/packages/levels/LoadingScreen.h"
#include "platform/packages/levels/SceneInitializer.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"

namespace engine {
namespace {

// Initialisers are held weakly: one may destroy another's object.
std::vector<Ref<Component>> InitializersOf(World& world, int scene) {
  std::vector<Ref<Component>> found;
  for (SceneInitializer* initializer : world.FindObjectsOfType<SceneInitializer>()) {
    GameObject* owner = initializer->GetGameObject();
    if (!owner || owner->scene() != scene) continue;
    if (auto* component = dynamic_cast<Component*>(initializer)) found.emplace_back(component);
  }
  return found;
}

}  // namespace

// The parameters are taken by value so that the coroutine's frame owns them across its
// suspensions; references could dangle after the first wait.
Routine LevelLoader::Run(std::shared_ptr<LevelDescription> level, LoadingSettings settings,
                         std::shared_ptr<LoadingProgress> progress) {
  World& w = world();
  LevelLoading& loading = w.service<LevelLoading>();
  SceneManager& scenes = w.service<SceneManager>();
  loading.loadingStarted.Invoke(*level);

  progress->SetStage(LoadingStage::OpeningScreen);
  const PrefabRef screenTemplate = settings.loadingScreen ? settings.loadingScreen : loading.defaultLoadingScreen();
  Ref<GameObject> screenObject;
  Ref<LoadingScreen> screen;
  if (screenTemplate) {
    GameObject* made = Instantiate(w, *screenTemplate);
    // The screen has to survive the scene being replaced further down, as it is faded out only
    // afterwards.
    w.DontDestroyOnLoad(made);
    screenObject = made;
    screen = made->GetComponentInChildren<LoadingScreen>(true);
    if (!screen) Log::Warning("LevelLoading: template '" + screenTemplate->name + "' holds no LoadingScreen");
  }
  // The screen's and the initialisers' routines run on their own objects, so
  // one destroyed on the way ends its routine and the load goes on.
  if (LoadingScreen* opening = screen.get(); opening && !opening->skipFadeIn) {
    co_await opening->StartRoutine(opening->FadeIn());
  }

  progress->SetStage(LoadingStage::LoadingStarted);
  if (settings.onLoadingStarted) co_await settings.onLoadingStarted(settings, *progress, *level);

  progress->SetStage(LoadingStage::LoadingScene);
  const std::shared_ptr<SceneLoad> request = scenes.LoadScene(level->sceneName);
  bool ok = request != nullptr;  // the scene manager logged a refusal
  while (ok && !request->isDone) {
    co_await NextFrame{};
    // isDone is read again after the wait because a load that has just finished need not be
    // pending either, and would otherwise be reported as replaced.
    if (!request->isDone && !scenes.loadPending()) {
      Log::Error("LevelLoading: the scene load of level '" + level->name + "' was replaced by another");
      ok = false;
    }
  }

  if (ok) {
    // Set before the callback and the initialisers, so both can already read the new level from
    // currentLevel.
    loading.SetCurrentLevel(level);
    loading.sceneLoaded.Invoke(*level);
    progress->SetStage(LoadingStage::Initialising);
    // The list is gathered once, before the first initialiser runs; initialisers created by the
    // others are not picked up.
    for (const Ref<Component>& ref : InitializersOf(w, w.activeScene())) {
      Component* component = ref.get();
      if (!component || component->destroying()) continue;
      auto& initializer = dynamic_cast<SceneInitializer&>(*component);
      // A Behaviour runs the routine on itself, so destroying it ends only that routine. Other
      // components cannot host one, so theirs is awaited directly.
      if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
        co_await behaviour->StartRoutine(initializer.InitializeBeforeLoadingEnds(*progress, settings, *level));
      } else {
        co_await initializer.InitializeBeforeLoadingEnds(*progress, settings, *level);
      }
    }
  }

  // Reached after a failed load too, so the screen does not stay up. It may have been destroyed
  // meanwhile, hence the two lookups below.
  progress->SetStage(LoadingStage::ClosingScreen);
  if (LoadingScreen* closing = screen.get()) co_await closing->StartRoutine(closing->FadeOut());
  if (GameObject* object = screenObject.get()) w.Destroy(object);
  // The final stage is set before loadingFinished is raised, so its listeners read Done.
  progress->SetStage(ok ? LoadingStage::Done : LoadingStage::Failed);
  if (ok) loading.loadingFinished.Invoke(*level);
}

}  // namespace engine
