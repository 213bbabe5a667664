#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/packages/levels/LoadingSettings.h"
#include "platform/routines/Routine.h"

namespace engine {

class LevelDescription;
class LevelLoading;
class LoadingProgress;

// Runs level loads for LevelLoading, on an object that survives the scene
// loads it performs. Not for direct use: call LevelLoading::Load.
class LevelLoader : public Behaviour {
 public:
  Routine Run(std::shared_ptr<LevelDescription> level, LoadingSettings settings,
              std::shared_ptr<LoadingProgress> progress);
};

}  // namespace engine
