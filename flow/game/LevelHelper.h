#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace engine {
class LevelCollection;
class LevelDescription;
}  // namespace engine

// Level loads for the editor's bindings. They go straight to the loading
// framework: no window closes and no state is requested.
class LevelHelper : public engine::Component {
 public:
  void LoadLevel(std::shared_ptr<engine::LevelDescription> level);
  // The level after the current one in `collection`, the first after the
  // last. A current level outside the collection makes a load of no level,
  // which the framework refuses (logged).
  void LoadNextLevel(std::shared_ptr<engine::LevelCollection> collection);
  void ReloadLevel();
};
