#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/System.h"
#include "platform/events/Callback.h"

namespace engine {

// A requested scene load; done once the new scene's objects have had their creation hooks.
struct SceneLoad {
  std::string name;
  bool isDone = false;
};

// Scenes are registered recipes, loaded by name. Loading one replaces every
// object that does not survive scene loads.
class SceneManager : public System {
 public:
  using Recipe = std::function<void(World&)>;
  using System::System;

  void Register(std::string name, Recipe recipe);
  bool HasScene(const std::string& name) const { return recipes_.count(name) > 0; }

  // Performed at the end of this frame, after destroyed objects went. Returns
  // null (and logs) for an unknown scene.
  std::shared_ptr<SceneLoad> LoadScene(const std::string& name);
  // At once: for start-up and tests, never from inside a hook of the scene being replaced.
  void LoadNow(const std::string& name);
  std::shared_ptr<SceneLoad> Reload() { return LoadScene(activeSceneName_); }

  const std::string& activeSceneName() const { return activeSceneName_; }
  bool loadPending() const { return pending_ != nullptr; }

  Callback<const std::string&> sceneLoaded;

  int order() const override { return 1000; }  // the last thing a frame does
  void EndFrame() override;

 private:
  void Perform(const std::string& name);

  std::map<std::string, Recipe> recipes_;
  std::string activeSceneName_;
  int nextHandle_ = 1;
  std::shared_ptr<SceneLoad> pending_;
};

}  // namespace engine
