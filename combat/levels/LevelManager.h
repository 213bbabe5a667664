#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/Prefab.h"

namespace ZIDIV {
class Level;
}

// Instantiates the level template chosen by the stored level number.
class LevelManager : public engine::Behaviour {
 public:
  std::vector<engine::PrefabRef> levels;  // level templates (a Level at each root), in play order
  ZIDIV::Level* currentLevelInstance = nullptr;

  void Start() override;
  void LoadLevel(int levelIndex);
  void OnEndLevelClicked();
  void OnWinEnter();
  void OnMenuEnter() {}
  void OnInGameEnter() {}
  void OnLossEnter() {}

 private:
  void ClearLevel();
};
