#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/packages/levels/SceneInitializer.h"
#include "platform/routines/Routine.h"

namespace engine {
class LevelDescription;
class State;
class StateMachineDescription;
class World;
}  // namespace engine

// The game's phases from the scene's side: it changes level, opens the shop
// and the options window, and moves the machine to the menu when a freshly
// loaded level is about to be shown.
//
// The first controller to wake while none is registered is the world's
// Instance until it is destroyed; a later one neither replaces it nor goes.
class GameController : public engine::Behaviour, public engine::SceneInitializer {
 public:
  std::shared_ptr<engine::StateMachineDescription> m_stateMachineDescription;
  engine::State* m_idleState = nullptr;
  engine::State* m_menuState = nullptr;
  engine::State* m_shopState = nullptr;
  static GameController* Instance(engine::World& world);
  bool m_dummySoundState = true;
  bool m_dummyMusicState = true;

  void Awake() override;
  void OnDestroy() override;

  // Closes every window at once, enters the idle state, starts loading the level.
  void ChangeLevel(std::shared_ptr<engine::LevelDescription> levelToLoad);
  void OpenShop(const std::string& source);
  // Opens the options window over the current state and pauses until it closes.
  void OpenOptions(const std::string& source);

  engine::Routine InitializeBeforeLoadingEnds(engine::LoadingProgress& loadingProgress,
                                              engine::LoadingSettings& loadingSettings,
                                              engine::LevelDescription& levelInfo) override;
  engine::GameObject* GetGameObject() override;
};
