#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace engine {
class IntData;
}

// Reports the player's progress through the levels to the analytics SDK,
// under the level number stored as "CurrentLevelID" (read afresh each
// time). Its hooks are bound to the in-game, win and lose states.
class EventsManager : public engine::Component {
 public:
  static constexpr const char* kLevelKey = "CurrentLevelID";

  std::shared_ptr<engine::IntData> levelData;

  // levelData := level number + 1; sends Start_Level_<n>.
  void OnInGameEnter();
  // Sends Complete_Level_<n>, then stores n + 1.
  void OnWinEnter();
  // Sends Fail_Level_<n>.
  void OnLoseEnter();

 private:
  int StoredLevel() const;
  // "<prefix><n>" in storage kept from one event to the next, so a level's end allocates nothing.
  const std::string& EventName(std::string_view prefix);

  std::string eventName_ = std::string(32, ' ');
};
