/*
 * Swaps scenes by running registered recipes. LoadScene only records a request, which EndFrame
 * carries out, while LoadNow goes straight to Perform. Perform clears the old scene before it
 * builds the new one.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void SceneManager::Register(std::string name, Recipe recipe) { recipes_[std::move(name)] = std::move(recipe); }

std::shared_ptr<SceneLoad> SceneManager::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("SceneManager: no scene named '" + name + "'");
    return nullptr;
  }
  // A later request in the same frame wins, as the last word of the frame.
  pending_ = std::make_shared<SceneLoad>();
  pending_->name = name;
  return pending_;
}

void SceneManager::LoadNow(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("SceneManager: no scene named '" + name + "'");
    return;
  }
  Perform(name);
}

void SceneManager::EndFrame() {
  if (!pending_) return;
  // Taken out before Perform, so a LoadScene call made while the new scene is built stays pending
  // for the next EndFrame.
  auto load = std::move(pending_);
  pending_.reset();
  Perform(load->name);
  load->isDone = true;
}

void SceneManager::Perform(const std::string& name) {
  World& w = world();
  w.RunSystems(&System::SceneUnloading);
  w.UnloadSceneObjects(w.activeScene());
  w.FlushSavedData();
  w.SetActiveScene(nextHandle_++);
  activeSceneName_ = name;
  {
    // Closes before sceneLoaded is invoked, so listeners meet a finished scene.
    World::ConstructionScope scope(w);
    recipes_.at(name)(w);
  }
  sceneLoaded.Invoke(name);
}

}  // namespace engine
